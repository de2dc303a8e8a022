/*
 * Parses the text of an automaton and answers both questions about it with one search over a plain
 * graph. The reader splits the text into tokens and then fills the states, their guards and the
 * set of proposition names. empty() keeps the transitions that some letter can take, while
 * accepts() pairs each state with each position of the word. Both end in has_fair_cycle(), which
 * rests on reach() counting paths of at least one step.
 */
#include "tests/support/lbtt_automaton.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace kelvo::testing {
namespace {

// A graph whose nodes carry acceptance sets. Small enough to close every node's reach.
struct fair_graph {
  std::vector<std::vector<size_t>> successors;
  std::vector<std::set<size_t>> acceptance_sets;
  std::vector<size_t> initial;

  std::vector<std::vector<char>> reach() const {
    std::vector<std::vector<char>> reaches(successors.size(), std::vector<char>(successors.size()));
    for (size_t from = 0; from < successors.size(); ++from) {
      // The search starts from the successors and not from the node itself, so reaches[n][n] is
      // true only when n lies on a cycle.
      std::vector<size_t> open = successors[from];
      while (!open.empty()) {
        const size_t node = open.back();
        open.pop_back();
        // A node can be stacked several times before it is visited. This check expands it once for
        // each start, which also ends the search on cyclic graphs.
        if (reaches[from][node]) continue;
        reaches[from][node] = true;
        open.insert(open.end(), successors[node].begin(), successors[node].end());
      }
    }
    return reaches;
  }

  // Whether an initial node reaches a node whose component is a cycle through every set.
  bool has_fair_cycle(size_t set_count) const {
    const auto reaches = reach();
    for (size_t node = 0; node < successors.size(); ++node) {
      // reach() leaves out the path of no steps, so an initial node has to be let in by the
      // comparison with start.
      const bool reachable = std::ranges::any_of(
          initial, [&](size_t start) { return start == node || reaches[start][node]; });
      if (!reachable || !reaches[node][node]) continue;
      std::set<size_t> visited;
      // Nodes that reach each other form one component, and a single cycle can pass through all of
      // them, so the union of their sets is what one cycle can visit.
      for (size_t other = 0; other < successors.size(); ++other) {
        if (reaches[node][other] && reaches[other][node]) {
          visited.insert(acceptance_sets[other].begin(), acceptance_sets[other].end());
        }
      }
      // The sizes are compared, not the members. With a count of 0 and no sets on the nodes, a
      // reachable cycle is enough.
      if (visited.size() == set_count) return true;
    }
    return false;
  }
};

}  // namespace

// Reads the text token by token; a double-quoted name is one token.
class lbtt_automaton::reader {
 public:
  explicit reader(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
      if (std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
      } else if (text[i] == '"') {
        // The quotes stay in the token, so that condition() can tell a proposition named "t" from
        // the constant t.
        const size_t end = text.find('"', i + 1);
        if (end == std::string::npos) fail("an unclosed name");
        _tokens.push_back(text.substr(i, end + 1 - i));
        i = end + 1;
      } else {
        // At the last token find_first_of() gives npos, which min() cuts down to the end of the
        // text.
        const size_t end = std::min(text.size(), text.find_first_of(" \t\n", i));
        _tokens.push_back(text.substr(i, end - i));
        i = end;
      }
    }
  }

  void read(lbtt_automaton& automaton) {
    automaton._states.resize(number());
    // The count of sets may carry the suffix s, as in 1s, for sets on states. Another suffix stays
    // in place and is refused by to_number().
    std::string sets = word();
    if (sets.ends_with('s')) sets.pop_back();
    automaton._acceptance_set_count = to_number(sets);
    for (size_t count = 0; count < automaton._states.size(); ++count) {
      const size_t id = number();
      if (id >= automaton._states.size()) fail("a state number out of range");
      state& s = automaton._states[id];
      s.initial = number() == 1;
      // The end mark -1 is compared as text, since to_number() would refuse its minus sign.
      for (std::string set = word(); set != "-1"; set = word())
        s.acceptance_sets.insert(to_number(set));
      for (std::string target = word(); target != "-1"; target = word()) {
        if (to_number(target) >= automaton._states.size()) fail("a target out of range");
        // Braces evaluate from left to right, and condition() takes exactly the tokens of one
        // guard, so the next word is another target or the end mark.
        s.transitions.push_back({to_number(target), condition(automaton._propositions)});
      }
    }
    if (_next != _tokens.size()) fail("text after the last state");
  }

 private:
  [[noreturn]] static void fail(const std::string& what) {
    throw std::runtime_error("LBTT: " + what);
  }

  std::string word() {
    if (_next == _tokens.size()) fail("an early end");
    return _tokens[_next++];
  }

  static size_t to_number(const std::string& text) {
    // The digits are checked first because stoul() alone would take a sign or leading blanks and
    // ignore trailing text.
    if (text.empty() || !std::ranges::all_of(text, ::isdigit)) fail("not a number: " + text);
    return std::stoul(text);
  }
  size_t number() { return to_number(word()); }

  guard condition(std::set<std::string>& propositions) {
    guard g;
    g.token = word();
    static const std::map<std::string, size_t> arity = {{"t", 0}, {"f", 0}, {"!", 1}, {"&", 2},
                                                        {"|", 2}, {"i", 2}, {"e", 2}, {"^", 2}};
    const auto known = arity.find(g.token);
    if (known == arity.end()) {
      const bool quoted = g.token.size() >= 2 && g.token.front() == '"';
      const bool numbered = g.token.size() >= 2 && g.token.front() == 'p' &&
                            std::ranges::all_of(g.token.substr(1), ::isdigit);
      if (!quoted && !numbered) fail("not a proposition: " + g.token);
      if (quoted) g.token = g.token.substr(1, g.token.size() - 2);
      g.is_proposition = true;
      propositions.insert(g.token);
      return g;
    }
    // Each operand reads its own operands before the next one starts. For | ! p0 p1 the first
    // operand takes ! p0 and the second takes p1.
    for (size_t i = 0; i < known->second; ++i) g.operands.push_back(condition(propositions));
    return g;
  }

  std::vector<std::string> _tokens;
  size_t _next = 0;
};

