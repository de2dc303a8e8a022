#include "formula/conflicts.h"

#include "formula/walk.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

bool is_simple(const kelvo_formula* f) { return !f->is_junction() && !f->is_temporal(); }

// Now, an Until needs one of its operands, just as an Or does.
bool is_choice(const kelvo_formula* f) { return f->oper() == Or || f->oper() == Until; }

bool negates(const kelvo_formula* f, const kelvo_formula* g) {
  return f->oper() == Not && f->r_kf()->oper() == g->oper();
}

std::vector<kelvo_formula*> conjuncts_of(kelvo_formula* f) {
  std::vector<kelvo_formula*> conjuncts;
  f->split(And, conjuncts, false);
  return conjuncts;
}

// The conjuncts of a simplified conjunction were tested against each other when it was built, and
// none conflict. A tagged copy is marked simplified without that test.
bool conjuncts_agree(const kelvo_formula* f) { return f->is_simplified() && f->tag() == nullptr; }

// One test of two formulas. The kind of f picks the rule, and the kind of g the branch within it.
class conflict_test {
 public:
  bool operator()(kelvo_formula* f, kelvo_formula* g) {
    if (f->oper() == False || g->oper() == False) return true;
    // The last branch of the rule for a simple f, decided before the memo since it is the
    // commonest.
    if (is_simple(f) && is_simple(g)) return negates(f, g) || negates(g, f);
    if (++_steps < steps_before_memo) return decide(f, g);
    const uint64_t pair = static_cast<uint64_t>(f->id()) << 32 | g->id();
    if (const auto known = _memo.find(pair); known != _memo.end()) return known->second;
    const bool result = decide(f, g);
    return _memo[pair] = result;
  }

 private:
  // Most tests end after a few steps. Long ones meet shared subformulas again and again.
  static constexpr int steps_before_memo = 256;

  bool decide(kelvo_formula* f, kelvo_formula* g) {
    if (f->oper() == Release) return release_rule(f->r_kf(), g);
    // Every other rule has this branch: a Release g needs its right operand now.
    if (g->oper() == Release) return (*this)(f, g->r_kf());
    switch (f->oper()) {
      case Or:
        return or_rule(f, g);
      case And:
        return and_rule(f, g);
      case Next:
        return next_rule(f, g);
      case Until:
        return until_rule(f, g);
      default:
        return simple_rule(f, g);
    }
  }

  // A simple f (g is not simple here).
  bool simple_rule(kelvo_formula* f, kelvo_formula* g) {
    if (is_choice(g)) return both(f, g);
    return g->oper() == And && among_conjuncts(f, g);  // A Next g needs nothing now.
  }

  bool or_rule(kelvo_formula* f, kelvo_formula* g) {
    if (g->oper() == Or) return both(f, g);
    if (g->oper() == And) return either(f, g);
    return (*this)(g, f);
  }

  bool and_rule(kelvo_formula* f, kelvo_formula* g) {
    return g->oper() == And ? among_conjuncts(f, g) : (*this)(g, f);
  }

  bool next_rule(kelvo_formula* f, kelvo_formula* g) {
    if (is_choice(g)) return both(f, g);
    if (g->oper() == And) return either(f, g);
    return g->oper() == Next && (*this)(f->r_kf(), g->r_kf());  // A simple g is about now.
  }

  bool until_rule(kelvo_formula* f, kelvo_formula* g) {
    if (is_choice(g)) return both(f, g);
    return g->oper() == And ? among_conjuncts(f, g) : (*this)(g, f);
  }

  // A Release f needs its right operand `q` now.
  bool release_rule(kelvo_formula* q, kelvo_formula* g) {
    if (g->oper() == Or) return both(q, g);
    if (g->oper() == And) return either(q, g);
    return g->oper() == Release ? (*this)(q, g->r_kf()) : (*this)(g, q);
  }

