#pragma once

namespace kelvo::testing {

struct known_verdict {
  const char* formula;
  bool satisfiable;
};

// Every checker of infinite traces must get these right.
inline constexpr known_verdict known_verdicts[] = {
    {"true", true},
    {"a & !a", false},
    {"G a & F b", true},
    {"a & G !a", false},
    {"F a & G !a", false},
    {"G F a & F G !a", false},
    {"G F a & G F !a", true},
    {"a & G (a -> X a) & F !a", false},
    {"a & G (a <-> X !a) & G F a", true},
    {"!a & X !a & X X !a & F a & G (a -> X !a)", true},
    {"(a U b) & (!b R !a) & !b", false},
    {"G (r -> F g) & G (g -> X G !g) & G F r", false},
    {"G (r -> X F g) & G (g -> !r) & G F r", true},
    // Both halves of the goal recur, but never together.
    {"G F (a & b) & G (a <-> !b)", false},
    // The Until stays in every state even while it is fulfilled.
    {"(F q) & G p & G (p -> X F q) & !q & ((X G !q) R y)", true},
    {"(a U b) & G X (a U b) & !b & ((X G !b) R y)", true},
    {"G X F a & !a & X !a & X X !a & G (a -> X !a)", true},
    // The disjunction lies two steps ahead, not one.
    {"X X G ((F (a | b) & d) | c) & X (!c & !d)", true},
    // A two-bit counter reaches 3, unless that is forbidden.
    {"!a & !b & G (a <-> X !a) & G (X b <-> !(a <-> b)) & G F (a & b)", true},
    {"!a & !b & G (a <-> X !a) & G (X b <-> !(a <-> b)) & G (a -> !b)", false},
    // Three recurring pigeons in two slots.
    {"G (!a | !b) & G (!a | !c) & G (!b | !c) & G F a & G F b & G F c"
     " & G (a -> X X a) & G (b -> X X b) & G (c -> X X c)",
     false},
};

}  // namespace kelvo::testing
