#include "progression/check_solver.h"

#include <minisat/core/Solver.h>

#include <utility>

#include "formula/connectives.h"
#include "formula/walk.h"

namespace kelvo {

using enum kelvo_formula::opkind;
using Minisat::lbool;
using Minisat::Lit;

// One solver with a variable for each formula it has seen.
class check_solver::session {
 public:
  explicit session(purpose use) {
    if (use == models) _solver.phase_saving = 0;
  }

  // Makes `f` hold for good, where `held` already does. False when f does not extend `held`.
  bool extend(kelvo_formula*& held, kelvo_formula* f) {
    std::vector<kelvo_formula*> added;
    kelvo_formula* link = f;
    for (; link != held && link != nullptr; link = link->oper() == And ? link->l_kf() : nullptr) {
      added.push_back(link->oper() == And ? link->r_kf() : link);
    }
    if (link != held) return false;
    const int before = _solver.nVars();
    for (kelvo_formula* conjunct : added) {
      require(conjunct, true);
      add_leaves(conjunct, _held_leaves);
    }
    _useful_variables += _solver.nVars() - before;
    held = f;
    return true;
  }

  bool solve(std::span<kelvo_formula* const> formulas) {
    const int before = _solver.nVars();
    _assumptions.clear();
    for (kelvo_formula* f : formulas) _assumptions.push(implying(f, true));
    _largest_question = std::max(_largest_question, _solver.nVars() - before);
    return _solver.solve(_assumptions);
  }

  // Of the last answer, which must have been yes, to these formulas.
  kf_prt_set model_of(std::span<kelvo_formula* const> formulas) {
    std::vector<leaf> asked;
    for (kelvo_formula* f : formulas) add_leaves(f, asked);
    std::vector<kelvo_formula*> literals;
    literals.reserve(_held_leaves.size() + asked.size());
    for (const leaf& entry : _held_leaves) literals.push_back(literal_of(entry));
    for (const leaf& entry : asked) literals.push_back(literal_of(entry));
    return kf_prt_set(std::move(literals));
  }

  // A satisfiable answer has to assign every variable, also those of questions long past. A session
  // needs the variables of the standing formulas and room for its largest question; once more than
  // half of its variables are left over from other questions, a solve costs over twice what it
  // would in a new session, and the session starts over. The small margin only keeps a tiny
  // session from starting over at nearly every question.
  bool is_cluttered() const {
    return _solver.nVars() > 2 * (_useful_variables + _largest_question) + 10;
  }

  kelvo_formula* global = nullptr;
  kelvo_formula* avoid = nullptr;

 private:
  struct encoding {
    Minisat::Var variable = -1;
    bool has_clauses[2] = {};           // For the formula being false, and true.
    kelvo_formula* negation = nullptr;  // Of a leaf, once a model has asked for it.
  };
  // A node other than And, Or and Not, and its encoding, which stays in place.
  using leaf = std::pair<kelvo_formula*, encoding*>;

  // The nodes below the Ands, Ors and Nots of f, which has been encoded: those with a variable of
  // their own.
  void add_leaves(kelvo_formula* f, std::vector<leaf>& leaves) {
    walk(f, [&](kelvo_formula* x) {
      if (x->is_junction() || x->oper() == Not) return true;
      leaves.push_back({x, &_encodings.find(x)->second});
      return false;
    });
  }

  // The leaf or its negation, as the last model has it. Constants hold their value whatever their
  // variable says.
  kelvo_formula* literal_of(const leaf& entry) {
    const auto [f, known] = entry;
    if (f->oper() == True) return f;
    if (f->oper() != False && _solver.modelValue(known->variable) == lbool(true)) return f;
    if (known->negation == nullptr) known->negation = make_not(f);
    return known->negation;
  }

  // Whether f has the value `value` only when both its operands have it.
  static bool needs_both(const kelvo_formula* f, bool value) {
    return f->oper() == (value ? And : Or);
  }

  void require(kelvo_formula* f, bool value) {
    if (f->oper() == Not) return require(f->r_kf(), !value);
    if (f->is_junction()) return add_clauses(Minisat::lit_Undef, f, value);
    _solver.addClause(implying(f, value));
  }

  // A literal that implies that f has the value `value`.
  Lit implying(kelvo_formula* f, bool value) {
    if (f->oper() == Not) return implying(f->r_kf(), !value);
    encoding& known = _encodings[f];
    if (known.variable < 0) known.variable = _solver.newVar();
    const Lit literal = Minisat::mkLit(known.variable, !value);
    if (!std::exchange(known.has_clauses[value], true)) {
      if (f->is_junction()) add_clauses(literal, f, value);
      if (f->oper() == (value ? False : True)) _solver.addClause(~literal);
    }
    return literal;
  }

  // Clauses by which the And or Or f has the value `value` if `condition` holds, or always.
  void add_clauses(Lit condition, kelvo_formula* f, bool value) {
    const bool always = condition == Minisat::lit_Undef;
    Minisat::vec<Lit> clause;
    if (!always) clause.push(~condition);
    for (kelvo_formula* operand : f->tree_elements(f->oper())) {
      if (!needs_both(f, value)) {
        clause.push(implying(operand, value));
      } else if (always) {
        require(operand, value);
      } else {
        _solver.addClause(~condition, implying(operand, value));
      }
    }
    if (!needs_both(f, value)) _solver.addClause_(clause);
  }

  Minisat::Solver _solver;
  Minisat::vec<Lit> _assumptions;
  kelvo_formula::kf_map<encoding> _encodings;
  // Those of `global` and `avoid`, each of which is part of every question.
  std::vector<leaf> _held_leaves;
  int _useful_variables = 0;
  int _largest_question = 0;
};

check_solver::check_solver(purpose use) : _use(use) {}
check_solver::~check_solver() = default;

bool check_solver::satisfiable(kelvo_formula* global, kelvo_formula* avoid,
                               std::span<kelvo_formula* const> formulas) {
  return session_for(global, avoid).solve(formulas);
}

kf_prt_set check_solver::model(kelvo_formula* global, kelvo_formula* avoid,
                               std::span<kelvo_formula* const> formulas) {
  session& asked = session_for(global, avoid);
  return asked.solve(formulas) ? asked.model_of(formulas) : kf_prt_set();
}

check_solver::session& check_solver::session_for(kelvo_formula* global, kelvo_formula* avoid) {
  const auto holds_both = [&] {
    return _session->extend(_session->global, global) && _session->extend(_session->avoid, avoid);
  };
  if (_session == nullptr || _session->is_cluttered() || !holds_both()) {
    _session = std::make_unique<session>(_use);
    holds_both();
  }
  return *_session;
}

void check_solver::reset() { _session.reset(); }

}  // namespace kelvo