  // The shorter operand first: it usually settles the answer, and so a long chain of nested
  // choices, each with a literal beside the rest, is not walked again for each literal.
  bool both(kelvo_formula* f, kelvo_formula* g) {
    kelvo_formula *shorter = g->l_kf(), *longer = g->r_kf();
    if (longer->get_length() < shorter->get_length()) std::swap(shorter, longer);
    return (*this)(f, shorter) && (*this)(f, longer);
  }

  bool either(kelvo_formula* f, kelvo_formula* g) {
    return (*this)(f, g->l_kf()) || (*this)(f, g->r_kf());
  }

  // Any two of the conjuncts of f and g, f's first.
  bool among_conjuncts(kelvo_formula* f, kelvo_formula* g) {
    const auto first = conjuncts_of(f), second = conjuncts_of(g);
    for (kelvo_formula* x : first) {
      for (kelvo_formula* y : second) {
        if ((*this)(x, y)) return true;
      }
    }
    return (!conjuncts_agree(f) && within(first)) || (!conjuncts_agree(g) && within(second));
  }

  bool within(const std::vector<kelvo_formula*>& conjuncts) {
    for (size_t i = 0; i < conjuncts.size(); ++i) {
      for (size_t j = i + 1; j < conjuncts.size(); ++j) {
        if ((*this)(conjuncts[i], conjuncts[j])) return true;
      }
    }
    return false;
  }

  int _steps = 0;
  std::unordered_map<uint64_t, bool> _memo;
};

// The signed atom codes of literals of f, of which the other side of a conflict must negate at
// least one. A choice is in conflict only when both operands are, so the smaller one is enough.
std::vector<int> watched_literals(kelvo_formula* f) {
  std::vector<int> literals;
  walk_selectively(f, [&](kelvo_formula* x, auto enter) {
    if (x->is_literal()) {
      literals.push_back(x->is_atom() ? x->oper() : -x->r_kf()->oper());
    } else if (is_choice(x)) {
      enter(x->l_kf()->get_length() <= x->r_kf()->get_length() ? x->l_kf() : x->r_kf());
    } else if (!is_simple(x)) {
      if (x->oper() == And) enter(x->l_kf());
      enter(x->r_kf());
    }
  });
  return literals;
}

// Whether `test` holds for one of `first` and one of `second`. Of many formulas, only those with
// complementary literals are put to the test.
template <class Test>
bool any_pair(const kf_prt_set& first, const kf_prt_set& second, Test test) {
  constexpr size_t few = 16;
  if (std::min(first.size(), second.size()) <= few) {
    return std::ranges::any_of(first, [&](kelvo_formula* f) {
      return std::ranges::any_of(second, [&](kelvo_formula* g) { return test(f, g); });
    });
  }
  std::unordered_map<int, std::vector<kelvo_formula*>> watchers;
  for (kelvo_formula* g : second) {
    for (int literal : watched_literals(g)) watchers[literal].push_back(g);
  }
  for (kelvo_formula* f : first) {
    std::vector<kelvo_formula*> candidates;
    for (int literal : watched_literals(f)) {
      const auto& found = watchers[-literal];
      candidates.insert(candidates.end(), found.begin(), found.end());
    }
    for (kelvo_formula* g : kf_prt_set(std::move(candidates))) {
      if (test(f, g)) return true;
    }
  }
  return false;
}

}  // namespace

bool kelvo_formula::is_conflict(kelvo_formula* f, kelvo_formula* g) {
  return conflict_test()(f, g);
}

bool has_conflict(const kf_prt_set& conjuncts) {
  return any_pair(conjuncts, conjuncts, [](kelvo_formula* f, kelvo_formula* g) {
    return f->id() < g->id() && kelvo_formula::is_conflict(f, g);
  });
}

bool has_conflict(const kf_prt_set& first, const kf_prt_set& second) {
  return any_pair(first, second, kelvo_formula::is_conflict);
}

}  // namespace kelvo
