/*
 * Searches the clauses of each state's normal form depth first, asking an obligation check before
 * expanding a state. For infinite traces tarjan() and follow() call each other: one numbers states
 * and closes components, the other takes an edge and tests acceptance. satLTLf() recurses alone,
 * since a finite trace needs only a reachable state where it may end. Both log transitions in
 * _path and _states, which feed the evidence text. sat() resets this static data first, whereas
 * ltlf_visited is emptied only on destruction, so each finite-trace question needs a solver of its
 * own.
 */
#include "checking/sat_solver.h"

#include "formula/formula_text.h"
#include "formula/obligation/olg_formula.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// The reference must come from the shared object that unique() returns, as the temporary dies
// here.
const dnf_clause_set& clauses_of(kelvo_formula* f) { return dnf_formula(f).unique()->get_next(); }

// Those that leave least to satisfy come first.
std::vector<dnf_clause> sorted_clauses(kelvo_formula* f) {
  const dnf_clause_set& clauses = clauses_of(f);
  std::vector<dnf_clause> sorted(clauses.begin(), clauses.end());
  std::stable_sort(sorted.begin(), sorted.end());
  return sorted;
}

// Whether a demands every conjunct that b demands.
bool demands(kelvo_formula* a, kelvo_formula* b) {
  if (b->oper() == True) return true;
  const kf_prt_set conjuncts = a->to_set();
  // Compares conjuncts, not meaning: p & q demands p, but p is not seen to demand p | q.
  return conjuncts.includes(b->to_set()) || conjuncts.includes(b->simplify()->to_set());
}

}  // namespace

sat_solver::~sat_solver() {
  init();
  ltlf_visited.clear();
  dnf_formula::destroy();
}

void sat_solver::init() {
  _index = 1;
  dfn.clear();
  low.clear();
  _stack.clear();
  _on_stack.clear();
  _result.clear();
  _path.clear();
  _states.clear();
  _evidence.clear();
}

bool sat_solver::sat(kelvo_formula* f) {
  init();
  return tarjan(f->unique());
}

bool sat_solver::sat(const char* text) {
  return text != nullptr && *text != '\0' && sat(kelvo_formula(text).unique());
}

bool sat_solver::tarjan(kelvo_formula* f) {
  // Constants and states that the pre-check settles get a number but never enter the stack, so
  // follow() drops any later edge to them.
  dfn[f] = low[f] = _index++;
  if (f->oper() == True) _evidence = "true";
  if (f->is_constant()) return f->oper() == True;
  olg_item::model letter;
  if (const std::optional<bool> verdict = olg_formula::decide(f, &letter)) {
    if (*verdict) generate_evidence(letter);
    return *verdict;
  }

  // init() does not clear these labels, so an entry from an earlier run is emptied here.
  _scc_labels[f].clear();
  _stack.push_back(f);
  _on_stack.insert(f);
  for (const dnf_clause& clause : sorted_clauses(f)) {
    if (follow(f, clause)) return true;
  }
  if (dfn[f] == low[f]) close_component(f);
  return false;
}

// Takes one transition of f. True when that leads to an accepting component, or completes one.
bool sat_solver::follow(kelvo_formula* f, const dnf_clause& clause) {
  record_transition(f, clause);
  kelvo_formula* target = clause._next;
  if (!dfn.contains(target) && tarjan(target)) return true;
  // A target off the stack belongs to a closed component, from which no path leads back to f.
  if (!_on_stack.contains(target)) return false;

  // If f has number 2 and the target has low 1, f gets 1 and stays on the stack for its root to
  // close.
  low[f] = std::min(low[f], low[target]);
  // The literals of the labels would not do here: a on one edge and b on another is no F (a & b).
  kf_prt_set& fulfilled = _scc_labels[f];
  fulfilled.insert(fulfilled_untils(f, clause));
  fulfilled.insert(_scc_labels[target]);
  // A state without Until conjuncts passes on its first edge to a stacked state, since the empty
  // set is included in any set.
  if (!fulfilled.includes(f->until_conjuncts())) return false;
  generate_loop_evidence(target);
  return true;
}

void sat_solver::record_transition(kelvo_formula* f, const dnf_clause& clause) {
  _path.push_back(clause._current->and_to_set());
  _states.push_back(f);
}

void sat_solver::close_component(kelvo_formula* root) {
  while (_on_stack.contains(root)) {
    _on_stack.erase(_stack.back());
    _stack.pop_back();
  }
}

