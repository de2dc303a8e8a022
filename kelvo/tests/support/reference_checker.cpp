#include "tests/support/reference_checker.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "formula/parser.h"

namespace kelvo::testing {
namespace {

// One position of a trace. A node of the graph is a bit for each temporal subformula: the truth of
// the operand of an X, or of an F, G, U or R itself. `from` has them now, `to` one step later.
struct edge {
  uint32_t from = 0;
  uint32_t to = 0;
  uint32_t postponed = 0;  // The subformulas whose truth rests on the later positions alone.
  bool satisfies_root = false;
};

class truth_graph {
 public:
  explicit truth_graph(const std::string& text) { add(getAST(text).get()); }

  size_t node_count() const { return size_t{1} << _temporal_count; }

  // The later truth values that make a position the last one of a finite trace.
  uint32_t end_of_trace() const {
    uint32_t bits = 0;
    for (const subformula& f : _subformulas) {
      if (f.type == eGLOBALLY || f.type == eRELEASE) bits |= f.bit;
    }
    return bits;
  }

  std::vector<edge> edges() const {
    std::vector<edge> all;
    std::vector<char> values(_subformulas.size());
    for (uint32_t later = 0; later < node_count(); ++later) {
      for (uint32_t letter = 0; letter < 1u << _atom_count; ++letter) {
        all.push_back(position(letter, later, values));
      }
    }
    return all;
  }

 private:
  struct subformula {
    int type, left, right;
    uint32_t bit;
  };

  int add(const _ltl_formula* tree) {
    if (tree == nullptr) return -1;
    const int left = add(tree->left), right = add(tree->right);
    const auto [entry, is_new] =
        _numbers.try_emplace({tree->type, left, right, tree->name}, _subformulas.size());
    if (is_new) {
      uint32_t bit = 0;
      if (tree->type == eVAR) bit = 1u << _atom_count++;
      if (tree->type >= eNEXT && tree->type <= eRELEASE) bit = 1u << _temporal_count++;
      _subformulas.push_back({tree->type, left, right, bit});
    }
    return entry->second;
  }

  static bool value(int type, bool a, bool b, bool in_letter, bool later) {
    // clang-format off
    switch (type) {
      case eVAR: return in_letter;
      case eNOT: return !b;
      case eAND: return a && b;
      case eOR: return a || b;
      case eIMPLIES: return !a || b;
      case eEQUIV: return a == b;
      case eNEXT: return later;
      case eFUTURE: return b || later;
      case eGLOBALLY: return b && later;
      case eUNTIL: return b || (a && later);
      case eRELEASE: return b && (a || later);
      default: return type == eTRUE;
    }
    // clang-format on
  }

  edge position(uint32_t letter, uint32_t later, std::vector<char>& values) const {
    edge result{.to = later};
    for (size_t i = 0; i < _subformulas.size(); ++i) {
      const subformula& f = _subformulas[i];
      const bool a = f.left >= 0 && values[f.left], b = f.right >= 0 && values[f.right];
      const bool holds = value(f.type, a, b, letter & f.bit, later & f.bit);
      values[i] = holds;
      if (f.type == eVAR) continue;
      if (f.type == eNEXT ? b : holds) result.from |= f.bit;
      if (f.type != eNEXT && holds != b) result.postponed |= f.bit;
    }
    result.satisfies_root = values.back();
    return result;
  }

  std::vector<subformula> _subformulas;
  std::map<std::tuple<int, int, int, std::string>, int> _numbers;
  int _atom_count = 0;
  int _temporal_count = 0;
};

// The nodes from which a path leads to an edge that `is_goal` accepts.
template <class Predicate>
std::vector<char> reaching(const std::vector<edge>& edges, size_t node_count, Predicate is_goal) {
  std::vector<char> reaches(node_count);
  for (bool changed = true; changed;) {
    changed = false;
    for (const edge& e : edges) {
      if (reaches[e.from] || !(reaches[e.to] || is_goal(e))) continue;
      reaches[e.from] = true;
      changed = true;
    }
  }
  return reaches;
}

}  // namespace

bool reference_sat(const std::string& text) {
  const truth_graph graph(text);
  std::vector<edge> edges = graph.edges();
  // Drops edges until every subformula can be settled again after each one. The bit beyond the last
  // is never postponed and only asks for a successor.
  for (size_t before = 0; before != edges.size();) {
    before = edges.size();
    for (uint32_t bit = 1; bit <= graph.node_count(); bit *= 2) {
      const auto settles = [bit](const edge& e) { return (e.postponed & bit) == 0; };
      const std::vector<char> can_settle = reaching(edges, graph.node_count(), settles);
      std::erase_if(edges, [&](const edge& e) { return !can_settle[e.to]; });
    }
  }
  return std::ranges::any_of(edges, &edge::satisfies_root);
}

bool reference_sat_finite(const std::string& text) {
  const truth_graph graph(text);
  const std::vector<edge> edges = graph.edges();
  const auto is_last = [end = graph.end_of_trace()](const edge& e) { return e.to == end; };
  const std::vector<char> can_end = reaching(edges, graph.node_count(), is_last);
  return std::ranges::any_of(
      edges, [&](const edge& e) { return e.satisfies_root && (is_last(e) || can_end[e.to]); });
}

}  // namespace kelvo::testing
