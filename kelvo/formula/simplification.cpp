// Simplification by local rules: constants, repeated and conflicting elements, absorption.

#include "formula/conflicts.h"
#include "formula/connectives.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// The elements come back simplified and without `op` at their top, but an element can occur twice
// until the callers turn them into a set.
std::vector<kelvo_formula*> simplified_elements(int op, kelvo_formula* a, kelvo_formula* b) {
  std::vector<kelvo_formula*> elements;
  a->split(op, elements, true);
  b->split(op, elements, true);
  return elements;
}

kf_prt_set without_true(const kf_prt_set& conjuncts) {
  return conjuncts.filter([](const kelvo_formula* f) { return f->oper() != True; });
}

// The right-nested chain of one or more elements.
kelvo_formula* right_nested(int op, const kf_prt_set& elements) {
  auto element = elements.end();
  // The chain is built from its last element, so the set must not be empty: p, q, r become p op (q
  // op r).
  kelvo_formula* result = *--element;
  while (element != elements.begin()) result = kelvo_formula::make(op, *--element, result);
  return result;
}

// Whether true, or a literal and its complement, stand among the disjuncts. The right operand of an
// Until implies the Until, so its literals count as well.
bool is_tautology(const std::vector<kelvo_formula*>& disjuncts) {
  kelvo_formula::code_set plain, negated;
  return std::ranges::any_of(disjuncts, [&](kelvo_formula* f) {
    if (f->oper() == Until) return f->r_kf()->mutex(Or, plain, negated);
    return f->oper() == True || kelvo_formula::mutex(f, plain, negated);
  });
}

// Drops b beside a U b, and a R b beside b.
kf_prt_set without_subsumed(const kf_prt_set& disjuncts) {
  std::vector<kelvo_formula*> goals;
  for (const kelvo_formula* f : disjuncts) {
    if (f->oper() == Until) goals.push_back(f->r_kf());
  }
  // The Release test looks into the full set, not the one already thinned out: of q, p U q and r R
  // q, the first goes because of the Until and the last because of q, which leaves p U q, implied
  // by both.
  return disjuncts.without(kf_prt_set(std::move(goals))).filter([&](const kelvo_formula* f) {
    return f->oper() != Release || !disjuncts.contains(f->r_kf());
  });
}

// Whether `a op b` is just b, because b is an Until or a Release over a.
bool absorbs(int op, kelvo_formula* a, kelvo_formula* b) {
  // For an Until these are a U (a U c), a U (c U a) and a U (c R a).
  return b->contain(kelvo_formula::Left, op, a) || b->contain(kelvo_formula::Right, Until, a) ||
         b->contain(kelvo_formula::Right, Release, a);
}

kelvo_formula* simplified(int op, kelvo_formula* left, kelvo_formula* right) {
  // The node on the stack only carries the operands to the rules. They never see the node itself,
  // so the result cannot point to it.
  return kelvo_formula(op, left, right).simplify();
}

// The rules that Until and Release (`op`) share; null when none applies.
kelvo_formula* reduce_nesting(int op, kelvo_formula* a, kelvo_formula* b) {
  // With Until: (b U c) U b becomes c U b, (c U b) U b stays c U b, and X c U X d becomes X (c U
  // d).
  if (a->contain(kelvo_formula::Left, op, b)) return simplified(op, a->r_kf(), b);
  if (a->contain(kelvo_formula::Right, op, b)) return a;
  if (a->oper() == Next && b->oper() == Next) {
    return simplified(Next, nullptr, simplified(op, a->r_kf(), b->r_kf()));
  }
  return nullptr;
}

kelvo_formula* apply_rules(kelvo_formula* f) {
  switch (f->oper()) {
    case Or:
      return kelvo_formula::simplify_or(f->l_kf(), f->r_kf());
    case And:
      return kelvo_formula::simplify_and(f->l_kf(), f->r_kf());
    case Next:
      return kelvo_formula::simplify_next(f->r_kf());
    case Until:
      return kelvo_formula::simplify_until(f->l_kf(), f->r_kf());
    case Release:
      return kelvo_formula::simplify_release(f->l_kf(), f->r_kf());
    default:
      return f->unique();
  }
}

}  // namespace

kelvo_formula* kelvo_formula::simplify() {
  if (_simp == nullptr) {
    _simp = apply_rules(this);
    // The result counts as its own simplification, so simplifying it again returns at once.
    _simp->_simp = _simp;
  }
  return _simp;
}

kelvo_formula* kelvo_formula::simplified_chain(int op, const kf_prt_set& elements) {
  if (elements.empty()) return op == And ? TRUE() : FALSE();
  kelvo_formula* result = right_nested(op, elements);
  // Each tail of the chain is simplified too, so it is marked here and not taken apart again. For
  // p & (q & r) that marks the whole and q & r, and stops at r.
  for (kelvo_formula* link = result; link->_op == op; link = link->_right) link->_simp = link;
  return result;
}

kelvo_formula* kelvo_formula::simplify_or(kelvo_formula* a, kelvo_formula* b) {
  auto disjuncts = simplified_elements(Or, a, b);
  // False has to go before the test below, because `mutex` reports it as a conflict and p | false
  // would pass for a tautology. If nothing is left, the empty chain gives false.
  std::erase_if(disjuncts, [](const kelvo_formula* f) { return f->_op == False; });
  if (is_tautology(disjuncts)) return TRUE();
  return simplified_chain(Or, without_subsumed(kf_prt_set(std::move(disjuncts))));
}