// The loop is what the search has taken since it last left `target`.
void sat_solver::generate_loop_evidence(kelvo_formula* target) {
  const auto last_exit = std::find(_states.rbegin(), _states.rend(), target);
  const size_t length = last_exit == _states.rbegin() ? 0 : last_exit - _states.rbegin() + 1;
  // For transitions out of s0, s1 and s2, the last one back to s1, the length is 2: the loop holds
  // the labels of s2 and s1 in that order, and the label of s0 is the prefix.
  const std::vector<kf_prt_set> loop(_path.rbegin(), _path.rbegin() + length);
  generate_evidence(std::span(_path).first(_path.size() - length), loop);
}

bool sat_solver::satLTLf(kelvo_formula* f) {
  if (f->oper() == True) _evidence = "true";
  if (f->is_constant()) return f->oper() == True;
  if (const std::optional<bool> verdict = finite_pre_check(f)) return *verdict;

  // Marked before the recursion so that cycles end; a second visit could reach nothing new.
  ltlf_visited.insert(f);
  for (const dnf_clause& clause : sorted_clauses(f)) {
    record_transition(f, clause);
    if (f->model(clause._current)) {
      generate_evidence(_path, {});
      return true;
    }
    if (!ltlf_visited.contains(clause._next) && satLTLf(clause._next)) return true;
  }
  return false;
}

std::optional<bool> sat_solver::finite_pre_check(kelvo_formula* f) {
  // What must hold everywhere must hold at the last position, and one position is a trace.
  if (f->is_global()) return olg_formula(f->ofg()).sat();
  // Without weak nexts, a finite model stays a model when its last letter is repeated for ever.
  if (f->is_wnext_free()) {
    // Only unsat carries over: an infinite model need not yield a finite one, so otherwise the
    // search decides.
    return olg_formula(f->simplify()).unsat() ? std::optional(false) : std::nullopt;
  }
  olg_formula constant(f->off());
  if (!constant.sat()) return std::nullopt;
  generate_evidence(constant._model);
  return true;
}

// For (a U b) & G c the literals must contain both b and c; with | one of them would do.
bool sat_solver::scc_sat(const kelvo_formula* f, const kf_prt_set& literals) {
  if (f->is_constant()) return f->oper() == True;
  if (f->oper() == Or) return scc_sat(f->l_kf(), literals) || scc_sat(f->r_kf(), literals);
  if (f->oper() == And) return scc_sat(f->l_kf(), literals) && scc_sat(f->r_kf(), literals);
  return f->is_temporal() ? scc_sat(f->r_kf(), literals) : literals.contains(f);
}

kf_prt_set sat_solver::fulfilled_untils(kelvo_formula* state, const dnf_clause& clause) {
  const kf_prt_set carried = clause._next->to_set();
  // Being carried over is not enough to call an Until postponed. Under G F b, the clause that
  // takes b still carries F b, because G demands it again; it counts as fulfilled since its label
  // demands b.
  return state->until_conjuncts().filter([&](kelvo_formula* until) {
    return !carried.contains(until) ||
           std::ranges::any_of(clauses_of(until->r_kf()), [&](const dnf_clause& way) {
             return demands(clause._current, way._current) && demands(clause._next, way._next);
           });
  });
}

void sat_solver::split2set(int op, kelvo_formula* f, kf_prt_set& elements) {
  if (f != nullptr) elements.insert(f->tree_elements(op));
}

std::string sat_solver::set_to_string(const kf_prt_set& set) { return element_texts(set, ""); }

void sat_solver::generate_evidence(const olg_item::model& letter) {
  for (const kf_prt_set& label : _path) _evidence += set_to_string(label) + ", ";
  _evidence += '(';
  for (const auto& [atom, value] : letter) {
    _evidence += (value ? "" : "!") + kelvo_formula::get_name(atom);
  }
  _evidence += ')';
}

// Prefix A with the loop given as C, B is written as A, (B, C).
void sat_solver::generate_evidence(std::span<const kf_prt_set> prefix,
                                   std::span<const kf_prt_set> loop) {
  for (const kf_prt_set& label : prefix) _evidence += set_to_string(label) + ", ";
  _evidence += '(';
  for (auto label = loop.rbegin(); label != loop.rend(); ++label) {
    _evidence += (label == loop.rbegin() ? "" : ", ") + set_to_string(*label);
  }
  _evidence += ')';
}

// (a U b) | G c gives (b || c).
std::string scc_str(const kelvo_formula* f) {
  if (f->is_temporal()) return scc_str(f->r_kf());
  if (!f->is_junction()) return f->to_string();
  return "(" + scc_str(f->l_kf()) + (f->oper() == Or ? " || " : " && ") + scc_str(f->r_kf()) + ")";
}

}  // namespace kelvo
