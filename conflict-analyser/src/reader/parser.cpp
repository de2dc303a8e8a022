/*
 * Runs a shift-reduce parser driven by a table: tokens are shifted onto a stack of states and
 * values, and a reduction replaces the right side of a rule by the value built from it, until the
 * table accepts. The stack holds pointers to the tokens, which must therefore outlive the parse.
 */
#include "reader/parser.h"

#include "reader/grammar.h"
#include "reader/lexer.h"
#include "reader/parse_table.h"
#include "support/failure.h"
#include "support/text_form.h"

namespace Parser {
namespace {

using Tokens = std::span<const Lexer::Token>;

// The states, the current one last, and the value that led into each but the first.
class LrStk {
 public:
  int state() const { return states_.back(); }
  LrAbsSyn& top() { return values_.back(); }

  void push(int state, LrAbsSyn value) {
    states_.push_back(state);
    values_.push_back(std::move(value));
  }

  // The value is built while its parts are still on the stack, and the goto is looked up in the
  // state that the pop uncovers. With states 0, 12, 13, 35, rule 4 pops three, and state 0 leads
  // on Expr to 12.
  void reduce(int rule) {
    const auto [left_side, length] = rule_shape(rule);
    LrAbsSyn value = lrReduction(rule, std::span(values_).last(length));
    values_.resize(values_.size() - length);
    states_.resize(states_.size() - length);
    push(action(state(), left_side).argument, std::move(value));
  }

 private:
  std::vector<int> states_ = {kParseStart};
  std::vector<LrAbsSyn> values_;
};

LrAbsSyn lrParse(Tokens tokens) {
  for (LrStk stack;;) {
    const Symbol lookahead = tokens.empty() ? kEndOfInput : terminal_of(tokens.front());
    switch (const LrAction next = action(stack.state(), lookahead); next.kind) {
      case LrAction::Shift:
        // The table has no shift on the end of input, so a token is present here.
        stack.push(next.argument, &tokens.front());
        tokens = tokens.subspan(1);
        break;
      case LrAction::Reduce:
        stack.reduce(next.argument);
        break;
      case LrAction::Accept:
        return std::move(stack.top());
      case LrAction::Fail:
        // Default reductions may run before the fault shows, but they use up no tokens, so the
        // rest still starts with the offending one.
        parseError(tokens);
      case LrAction::Goto:
        lrInternalError();
    }
  }
}

}  // namespace

std::vector<Formula> parseSpecification(std::string_view text) {
  return parseSpecFromTokenStream(Lexer::scanTokens(text));
}

std::vector<Formula> parseSpecFromTokenStream(Tokens tokens) {
  LrAbsSyn accepted = lrParse(tokens);
  const LrAbsSyn4& formulas = value_as<LrAbsSyn4>(accepted);
  return {formulas.begin(), formulas.end()};
}

void parseError(Tokens remaining) { throw Failure("Parse error" + show_list(remaining)); }

}  // namespace Parser
