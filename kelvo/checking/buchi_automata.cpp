#include "checking/buchi_automata.h"

#include "checking/sat_solver.h"
#include "formula/dnf_formula.h"
#include "formula/messages.h"

namespace kelvo {
namespace {

buchi_node child(const buchi_node& v, const dnf_clause& clause) {
  kelvo_formula* accumulated = kelvo_formula::merge_and(v.get_p(), clause._current);
  const bool accepting = sat_solver::scc_sat(clause._next, accumulated->to_set());
  return {clause._next, accepting ? nullptr : accumulated};
}

}  // namespace

buchi_automata::buchi_automata(std::string_view text)
    : buchi_automata(kelvo_formula(text).unique()) {}

buchi_automata::buchi_automata(kelvo_formula* f) : _init(explore({f->unique(), nullptr})) {}

const buchi_node* buchi_automata::explore(const buchi_node& v) {
  // Depth first: the nodes under way, each with the clauses of its state. A node has as many edges
  // as clauses are done.
  std::vector<std::pair<buchi_node*, const dnf_clause_set*>> open;
  const auto store = [&](const buchi_node& found) {
    const auto [entry, is_new] = _numbers.try_emplace(found, _nodes.size());
    if (is_new) {
      open.emplace_back(&_nodes.emplace_back(found), &dnf_formula(found.get_state()).get_next());
    }
    return &_nodes[entry->second];
  };

  const buchi_node* start = store(v);
  while (!open.empty()) {
    const auto [source, clauses] = open.back();
    const auto clause = clauses->begin() + source->get_edges().size();
    if (clause == clauses->end()) {
      open.pop_back();
    } else {
      source->add_edge(clause->_current, store(child(*source, *clause)));
    }
  }
  return start;
}

std::string buchi_automata::number(const buchi_node& v) const {
  return convert_to_string(_numbers.at(v));
}

std::string buchi_automata::claim_name(const buchi_node& v) const {
  if (&v == _init) return "accept_init";
  return "T" + number(v) + (v.get_p() == nullptr ? "_accept" : "");
}

std::string buchi_automata::to_string() const {
  std::string text;
  for (const buchi_node& v : _nodes) text += v.to_string();
  return text;
}

std::string buchi_automata::to_neverclaim() const {
  std::string text = "never { /* " + _init->get_state()->to_string() + " */\n";
  for (const buchi_node& v : _nodes) {
    text += claim_name(v) + ":\n  if\n";
    for (const auto& [label, target] : v.get_edges()) {
      text += "  :: (" + label->to_string() + ") -> goto " + claim_name(*target) + "\n";
    }
    text += "  fi;\n";
  }
  return text + "}";
}

std::string buchi_automata::to_lbtt() const {
  std::string text = convert_to_string(_nodes.size()) + " 1s\n";
  for (const buchi_node& v : _nodes) {
    text += number(v) + (&v == _init ? " 1 " : " 0 ") + (v.get_p() == nullptr ? "0 " : "") + "-1\n";
    for (const auto& [label, target] : v.get_edges()) {
      text += number(*target) + " " + label->to_RPN() + "\n";
    }
    text += "-1\n";
  }
  return text;
}

}  // namespace kelvo
