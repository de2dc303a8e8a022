/*
 * Turns short texts into formulas, nodes and tableaux for the tests, generates random formulas,
 * and evaluates formulas independently of the code under test. Evaluation computes one truth value
 * per position of a looping word, from the operands upwards; a propositional formula is the
 * special case of a single letter. Random inputs come from a fixed seed, so a test sees the same
 * ones on each run as long as the order of the draws stays the same.
 */
#include "helpers.h"

#include "reader/parser.h"
#include "support/failure.h"
#include "tableau/construction.h"
#include "tableau/refinement.h"
#include "test_support/process.h"

using Kind = Formula::Kind;
using Tableaux::Node;

// Takes the first formula and ignores others after a ";". An empty text has none, so `at` throws.
Formula parse(const std::string& text) { return list_of(text).at(0); }

std::vector<Formula> list_of(const std::string& text) {
  return text.empty() ? std::vector<Formula>() : Parser::parseSpecification(text);
}

FormulaSet set_of(const std::string& text) { return FormulaSet(list_of(text)); }
Node P(const std::string& text) { return Tableaux::PreState(set_of(text)); }
Node S(const std::string& text) { return Tableaux::State(set_of(text)); }

Tableaux::Tableaux tableau(const Node& root, const std::vector<std::pair<Node, Node>>& arcs) {
  const auto rel = Relation<Node>::fromList(arcs);
  // Adding the root separately keeps it in the nodes when there are no arcs or none touches it.
  return {root, rel.dom().unite(rel.ran()).unite({root}), rel};
}

Tableaux::Tableaux raw_tableau(const FormulaSet& formulas) {
  return Tableaux::do_tableaux(Tableaux::make_tableaux(formulas));
}

Tableaux::Tableaux refined_tableau(const FormulaSet& formulas) {
  return Tableaux::refine_tableaux(raw_tableau(formulas));
}

std::string failure_of(const std::function<void()>& job) {
  try {
    job();
    return "(no failure)";
  } catch (const Failure& failure) {
    return failure.what();
  }
}

testing::AssertionResult graphviz_accepts(const std::string& dot_text) {
  const auto result = test_support::run_process({"dot", "-Tsvg"}, "/", dot_text);
  // Graphviz can exit with status 0 and still print warnings, so the error output has to be empty
  // as well.
  if (result.status == 0 && result.err.empty() && result.out.find("</svg>") != std::string::npos) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << result.err;
}

Formula Generator::propositional(int depth) {
  return formula(depth, {Kind::And, Kind::Or, Kind::If, Kind::Iff, Kind::Not});
}

Formula Generator::temporal(int depth) {
  return formula(depth, {Kind::And, Kind::Or, Kind::If, Kind::Iff, Kind::Xor, Kind::Not, Kind::U,
                         Kind::W, Kind::X, Kind::G, Kind::F});
}

FormulaSet Generator::specification() {
  for (;;) {
    std::vector<Formula> formulas(1 + below(3));
    for (Formula& each : formulas) each = requirement();
    // Draws afresh until the unrefined tableau has at most 40 nodes, which keeps the slow plain
    // versions usable. Rejected attempts use up random numbers too, so changing the limit changes
    // later inputs.
    if (raw_tableau(FormulaSet(formulas)).nodes.size() <= 40) return FormulaSet(formulas);
  }
}

Formula Generator::formula(int depth, const std::vector<Kind>& kinds) {
  // At depth 0 no number is drawn for the second test. Above that, one formula in five ends early,
  // so the depth is a maximum.
  if (depth == 0 || below(5) == 0) {
    if (below(20) == 0) return Formula::constant(below(2) == 0);
    const Formula proposition = LTL::Prop(std::string(1, 'a' + below(propositions_)));
    return below(3) == 0 ? LTL::Not(proposition) : proposition;
  }
  const Kind kind = kinds[below(kinds.size())];
  // Drawn in a statement of its own: as two arguments of one call, the operands could be evaluated
  // in either order, and the same seed could give different formulas.
  const Formula first = formula(depth - 1, kinds);
  // Relies on X, G and F being the last kinds, after the binary U and W.
  const bool is_unary = kind == Kind::Not || kind >= Kind::X;
  return Formula::compound(kind, first, is_unary ? Formula() : formula(depth - 1, kinds));
}

