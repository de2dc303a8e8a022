/*
 * Walks forward from the formula, one transition at a time, until a state repeats on an accepting
 * loop or True is reached. Constants and formulas that the obligation check settles skip this
 * search. The path lives in static containers that change together: label i leaves state i, so
 * between steps there is one label fewer than there are states, and _formula_ints gives a state's
 * position. The steering functions only shape which transition is asked for next.
 */
#include "checking/nondeter_checker.h"

#include "formula/connectives.h"
#include "formula/obligation/olg_formula.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// Steering toward a loop pays off early or not at all.
constexpr int next_wanted_attempts = 10;

// Pushes Next inward: X (a & (b | c)) becomes X a & (X b | X c), as next_of() passes the Next of
// each operand back to separate() through rebuild().
class next_separation {
 public:
  kelvo_formula* separate(kelvo_formula* f) {
    if (!f->is_next()) return f;
    // The recursion inserts into _done while this reference is held, so kf_map must not move its
    // values.
    kelvo_formula*& result = _done[f];
    if (result == nullptr) result = f->oper() == Next ? next_of(f->r_kf()) : rebuild(f);
    return result;
  }

 private:
  kelvo_formula* next_of(kelvo_formula* body) {
    if (!body->is_junction()) return nondeter_prog_state::apply_next(separate(body));
    kelvo_formula* left = make_next(body->l_kf());
    return rebuild(body->oper(), left, make_next(body->r_kf()));
  }

  kelvo_formula* rebuild(kelvo_formula* f) { return rebuild(f->oper(), f->l_kf(), f->r_kf()); }

  kelvo_formula* rebuild(int op, kelvo_formula* left, kelvo_formula* right) {
    if (left != nullptr) left = separate(left);
    return kelvo_formula::make(op, left, separate(right));
  }

  kelvo_formula::kf_map<kelvo_formula*> _done;
};

}  // namespace

nondeter_checker::nondeter_checker(kelvo_formula* f) : checker(seperate_next(f)) {}

// The path and steering data are static and would leak into the next checker. The components are
// cleared by hand because the member itself is destroyed only after this body, hence after
// scc_transition::destroy().
nondeter_checker::~nondeter_checker() {
  _sccs.clear();
  scc_transition::destroy();
  _visited.clear();
  _visited_edges.clear();
  _formula_ints.clear();
  _satisfied_pos = _next_satisfied_pos = compute_next_wanted_count_ = 0;
  _start = true;
  nondeter_prog_state::reset();
}

kelvo_formula* nondeter_checker::seperate_next(kelvo_formula* f) {
  return next_separation().separate(f);
}

bool nondeter_checker::check() {
  if (_formula->is_constant()) return _formula->oper() == True;
  const std::optional<bool> verdict = olg_formula::decide(_formula);
  return verdict ? *verdict : search();
}

bool nondeter_checker::search() {
  visited(_formula);
  _visited.push_back(_formula);
  return dfs();
}

bool nondeter_checker::dfs() {
  // One entry for each state that this call has put on the path, or found at its end.
  std::vector<nondeter_prog_state> frames;
  for (bool is_new = true;;) {
    kelvo_formula* state = _visited.back();
    if (state->oper() == True) return true;
    // False gets a search state like any other: finding no transition, it bars itself through the
    // avoid constraint. Were it simply dropped, its predecessor would get it again and again.
    if (is_new) {
      frames.emplace_back(state);
      set_next_wanted(state);
    }

    successor step = frames.back().get_next_pair(_visited.size());
    is_new = step != nondeter_prog_state::empty_pair();
    if (is_new) {
      _visited_edges.push_back(std::move(step.label));
      const int position = visited(step.next);
      // The closing label must already be in _visited_edges for model(). If the loop is not
      // accepting, the repeated state goes on the path again and the search continues.
      if (position >= 0 && model(position)) return true;
      _visited.push_back(step.next);
    } else {
      frames.pop_back();
      // The state of the first frame was on the path before this call, so it is not taken off.
      if (frames.empty()) return false;
      backtrack();
    }
  }
}

