/*
 * Expands a formula into clauses, each a condition for now and a formula for the rest.
 * Construction recurses over the operands: Or, Until and Release become inner nodes with two
 * disjuncts, while And, Next and the simple kinds write their clauses straight to `atomic_dnfs`.
 * `get_next` later collects the clauses below an inner node and keeps them in that same map, so
 * that each set is gathered once.
 */
#include "formula/dnf/dnf_formula.h"

#include "formula/connectives.h"
#include "formula/messages.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// The temporary expands f or copies its known object, and `unique` stores the copy that lasts.
dnf_formula* canonical(kelvo_formula* f) { return dnf_formula(f).unique(); }

dnf_formula* canonical_conjunction(kelvo_formula* a, kelvo_formula* b) {
  return canonical(kelvo_formula::simplify_and_weak(a, b));
}

}  // namespace

kelvo_formula::kf_map<std::unique_ptr<dnf_formula>> dnf_formula::all_dnfs;

dnf_formula::dnf_formula(std::string_view text) : dnf_formula(kelvo_formula(text).unique()) {}

dnf_formula::dnf_formula(kelvo_formula* f) : _formula(f != nullptr ? f->unique() : nullptr) {
  build();
}

void dnf_formula::build() {
  if (_formula == nullptr) return;
  if (const dnf_formula* known = get_dnf(_formula)) {
    *this = *known;
  } else {
    expand();
  }
}

void dnf_formula::expand() {
  kelvo_formula* a = _formula->l_kf();
  kelvo_formula* b = _formula->r_kf();
  switch (_formula->oper()) {
    case Or:
      _left = canonical(a);
      _right = canonical(b);
      break;
    case And:
      // The set is already filled when another object of this formula was expanded without being
      // made canonical.
      if (find_next().empty()) {
        // Expanded in a statement of its own, since the order in which arguments are evaluated is
        // unspecified.
        const dnf_formula* first = canonical(a);
        cross(first, canonical(b), find_next());
      }
      break;
    case Next:
    case WNext:
      // The operand is not expanded here. This ends the recursion for Until and Release, which put
      // their own formula under a Next.
      find_next().insert({kelvo_formula::TRUE(), b});
      break;
    case Until:
      // a U b holds when b holds now, or when a holds now and a U b holds at the next position.
      _left = canonical_conjunction(a, make_next(_formula));
      _right = canonical(b);
      break;
    case Release:
      // a R b needs b now in both cases: either a releases it at once, or a R b goes on at the
      // next position.
      _left = canonical_conjunction(a, b);
      _right = canonical_conjunction(b, make_next(_formula));
      break;
    case Literal:
    case Undefined:
      print_error("the formula cannot be transformed to dnf_formula");
      break;
    case False:
      find_next();
      break;
    default:
      find_next().insert({_formula, kelvo_formula::TRUE()});
  }
}

dnf_clause_set& dnf_formula::find_next() { return atomic_dnfs[_formula]; }

dnf_formula* dnf_formula::unique() {
  if (_unique == nullptr) {
    std::unique_ptr<dnf_formula>& entry = all_dnfs[_formula];
    if (entry == nullptr) entry.reset(clone());
    _unique = entry.get();
  }
  return _unique;
}

dnf_formula* dnf_formula::get_dnf(const kelvo_formula* f) {
  const auto known = all_dnfs.find(f);
  return known != all_dnfs.end() ? known->second.get() : nullptr;
}

const dnf_clause_set& dnf_formula::get_next() const {
  const auto [entry, is_new] = atomic_dnfs.try_emplace(_formula);
  dnf_clause_set& clauses = entry->second;
  // A leaf got its entry during expansion, so a new entry here belongs to an inner node whose
  // disjuncts are still to be gathered.
  if (is_new && _left != nullptr) {
    _left->get_next(clauses);
    _right->get_next(clauses);
  }
  return clauses;
}

void dnf_formula::get_next(dnf_clause_set& clauses) const {
  if (const auto known = atomic_dnfs.find(_formula); known != atomic_dnfs.end()) {
    for (const dnf_clause& clause : known->second) clauses.insert(clause);
  } else if (_left != nullptr) {
    _left->get_next(clauses);
    _right->get_next(clauses);
  }
}

void dnf_formula::cross(const dnf_formula* a, const dnf_formula* b, dnf_clause_set& clauses) {
  if (a == nullptr || b == nullptr) return print_error("formula in cross is NULL!");
  const dnf_clause_set& others = b->get_next();
  for (const dnf_clause& x : a->get_next()) {
    for (const dnf_clause& y : others) {
      kelvo_formula* current = kelvo_formula::simplify_and_weak(x._current, y._current);
      // A pair whose conditions fold to False offers no successor. Sets of 2 and 3 clauses thus
      // give at most 6, and fewer when pairs drop out or coincide.
      if (current->oper() == False) continue;
      clauses.insert({current, kelvo_formula::simplify_and_weak(x._next, y._next)});
    }
  }
}

std::string dnf_formula::to_string() const {
  const dnf_clause_set& clauses = get_next();
  std::string text = _formula->to_string() + " [" + convert_to_string(clauses.size()) + "]";
  if (!clauses.empty()) {
    text += "\n{";
    for (const dnf_clause& clause : clauses) text += "\n\t" + clause.to_string();
    text += "\n}";
  }
  return text + "\n-----";
}

void dnf_formula::destroy() {
  // Both maps are keyed by formula nodes, so they are emptied before the nodes are freed.
  all_dnfs.clear();
  atomic_dnfs.clear();
  kelvo_formula::destroy();
}

}  // namespace kelvo