kelvo_formula* kelvo_formula::simplify_and(kelvo_formula* a, kelvo_formula* b) {
  // Operands simplified before need no splitting; their conjuncts are merged as sets.
  if (a->_simp != nullptr && b->_simp != nullptr) return simplify_and_weak(a, b);
  const kf_prt_set conjuncts = without_true(kf_prt_set(simplified_elements(And, a, b)));
  // True is already filtered out, so a constant found here is False.
  const bool has_false = std::ranges::any_of(conjuncts, &kelvo_formula::is_constant);
  return has_false || has_conflict(conjuncts) ? FALSE() : simplified_chain(And, conjuncts);
}

kelvo_formula* kelvo_formula::simplify_and_weak(kelvo_formula* a, kelvo_formula* b) {
  kf_prt_set conjuncts = a->simplify()->to_set();
  const kf_prt_set others = b->simplify()->to_set();
  // This compares one operand's conjuncts with the other's, so it has to come before the two sets
  // are merged.
  if (has_conflict(conjuncts, others)) return FALSE();
  conjuncts.insert(others);
  return simplified_chain(And, without_true(conjuncts));
}

// The conjuncts are taken apart wherever they nest, so that a conjunction on the left, such as
// (a & b) & c, does not become one element: merged as it stands it would leave the result out of
// node order and could hold a conjunct twice.
kelvo_formula* kelvo_formula::merge_and(kelvo_formula* a, kelvo_formula* b) {
  // A null operand adds no conjunct, and two of them give true. Conflicts are not looked for: p &
  // !p stays as it is.
  kf_prt_set conjuncts;
  if (a != nullptr) a->to_set(conjuncts);
  if (b != nullptr) b->to_set(conjuncts);
  conjuncts = without_true(conjuncts);
  return conjuncts.empty() ? TRUE() : right_nested(And, conjuncts);
}

kelvo_formula* kelvo_formula::simplify_next(kelvo_formula* operand) {
  operand = operand->simplify();
  // On a finite trace X true still says that there is a next step, so only X false folds; on
  // infinite traces both constants do.
  const bool folds = _finite_traces ? operand->_op == False : operand->is_constant();
  return folds ? operand : make_next(operand);
}

kelvo_formula* kelvo_formula::simplify_until(kelvo_formula* a, kelvo_formula* b) {
  a = a->simplify();
  b = b->simplify();
  // In each case b has to hold at once or already covers the waiting, as in a U (a | c) or (c R b)
  // U b.
  if (a->_op == False || b->is_constant() || a == b || b->contain(All, Or, a) ||
      absorbs(Until, a, b) || a->contain(Right, Release, b)) {
    return b;
  }
  // (X b) U b needs b now or in the next step, so it becomes X b | b.
  if (a->contain(Right, Next, b)) return simplified(Or, a, b);
  kelvo_formula* reduced = reduce_nesting(Until, a, b);
  return reduced != nullptr ? reduced : make(Until, a, b);
}

kelvo_formula* kelvo_formula::simplify_release(kelvo_formula* a, kelvo_formula* b) {
  a = a->simplify();
  b = b->simplify();
  // Here b alone is enough, mostly because b makes a true and so releases at once, as in (b | c) R
  // b or (c U b) R b.
  if (a->_op == True || b->is_constant() || a == b || b->contain(All, And, a) ||
      a->contain(All, Or, b) || absorbs(Release, a, b) || a->contain(All, Or, Right, Until, b)) {
    return b;
  }
  // This must come before the shared rules, which would pull the Next out: at the last step of a
  // finite trace X (a R b) is false for want of a next step, and the two forms need not agree at
  // the step before.
  if (_finite_traces && a->_op == Next && b->_op == Next) return make(Release, a, b);
  if (kelvo_formula* reduced = reduce_nesting(Release, a, b)) return reduced;
  // One operand negates the other, so a can never hold together with b to release it, and b has to
  // hold throughout.
  if (a->contain(Right, Not, b) || b->contain(Right, Not, a)) {
    return simplified(Release, FALSE(), b);
  }
  return make(Release, a, b);
}

void kelvo_formula::split(int op, std::vector<kelvo_formula*>& elements, bool simplify_elements) {
  std::vector<kelvo_formula*> queue{this};
  for (size_t front = 0; front < queue.size(); ++front) {
    kelvo_formula* f = queue[front];
    do {
      // Left operands are followed at once and right ones queued, so (a & b) & (c & d) gives a, c,
      // b, d. Simplifying can bring up `op` again, hence the outer loop.
      for (; f->_op == op; f = f->_left) queue.push_back(f->_right);
      if (simplify_elements) f = f->simplify();
    } while (f->_op == op);
    elements.push_back(f);
  }
}

bool kelvo_formula::mutex(const kelvo_formula* f, code_set& plain, code_set& negated) {
  if (f == nullptr) return false;
  if (!f->is_literal()) return f->_op == False;
  const int code = f->is_atom() ? f->_op : f->_right->_op;
  // The caller's sets carry the literals seen so far: after p, its code is in `plain`, where !p
  // finds it. Literals are entered only when they do not conflict.
  if ((f->is_atom() ? negated : plain).contains(code)) return true;
  (f->is_atom() ? plain : negated).insert(code);
  return false;
}

bool kelvo_formula::mutex(int op, code_set& plain, code_set& negated) {
  // The search ends at the first conflict, so after true the sets may lack the later elements.
  return std::ranges::any_of(chain_elements(op),
                             [&](const kelvo_formula* f) { return mutex(f, plain, negated); });
}

}  // namespace kelvo
