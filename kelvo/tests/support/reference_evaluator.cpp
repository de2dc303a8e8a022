/*
 * Evaluates a formula on a lasso word from the leaves up, as one truth value for each position.
 * Since successor() leads from the last position back into the loop, finitely many positions stand
 * for the infinite word. The temporal operators other than next are all reduced to until(), and
 * reference_holds() reads the answer at position 0.
 */
#include "tests/support/reference_evaluator.h"

#include <stdexcept>

#include "formula/parser.h"

namespace kelvo::testing {
namespace {

// The truth of a subformula at each position of the word.
using truth = std::vector<char>;

// The least solution of holds(i) = now(i) || (stay(i) && holds(i + 1)): stay Until now.
truth until(const lasso& word, const truth& stay, const truth& now) {
  // Starting from false gives the least solution: if the goal never comes, going round the loop
  // for ever does not count as reaching it.
  truth holds(word.length(), false);
  for (bool changed = true; changed;) {
    changed = false;
    // Going backwards carries a truth through a whole stretch in one pass, but not across the
    // loop's end. With positions 1 and 2 in the loop, stay true throughout and now true at 1
    // alone, position 2 turns true in the second pass, and the third finds no change.
    for (size_t i = word.length(); i-- > 0;) {
      const char value = now[i] || (stay[i] && holds[word.successor(i)]);
      changed |= value != holds[i];
      holds[i] = value;
    }
  }
  return holds;
}

truth next(const lasso& word, const truth& operand) {
  truth holds(word.length());
  for (size_t i = 0; i < word.length(); ++i) holds[i] = operand[word.successor(i)];
  return holds;
}

truth pointwise(const truth& a, const truth& b, auto combine) {
  truth result(a.size());
  for (size_t i = 0; i < a.size(); ++i) result[i] = combine(a[i], b[i]);
  return result;
}

truth evaluate(const _ltl_formula* f, const lasso& word) {
  const size_t n = word.length();
  // Leaves return here, before the right operand is evaluated below.
  if (f->type == eTRUE || f->type == eFALSE) return truth(n, f->type == eTRUE);
  if (f->type == eVAR) {
    truth holds(n);
    for (size_t i = 0; i < n; ++i) holds[i] = word.at(i).contains(f->name);
    return holds;
  }
  const truth b = evaluate(f->right, word);
  // Unary operators keep their operand on the right, so a is then only a filler.
  const truth a = f->left != nullptr ? evaluate(f->left, word) : truth(n);
  const truth all(n, true);
  const auto negation = [](const truth& t) {
    return pointwise(t, t, [](char x, char) { return !x; });
  };
  switch (f->type) {
    case eNOT:
      return negation(b);
    case eAND:
      return pointwise(a, b, [](char x, char y) { return x && y; });
    case eOR:
      return pointwise(a, b, [](char x, char y) { return x || y; });
    case eIMPLIES:
      return pointwise(a, b, [](char x, char y) { return !x || y; });
    case eEQUIV:
      return pointwise(a, b, [](char x, char y) { return x == y; });
    case eNEXT:
    case eWNEXT:
      return next(word, b);
    case eFUTURE:
      return until(word, all, b);
    case eUNTIL:
      return until(word, a, b);
    // a R b is !(!a U !b).
    case eGLOBALLY:
      return negation(until(word, all, negation(b)));
    case eRELEASE:
      return negation(until(word, negation(a), negation(b)));
  }
  throw std::logic_error("reference_holds: unknown operator");
}

}  // namespace

const lasso::letter& lasso::at(size_t position) const {
  return position < prefix.size() ? prefix[position] : loop[position - prefix.size()];
}

size_t lasso::successor(size_t position) const {
  // With a prefix of 2 and a loop of 3, position 4 is the last and leads back to 2.
  return position + 1 < length() ? position + 1 : prefix.size();
}

lasso random_lasso(std::mt19937& random, const std::vector<std::string>& atoms) {
  const auto letters = [&](size_t count) {
    std::vector<lasso::letter> word(count);
    for (lasso::letter& letter : word) {
      for (const std::string& atom : atoms) {
        if (random() % 2 == 0) letter.insert(atom);
      }
    }
    return word;
  };
  lasso word;
  word.prefix = letters(random() % 4);
  // The 1 keeps the loop from being empty, which at() and successor() rely on.
  word.loop = letters(1 + random() % 3);
  return word;
}

bool reference_holds(const std::string& text, const lasso& word) {
  return evaluate(getAST(text).get(), word).front();
}

}  // namespace kelvo::testing
