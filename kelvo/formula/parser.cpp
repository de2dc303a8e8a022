#include "formula/parser.h"

#include <vector>

#include "formula/failure.h"
#include "formula/scanner.h"

namespace kelvo {
namespace {

constexpr size_t stack_limit = 10000;

bool is_prefix(int code) { return code >= eNOT && code <= eFUTURE; }
bool is_infix(int code) { return code >= eUNTIL && code <= eEQUIV; }

[[noreturn]] void yyerror(const char* message) { throw input_error(message); }

// A shift-reduce parser that asks for a token only when it cannot go on without it.
class parser {
 public:
  explicit parser(std::string_view text) : _text(text) {}

  parse_tree yyparse() {
    shift(end_of_text);
    for (;;) {
      shift_operand();
      const int code = close_parentheses();
      if (!is_infix(code) && code != end_of_text) yyerror("syntax error");
      reduce_before(code);
      if (code == end_of_text) break;
      shift(code);
    }
    if (_stack.size() != 2) yyerror("syntax error");
    return pop().formula;
  }

 private:
  // A token, or a formula that has been reduced.
  struct symbol {
    int code;
    parse_tree formula;
  };

  void shift(int code, parse_tree formula = nullptr) {
    _stack.push_back({code, std::move(formula)});
    if (_stack.size() >= stack_limit) yyerror("memory exhausted");
  }

  symbol pop() {
    symbol top = std::move(_stack.back());
    _stack.pop_back();
    return top;
  }

  // The token that stands before the formula on top of the stack.
  int waiting_token() const { return _stack[_stack.size() - 2].code; }

  // Shifts prefix operators and opening parentheses up to and including an atom or a constant.
  void shift_operand() {
    YYSTYPE name;
    int code = yylex(name, _text);
    for (; is_prefix(code) || code == left_parenthesis; code = yylex(name, _text)) shift(code);
    if (code == eVAR) {
      shift(code, parse_tree(create_var(name)));
    } else if (code == eTRUE || code == eFALSE) {
      shift(code, parse_tree(create_operation(code, nullptr, nullptr)));
    } else {
      yyerror("syntax error");
    }
  }

  // Reads closing parentheses and returns the first other token.
  int close_parentheses() {
    for (YYSTYPE name;;) {
      const int code = yylex(name, _text);
      if (code != right_parenthesis) return code;
      reduce_before(code);
      if (waiting_token() != left_parenthesis) yyerror("syntax error");
      shift(code);
      pop();
      symbol inner = pop();
      _stack.back() = std::move(inner);
    }
  }

  // Applies the waiting operators that bind at least as tightly as the token `next`. The codes of
  // the operators ascend from the tightest to the loosest.
  void reduce_before(int next) {
    const int loosest = is_infix(next) ? next : eEQUIV;
    while (waiting_token() >= eNOT && waiting_token() <= loosest) {
      parse_tree node(create_operation(waiting_token(), nullptr, nullptr));
      node->right = pop().formula.release();
      pop();
      if (is_infix(node->type)) node->left = pop().formula.release();
      shift(eVAR, std::move(node));
    }
  }

  std::string_view _text;
  std::vector<symbol> _stack;
};

}  // namespace

parse_tree getAST(std::string_view text) { return parser(text).yyparse(); }

}  // namespace kelvo
