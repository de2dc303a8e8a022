// Negation normal form, of parse trees and of formulas.

#include "formula/connectives.h"
#include "formula/failure.h"
#include "formula/parser.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// The operator that a binary `op` turns into when a negation passes through it.
int dual(int op) {
  // Whatever is not And, Or or Until comes out as Until, so `op` must be one of the four binary
  // operators.
  if (op == And || op == Or) return op == And ? Or : And;
  return op == Until ? Release : Until;
}

// Builds left operands before right ones, which fixes the codes of atoms and the identifiers.
class builder {
 public:
  explicit builder(bool is_ltlf) : _is_ltlf(is_ltlf) {}

  kelvo_formula* build(const _ltl_formula* tree, bool negated) {
    switch (tree->type) {
      case eTRUE:
      case eFALSE:
        // The comparison flips the constant under a negation: for True, true != true gives false.
        return constant((tree->type == eTRUE) != negated);
      case eVAR:
        return negated ? make_not(atom(tree->name)) : atom(tree->name);
      case eNOT:
        // A negation builds no node here. It flips the flag passed down, so two in a row cancel
        // out.
        return build(tree->right, !negated);
      case eNEXT:
        // On a finite trace the negation of Next also holds at the last position, which has no
        // successor, hence the weak form. On infinite traces Next is its own dual.
        return kelvo_formula::make(negated && _is_ltlf ? WNext : Next, nullptr,
                                   build(tree->right, negated));
      case eGLOBALLY:
      case eFUTURE: {
        // F x is built as True U x and G x as False R x, and a negation swaps the two. For a
        // negated G a, false != true makes `eventually` true, which gives True U (not a).
        const bool eventually = (tree->type == eFUTURE) != negated;
        kelvo_formula* left = constant(eventually);
        return kelvo_formula::make(eventually ? Until : Release, left, build(tree->right, negated));
      }
      case eUNTIL:
        return binary(Until, tree, negated);
      case eRELEASE:
        return binary(Release, tree, negated);
      case eAND:
        return binary(And, tree, negated);
      case eOR:
        return binary(Or, tree, negated);
      case eIMPLIES:
        return implication(tree->left, tree->right, negated);
      case eEQUIV:
        return equivalence(tree, negated);
      default:
        throw input_error("the formula cannot be recognized by kelvo!");
    }
  }

 private:
  static kelvo_formula* constant(bool value) {
    return value ? kelvo_formula::TRUE() : kelvo_formula::FALSE();
  }

  static kelvo_formula* atom(const std::string& name) {
    if (name.find(kelvo_formula::marker_prefix) != std::string::npos) {
      throw input_error("the name " + name + " is reserved");
    }
    return kelvo_formula::atom(name);
  }

  kelvo_formula* binary(int op, const _ltl_formula* tree, bool negated) {
    // Built in a statement of its own, because C++ leaves the evaluation order of function
    // arguments open.
    kelvo_formula* left = build(tree->left, negated);
    return kelvo_formula::make(negated ? dual(op) : op, left, build(tree->right, negated));
  }

  kelvo_formula* implication(const _ltl_formula* a, const _ltl_formula* b, bool negated) {
    // Reads a -> b as (not a) or b, so the first operand takes the opposite polarity. Negated, it
    // becomes a and (not b).
    kelvo_formula* left = build(a, !negated);
    return kelvo_formula::make(negated ? And : Or, left, build(b, negated));
  }

  // Reads each operand twice; without the memo, nested equivalences would take exponential time.
  kelvo_formula* equivalence(const _ltl_formula* tree, bool negated) {
    // The reference survives the recursive calls, which may add entries, because a std::map does
    // not move its elements. The polarity is part of the key since both forms of one tree can be
    // asked for.
    kelvo_formula*& known = _equivalences[{tree, negated}];
    if (known == nullptr) {
      kelvo_formula* forward = implication(tree->left, tree->right, negated);
      kelvo_formula* backward = implication(tree->right, tree->left, negated);
      known = kelvo_formula::make(negated ? Or : And, forward, backward);
    }
    return known;
  }

  bool _is_ltlf;
  std::map<std::pair<const _ltl_formula*, bool>, kelvo_formula*> _equivalences;
};

}  // namespace

kelvo_formula::kelvo_formula(std::string_view text, bool is_ltlf)
    : kelvo_formula(getAST(text).get(), false, is_ltlf) {}

kelvo_formula::kelvo_formula(const _ltl_formula* tree, bool negated, bool is_ltlf)
    : kelvo_formula() {
  build(tree, negated, is_ltlf);
}

void kelvo_formula::build(const _ltl_formula* tree, bool negated, bool is_ltlf) {
  // Or-ing lets this line set the flag but not clear it.
  _finite_traces |= is_ltlf;
  // A null tree leaves the object as it was.
  if (tree != nullptr) *this = *builder(is_ltlf).build(tree, negated);
}

kelvo_formula* kelvo_formula::nnf() {
  // The two methods call each other: `nnf_not` carries a pending negation down and comes back here
  // when it meets a second one.
  if (_op == Not) return _right->nnf_not();
  if (_right == nullptr) return unique();
  kelvo_formula* left = _left != nullptr ? _left->nnf() : nullptr;
  return make(_op, left, _right->nnf());
}

kelvo_formula* kelvo_formula::nnf_not() {
  if (is_constant()) return _op == True ? FALSE() : TRUE();
  if (_op == Not) return _right->nnf();
  if (_left == nullptr) return make_not(unique());
  kelvo_formula* left = _left->nnf_not();
  // De Morgan's rule and its temporal counterpart: not (a U b) becomes (not a) R (not b).
  return make(dual(_op), left, _right->nnf_not());
}

}  // namespace kelvo