lbtt_automaton::lbtt_automaton(const std::string& text) { reader(text).read(*this); }

bool lbtt_automaton::guard::holds(const lasso::letter& letter) const {
  if (is_proposition) return letter.contains(token);
  // Of the tokens that are not propositions, only t and f have no operands. For the others
  // condition() has read as many as the operator needs, so the indexing below stays in range.
  if (operands.empty()) return token == "t";
  const bool a = operands[0].holds(letter);
  if (token == "!") return !a;
  const bool b = operands[1].holds(letter);
  if (token == "&") return a && b;
  if (token == "|") return a || b;
  if (token == "i") return !a || b;
  return token == "e" ? a == b : a != b;
}

bool lbtt_automaton::empty() const {
  // Every letter over the propositions of the guards.
  const std::vector<std::string> names(_propositions.begin(), _propositions.end());
  // There are 2^n letters for n names, so the cost doubles with each name. With no names the one
  // empty letter remains, and a guard t can still be satisfied. For two names, bits = 2 gives the
  // letter with names[1] alone.
  std::vector<lasso::letter> letters(size_t{1} << names.size());
  for (size_t bits = 0; bits < letters.size(); ++bits) {
    for (size_t i = 0; i < names.size(); ++i) {
      if ((bits >> i) & 1) letters[bits].insert(names[i]);
    }
  }
  fair_graph graph;
  for (size_t id = 0; id < _states.size(); ++id) {
    graph.successors.emplace_back();
    graph.acceptance_sets.push_back(_states[id].acceptance_sets);
    if (_states[id].initial) graph.initial.push_back(id);
    for (const transition& t : _states[id].transitions) {
      // A word may choose its letter freely at each step, so one satisfying letter is enough for
      // an edge. A guard such as & p0 ! p0 gives none.
      if (std::ranges::any_of(letters,
                              [&](const auto& letter) { return t.condition.holds(letter); })) {
        graph.successors[id].push_back(t.target);
      }
    }
  }
  return !graph.has_fair_cycle(_acceptance_set_count);
}

bool lbtt_automaton::accepts(const lasso& word) const {
  // The product with the positions of the word: node state * length + position.
  const size_t length = word.length();
  fair_graph product;
  for (size_t id = 0; id < _states.size(); ++id) {
    for (size_t position = 0; position < length; ++position) {
      product.successors.emplace_back();
      product.acceptance_sets.push_back(_states[id].acceptance_sets);
      for (const transition& t : _states[id].transitions) {
        if (t.condition.holds(word.at(position))) {
          // With length 3, state 2 at position 1 is node 2 * 3 + 1 = 7. The loops add nodes in
          // that same order, so back() is the node at hand.
          product.successors.back().push_back(t.target * length + word.successor(position));
        }
      }
    }
    if (_states[id].initial) product.initial.push_back(id * length);
  }
  return product.has_fair_cycle(_acceptance_set_count);
}

}  // namespace kelvo::testing
