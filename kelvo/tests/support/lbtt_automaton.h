#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/reference_evaluator.h"

namespace kelvo::testing {

// An automaton read from its LBTT text, with acceptance sets on states. It shares nothing with the
// writer, so it shows what another tool makes of the text.
class lbtt_automaton {
 public:
  // Throws std::runtime_error when the text is not in the format.
  explicit lbtt_automaton(const std::string& text);

  // Whether no word is accepted: no initial state reaches a cycle that visits every acceptance
  // set, over guards that some letter satisfies.
  bool empty() const;
  bool accepts(const lasso& word) const;

 private:
  // A guard in prefix form: t, f, a proposition, or an operator over its operands.
  struct guard {
    std::string token;  // The name of a proposition, without quotes.
    bool is_proposition = false;
    std::vector<guard> operands;

    bool holds(const lasso::letter& letter) const;
  };
  struct transition {
    size_t target;
    guard condition;
  };
  struct state {
    bool initial = false;
    std::set<size_t> acceptance_sets;
    std::vector<transition> transitions;
  };

  class reader;

  std::vector<state> _states;
  size_t _acceptance_set_count = 0;
  std::set<std::string> _propositions;
};

}  // namespace kelvo::testing
