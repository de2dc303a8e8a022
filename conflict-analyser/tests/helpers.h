// What the tests of conflict-analyser share: values from text, random inputs, captured failures.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tableau/formula_text.h"
#include "tableau/tableaux.h"
#include "test_support/text.h"

using test_support::Output;
using test_support::output_of;
using test_support::repeated;
using testing::HasSubstr;
using testing::StartsWith;

inline void PrintTo(Formula formula, std::ostream* out) { *out << show(formula); }
namespace Tableaux {
inline void PrintTo(const Node& node, std::ostream* out) { *out << show(node); }
inline void PrintTo(const Tableaux& t, std::ostream* out) { *out << show(t); }
}  // namespace Tableaux

// Rows of texts for table-driven tests.
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// From the syntax of specification files; several formulas are separated by ";".
Formula parse(const std::string& text);
std::vector<Formula> list_of(const std::string& text);
FormulaSet set_of(const std::string& text);
Tableaux::Node P(const std::string& text);
Tableaux::Node S(const std::string& text);

// The nodes are the root and the ends of the arcs.
Tableaux::Tableaux tableau(const Tableaux::Node& root,
                           const std::vector<std::pair<Tableaux::Node, Tableaux::Node>>& arcs);
Tableaux::Tableaux raw_tableau(const FormulaSet& formulas);
Tableaux::Tableaux refined_tableau(const FormulaSet& formulas);

// The message of the Failure that `job` throws, or "(no failure)".
std::string failure_of(const std::function<void()>& job);
#define FAILURE_OF(expression) failure_of([&] { (void)(expression); })

// Whether Graphviz renders the text without any complaint.
testing::AssertionResult graphviz_accepts(const std::string& dot_text);

// Reproducible random inputs over the propositions a, b, c, ...
class Generator {
 public:
  explicit Generator(int propositions) : propositions_(propositions) {}

  size_t below(size_t limit) { return engine_() % limit; }
  Formula propositional(int depth);
  Formula temporal(int depth);

  // Up to three formulas, most of them shaped like requirements, with a small tableau.
  FormulaSet specification();

 private:
  Formula formula(int depth, const std::vector<Formula::Kind>& kinds);
  Formula requirement();

  std::mt19937 engine_{2024};
  int propositions_;
};

// The value of a propositional formula; bit i of `assignment` is the i-th of a, b, c, ...
bool evaluate(Formula formula, unsigned assignment);

// An infinite word that repeats its letters from `loop_start` on: a, b, c, b, c, ... for the
// letters a, b, c and the loop start 1. A letter holds the propositions that are true.
struct Lasso {
  std::vector<Set<std::string>> letters;
  size_t loop_start = 0;
};

// Whether the formula holds on the word from its first letter on.
bool holds(Formula formula, const Lasso& word);