void nondeter_checker::backtrack() {
  _formula_ints.erase(_visited.back());
  _visited.pop_back();
  _visited_edges.pop_back();
  // Keeps the position on the path: a 4 becomes 3 when positions 0 to 3 are left.
  if (std::ssize(_visited) - 1 < _next_satisfied_pos) --_next_satisfied_pos;
}

int nondeter_checker::visited(kelvo_formula* state) {
  const auto [entry, is_new] = _formula_ints.try_emplace(state, std::ssize(_visited));
  return is_new ? -1 : entry->second;
}

bool nondeter_checker::model(int start) {
  kf_prt_set fulfilled;
  // With states 0 to 3 on the path and an edge back to 1, there are labels 0 to 3, and 1, 2 and 3
  // form the loop.
  for (size_t i = start; i < _visited_edges.size(); ++i) {
    fulfilled.insert(collect_until(_visited_edges[i]));
  }
  return _visited[start]->model_until(fulfilled);
}

kf_prt_set nondeter_checker::collect_until(const kf_prt_set& label) {
  return label.filter(&kelvo_formula::is_until_marked);
}

void nondeter_checker::set_next_wanted(kelvo_formula* state) {
  if (std::exchange(_start, false)) nondeter_prog_state::initial_unsatisfied(_formula);
  if (!nondeter_prog_state::_unsatisfied.empty() || nondeter_prog_state::_no_until_fulfilled)
    return;
  if (++compute_next_wanted_count_ > next_wanted_attempts) return;
  // If the first computation happens at position 3, it looks back at position 0 only; the second
  // looks at 3 down to 0.
  _satisfied_pos = std::exchange(_next_satisfied_pos, std::ssize(_visited) - 1);
  set_solver_next_computed(get_next_wanted(state->flatted()));
}

kelvo_formula* nondeter_checker::get_next_wanted(kelvo_formula* flat) {
  const kf_prt_set nexts = get_nexts(flat);
  kelvo_formula* wanted = nullptr;
  for (int position = _satisfied_pos; position >= 0; --position) {
    wanted = disjoin(wanted, get_next_formula(_visited[position], nexts));
  }
  return wanted;
}

// With nexts X a and X b, the state a & G c gives X a & !X b. G c is passed over because
// get_nexts() omits such Nexts. Another conjunct without a matching Next makes the state
// unreachable by this transition, hence null.
kelvo_formula* nondeter_checker::get_next_formula(kelvo_formula* state, const kf_prt_set& nexts) {
  kf_prt_set required;
  for (kelvo_formula* conjunct : state->to_set()) {
    kelvo_formula* next = make_next(conjunct);
    if (nexts.contains(next) || conjunct->is_atom() || conjunct->oper() == Not) {
      required.insert(next);
    } else if (!conjunct->is_globally()) {
      return nullptr;
    }
  }
  kelvo_formula* forbidden = nullptr;
  for (kelvo_formula* next : nexts.without(required))
    forbidden = conjoin(forbidden, make_not(next));
  return conjoin(nondeter_prog_state::convert_to_formula(required), forbidden);
}

kf_prt_set nondeter_checker::get_nexts(kelvo_formula* flat) {
  return flat->leaves().filter(
      [](const kelvo_formula* f) { return f->oper() == Next && !f->r_kf()->is_globally(); });
}

void nondeter_checker::update_scc(std::unique_ptr<scc> component) {
  // Two components overlap when either contains the other's root; those move to the back, where
  // they are merged before being erased.
  const auto overlapping =
      std::stable_partition(_sccs.begin(), _sccs.end(), [&](const auto& other) {
        return !other->contain(component->_root->_id) && !component->contain(other->_root->_id);
      });
  for (auto other = overlapping; other != _sccs.end(); ++other)
    component = component->merge(**other);
  _sccs.erase(overlapping, _sccs.end());
  _sccs.insert(_sccs.begin(), std::move(component));
}

bool nondeter_checker::unsat_of_core(kelvo_formula* f, const kf_prt_set& others) {
  // Each formula is tried with f separately; an empty set gives true.
  return std::ranges::all_of(
      others, [f](kelvo_formula* other) { return make_and(f, other)->flatted()->SAT().empty(); });
}

}  // namespace kelvo