Formula Generator::requirement() {
  using namespace LTL;
  const Formula a = propositional(0), b = propositional(1);
  // All twelve shapes are built before one is chosen, so the random ones use up numbers on each
  // call. Elements in braces are evaluated from left to right, which fixes the order of these
  // draws.
  const Formula shapes[] = {G(If(a, F(b))), G(If(a, X(b))), G(Iff(a, X(b))), G(Iff(a, X(X(b)))),
                            U(a, b),        U(a, X(b)),     W(a, b),         F(G(b)),
                            G(F(b)),        G(temporal(2)), temporal(2),     temporal(3)};
  return shapes[below(std::size(shapes))];
}

namespace {

using Truths = std::vector<bool>;

// With three letters and the loop start 1, position 0 leads to 1, 1 to 2, and 2 back to 1.
size_t after(size_t position, const Lasso& word) {
  return position + 1 < word.letters.size() ? position + 1 : word.loop_start;
}

template <class ValueAt>
Truths at_every_position(const Lasso& word, ValueAt value_at) {
  Truths result(word.letters.size());
  for (size_t i = 0; i < result.size(); ++i) result[i] = value_at(i);
  return result;
}

// The least (for `a U b`) or the greatest (for `a W b`) solution of v = b || (a && X v).
Truths until(const Truths& a, const Truths& b, bool weak, const Lasso& word) {
  // Starting from all false reaches the least solution, starting from all true the greatest. If a
  // holds everywhere and b nowhere, the false start stays false and the true start stays true,
  // which is exactly how U and W differ.
  Truths result(a.size(), weak);
  for (bool changed = true; changed;) {
    changed = false;
    // Going backwards carries a value through all earlier positions in one pass, so further passes
    // are needed only for the step back to the loop start. Values change in one direction only, so
    // the repetition ends.
    for (size_t i = result.size(); i-- > 0;) {
      const bool value = b[i] || (a[i] && result[after(i, word)]);
      changed = changed || value != result[i];
      result[i] = value;
    }
  }
  return result;
}

// The value of the formula at every position of the word.
Truths truths(Formula formula, const Lasso& word) {
  const size_t length = word.letters.size();
  switch (formula.kind()) {
    case Kind::Prop:
      return at_every_position(word,
                               [&](size_t i) { return word.letters[i].contains(formula.name()); });
    case Kind::TrueConst:
    case Kind::FalseConst:
      return Truths(length, formula == LTL::TrueConst);
    default:
      break;
  }
  // Only compound formulas get here. For Not, X, G and F the operand is `a` and the value of `b`
  // does not matter, but `pointwise` reads `b[i]` for Not too, so `b` needs the length of the
  // word.
  const Truths a = truths(formula.first(), word), b = truths(formula.second(), word);
  const auto pointwise = [&](auto value) {
    return at_every_position(word, [&](size_t i) { return value(a[i], b[i]); });
  };
  switch (formula.kind()) {
    case Kind::And:
      return pointwise([](bool x, bool y) { return x && y; });
    case Kind::Or:
      return pointwise([](bool x, bool y) { return x || y; });
    case Kind::If:
      return pointwise([](bool x, bool y) { return !x || y; });
    case Kind::Iff:
      return pointwise([](bool x, bool y) { return x == y; });
    case Kind::Xor:
      return pointwise([](bool x, bool y) { return x != y; });
    case Kind::Not:
      return pointwise([](bool x, bool) { return !x; });
    case Kind::X:
      return at_every_position(word, [&](size_t i) { return a[after(i, word)]; });
    case Kind::U:
      return until(a, b, false, word);
    case Kind::W:
      return until(a, b, true, word);
    case Kind::G:
      // `G a` is `a W False`, and `F a` below is `True U a`.
      return until(a, Truths(length, false), true, word);
    case Kind::F:
      return until(Truths(length, true), a, false, word);
    default:
      no_matching_case("truths");
  }
}

}  // namespace

// The word needs at least one letter, otherwise `at` throws.
bool holds(Formula formula, const Lasso& word) { return truths(formula, word).at(0); }

bool evaluate(Formula formula, unsigned assignment) {
  std::vector<std::string> letter;
  // Stops after the highest bit set: 5 is binary 101 and gives the letter {a, c}. Names are added
  // in ascending order, as `from_ascending` needs.
  for (char name = 'a'; assignment >> (name - 'a') != 0; ++name) {
    if (assignment >> (name - 'a') & 1) letter.emplace_back(1, name);
  }
  // A propositional formula holds on a word when it holds on its first letter.
  return holds(formula, {{Set<std::string>::from_ascending(std::move(letter))}, 0});
}
