/*
 * Builds components from looping paths, merges those that share states, and tries two helpers on
 * label sets. A path comes with one label per state, for the edge that leaves it, and the last
 * edge returns to the first state. State ids come from a counter that all states share, so the
 * fixture restarts it to keep the printed ids predictable.
 */
#include "checking/nondeter_checker.h"
#include "tests/support/formula_test.h"

namespace kelvo::testing {
namespace {

class Components : public FormulaTest {
 protected:
  Components() { scc_state::_max_id = 0; }
  ~Components() override { scc_transition::destroy(); }

  static std::unique_ptr<scc> cycle(const std::vector<kelvo_formula*>& path, const char* label) {
    return std::make_unique<scc>(path, std::vector(path.size(), set({label})));
  }
};

TEST_F(Components, APathClosesIntoACycle) {
  const kf_prt_set first = set({"a", "b"});
  const scc loop({f("F a & F b"), f("F a & F b & c")}, {first, {f("F a")->get_var()}});
  EXPECT_EQ(output_of([&] { loop.print(); }).out,
            "root id is: 0\n"
            "id: 0\nformula: ((true U a) & (true U b))\n{a, b, } -> 1\n\n"
            "id: 1\nformula: (((true U a) & (true U b)) & c)\n{FOR_UNTIL_0, } -> 0\n\n"
            "Satisfied:\n{FOR_UNTIL_0,}\n");
  EXPECT_EQ(loop._cores, set({"F a", "F b"}));
  // An Until counts as satisfied by its variable on a label, not by its right side: b is on the
  // first edge, yet F b stays open.
  EXPECT_EQ(loop._unsatisfied, set({"F b"}));
  kelvo_formula* leaving = loop.get_core_false();
  EXPECT_EQ(leaving, make_not(f("X F a & X F b")));
  EXPECT_EQ(failure_of([] { scc({f("a")}, {}); }), "states and edges sizes are not equal: ");
}

TEST_F(Components, OverlappingOnesAreMerged) {
  nondeter_checker checker(f("true"));
  checker.update_scc(cycle({f("s"), f("t")}, "a"));
  checker.update_scc(cycle({f("u")}, "a"));
  // This path runs t -> s -> v -> t and overlaps the first. It gives s a second transition, to v,
  // while t -> s with the same label is kept once.
  checker.update_scc(cycle({f("t"), f("s"), f("v")}, "a"));
  ASSERT_EQ(checker._sccs.size(), 2u);

  const scc& merged = *checker._sccs.front();
  EXPECT_EQ(merged._root->_formula, f("s"));
  EXPECT_EQ(merged._states.size(), 3u);
  EXPECT_EQ(merged._root->_transitions.size(), 2u);
  EXPECT_EQ(merged._states.at(1)._transitions.size(), 1u);
  EXPECT_EQ(output_of([&] { checker._sccs.back()->_root->print(); }).out,
            "id: 2\nformula: u\n{a, } -> 2\n");
}

TEST_F(Components, LabelHelpers) {
  EXPECT_EQ(checker::negation(set({"a", "!b"})), f("!a | b"));
  EXPECT_TRUE(nondeter_checker::unsat_of_core(f("G a"), set({"!a", "b R !a"})));
  EXPECT_FALSE(nondeter_checker::unsat_of_core(f("G a"), set({"!a", "F !a"})));
}

}  // namespace
}  // namespace kelvo::testing
