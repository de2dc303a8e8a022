#pragma once

#include <random>
#include <string>

namespace kelvo::testing {

// Formula texts over the atoms a, b and c, small enough for the reference checker.
class random_formulas {
 public:
  explicit random_formulas(unsigned seed, bool with_constants = true)
      : _random(seed), _with_constants(with_constants) {}

  // Any formula with about `size` operators, of which at most `temporal` are temporal.
  std::string formula(int size, int temporal);
  // A conjunction of invariants, responses and eventualities, like a requirements document. These
  // get past the pre-check far more often, and many are unsatisfiable.
  std::string requirements(int temporal);

 private:
  int below(int limit) { return static_cast<int>(_random() % limit); }
  std::string grow(int size);
  std::string temporal_operator(int size);

  std::mt19937 _random;
  bool _with_constants;
  int _temporal_left = 0;
};

}  // namespace kelvo::testing
