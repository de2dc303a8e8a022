// Tagging subformulas with the Untils they help to fulfil.

#include "formula/kelvo_formula.h"

namespace kelvo {

kelvo_formula* kelvo_formula::classify(const tag_list* untils) {
  const tag_list* tag = &*all_tags.insert(untils != nullptr ? *untils : tag_list()).first;
  kelvo_formula* left = _left != nullptr ? _left->classify(tag) : nullptr;
  // Only the right operand gets this Until added: in a U (b U c), b is tagged with the outer Until
  // and c with both.
  tag_list inner = *tag;
  if (_op == Until) inner.push_back(unique());
  kelvo_formula* right = _right != nullptr ? _right->classify(&inner) : nullptr;

  kelvo_formula* copy = kelvo_formula(_op, left, right, is_constant() ? nullptr : tag).unique();
  // Marking the copy as simplified keeps `simplify` from rebuilding it.
  copy->_simp = copy;
  return copy;
}

}  // namespace kelvo
