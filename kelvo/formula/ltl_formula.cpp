/*
 * Builds, frees and prints parse trees made of raw owning pointers. Creation hands the node to the
 * caller, and an operation node takes over its operands, so destroying the root frees the whole
 * tree. No node may therefore hang under two parents.
 */
#include "formula/ltl_formula.h"

#include <iostream>
#include <utility>

namespace kelvo {
namespace {

void print_operator(int type) {
  // In the order of `node_type` from eNOT on: eAND is 11 and eNOT is 4, so index 7 gives ` & `.
  static constexpr const char* texts[] = {"! ",  "X ",  "W ",  "[] ",  "<> ",  " U ",
                                          " R ", " & ", " | ", " -> ", " <-> "};
  if (type >= eNOT && type <= eEQUIV) {
    std::cout << texts[type - eNOT];
  } else {
    std::cerr << "Error formula!";
  }
}

}  // namespace

_ltl_formula* allocate_ltl() { return new _ltl_formula; }

_ltl_formula* create_var(std::string_view name) {
  // The owner frees the node if copying the name throws.
  parse_tree node(create_operation(eVAR, nullptr, nullptr));
  node->name = name;
  return node.release();
}

_ltl_formula* create_operation(int type, _ltl_formula* left, _ltl_formula* right) {
  _ltl_formula* node = allocate_ltl();
  node->type = type;
  node->left = left;
  node->right = right;
  return node;
}

void destroy_node(_ltl_formula* node) { delete node; }

// Rotating every left operand onto the right spine needs neither recursion nor memory.
void destroy_formula(_ltl_formula* root) {
  while (root != nullptr) {
    if (_ltl_formula* left = root->left) {
      // Lifts the left child above the root. For `a & b`, a moves on top with the And as its right
      // child, and the nodes are freed in the order a, And, b.
      root->left = std::exchange(left->right, root);
      root = left;
    } else {
      // The right child is read into `root` before the old node is deleted.
      destroy_node(std::exchange(root, root->right));
    }
  }
}

void print_formula(const _ltl_formula* root) {
  if (root == nullptr) return;
  if (root->type == eVAR) {
    std::cout << root->name;
  } else if (root->type == eTRUE || root->type == eFALSE) {
    std::cout << (root->type == eTRUE ? "true" : "false");
  } else {
    std::cout << '(';
    // A prefix operator has a null left operand, which prints nothing, giving `(! a)`.
    print_formula(root->left);
    print_operator(root->type);
    print_formula(root->right);
    std::cout << ')';
  }
}

}  // namespace kelvo
