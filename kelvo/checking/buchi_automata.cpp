#include "checking/buchi_automata.h"

#include <cassert>

#include "checking/sat_solver.h"
#include "formula/connectives.h"
#include "formula/dnf/dnf_formula.h"
#include "formula/messages.h"

namespace kelvo {
namespace {

// The Untils fulfilled since the last accepting node, of which the condition is the conjunction.
kf_prt_set fulfilled_so_far(const buchi_node& v) {
  return v.get_p() == nullptr ? kf_prt_set() : v.get_p()->until_conjuncts();
}

// The child is accepting when each Until it must fulfil has been fulfilled since the last accepting
// node, so a run that postpones an Until for ever accepts only finitely often. Literals collected
// along the way would not do: a on one edge and b on another is no F (a & b).
buchi_node child(const buchi_node& v, const dnf_clause& clause) {
  kf_prt_set fulfilled = fulfilled_so_far(v);
  fulfilled.insert(sat_solver::fulfilled_untils(v.get_state(), clause));
  if (fulfilled.includes(clause._next->until_conjuncts())) return {clause._next, nullptr};
  return {clause._next,
          fulfilled.empty() ? kelvo_formula::TRUE() : chain(kelvo_formula::And, fulfilled)};
}

// A guard in prefix form, with the constants t and f and every atom as a quoted name.
void append_lbtt_guard(const kelvo_formula* label, std::string& text) {
  if (label->is_atom()) {
    text += '"' + kelvo_formula::get_name(label->oper()) + '"';
    return;
  }
  if (label->is_constant()) {
    text += label->oper() == kelvo_formula::True ? 't' : 'f';
    return;
  }
  assert(label->oper() == kelvo_formula::Not || label->is_junction());
  text += label->oper() == kelvo_formula::Not   ? "! "
          : label->oper() == kelvo_formula::And ? "& "
                                                : "| ";
  if (label->l_kf() != nullptr) {
    append_lbtt_guard(label->l_kf(), text);
    text += ' ';
  }
  append_lbtt_guard(label->r_kf(), text);
}

std::string lbtt_guard(const kelvo_formula* label) {
  std::string text;
  append_lbtt_guard(label, text);
  return text;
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
  // Model checkers take the nodes whose names begin with accept as accepting.
  if (&v == _init) return "accept_init";
  return (v.get_p() == nullptr ? "accept_T" : "T") + number(v);
}

std::string buchi_automata::claim_state(const buchi_node& v) const {
  const std::string name = claim_name(v) + ":\n";
  // An if without options does not parse; a false statement blocks the claim just the same.
  if (v.get_edges().empty()) return name + "  false;\n";
  std::string text = name + "  if\n";
  for (const auto& [label, target] : v.get_edges()) {
    text += "  :: (" + label->to_string() + ") -> goto " + claim_name(*target) + "\n";
  }
  return text + "  fi;\n";
}

std::string buchi_automata::to_string() const {
  std::string text;
  for (const buchi_node& v : _nodes) text += v.to_string();
  return text;
}

std::string buchi_automata::to_neverclaim() const {
  std::string text = "never { /* " + _init->get_state()->to_string() + " */\n";
  for (const buchi_node& v : _nodes) text += claim_state(v);
  return text + "}";
}

std::string buchi_automata::to_lbtt() const {
  std::string text = convert_to_string(_nodes.size()) + " 1s\n";
  for (const buchi_node& v : _nodes) {
    text += number(v) + (&v == _init ? " 1 " : " 0 ") + (v.get_p() == nullptr ? "0 " : "") + "-1\n";
    for (const auto& [label, target] : v.get_edges()) {
      text += number(*target) + " " + lbtt_guard(label) + "\n";
    }
    text += "-1\n";
  }
  return text;
}

}  // namespace kelvo
