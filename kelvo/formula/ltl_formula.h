// The parse tree of a formula text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kelvo {

enum node_type {
  eTRUE = 1,
  eFALSE,
  eVAR,
  eNOT,
  eNEXT,
  eWNEXT,
  eGLOBALLY,
  eFUTURE,
  eUNTIL,
  eRELEASE,
  eAND,
  eOR,
  eIMPLIES,
  eEQUIV,
};

struct _ltl_formula {
  int type = 0;
  _ltl_formula* left = nullptr;
  _ltl_formula* right = nullptr;  // Also the only operand of a prefix operator.
  std::string name;               // Of an eVAR node.
};

_ltl_formula* allocate_ltl();
_ltl_formula* create_var(std::string_view name);
_ltl_formula* create_operation(int type, _ltl_formula* left, _ltl_formula* right);

// Frees the node without its operands.
void destroy_node(_ltl_formula* node);
// Frees a whole tree of any depth; null is an empty tree.
void destroy_formula(_ltl_formula* root);

// Prints the tree, fully parenthesised, on standard output.
void print_formula(const _ltl_formula* root);

struct parse_tree_deleter {
  void operator()(_ltl_formula* root) const { destroy_formula(root); }
};
using parse_tree = std::unique_ptr<_ltl_formula, parse_tree_deleter>;

}  // namespace kelvo
