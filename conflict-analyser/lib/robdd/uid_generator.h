#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "support/failure.h"

using Identifier = int64_t;

// An immutable supply of ascending identifiers.
class UIDGenerator {
 public:
  // 0 and 1 belong to the leaves.
  static UIDGenerator mkGenerator() { return UIDGenerator(2); }

  explicit UIDGenerator(std::optional<Identifier> next) : next_(next) {}

  // The smallest identifier, and the supply without it.
  std::pair<Identifier, UIDGenerator> allocId() const {
    if (!next_) throw Failure("Infinite list cannot be empty.");
    const bool is_last = *next_ == std::numeric_limits<Identifier>::max();
    return {*next_, UIDGenerator(is_last ? std::nullopt : std::optional(*next_ + 1))};
  }

 private:
  std::optional<Identifier> next_;
};
