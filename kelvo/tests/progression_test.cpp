/*
 * Checks the search that moves from state to state looking for a way to fulfil the pending Untils.
 * Much of its memory is static and shared by all states: the global conjuncts, the avoid
 * constraint, the pending markers, the explored nodes and the witness path. A first state sets
 * this up, get_next_pair then yields one successor at a time, and a state without successor is
 * reduced to a core that the avoid constraint excludes from then on. The tests read and plant the
 * static members directly, so each depends on the fixture's clean start.
 */
#include "progression/nondeter_prog_state.h"
#include "tests/support/formula_test.h"

namespace kelvo::testing {
namespace {

using state = nondeter_prog_state;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

kelvo_formula* marker(const char* until) { return f(until)->get_var(); }

// The first state of a search.
state root(const char* text) {
  // The first state built after a reset fixes the shared _globals and _avoid, and later ones leave
  // them alone. initial_unsatisfied then fills the set of pending Untils.
  state first(f(text));
  state::initial_unsatisfied(f(text));
  return first;
}

// Whether the avoid constraint leaves a transition on which `next_formulas` holds.
bool allows(const char* next_formulas) {
  return !make_and(state::_avoid, f(next_formulas))->SAT().empty();
}

using SearchState = FormulaTest;

TEST_F(SearchState, TheFirstStateFixesGlobalsAndTheAvoidConstraint) {
  root("a & G (b | !c) & G F a & X G c");
  kelvo_formula* avoid = state::_avoid;
  // The constraint has a part for the atoms a, b and c and a part for the body of G (b | !c),
  // moved one step on. G F a is a global too but adds no such body.
  EXPECT_EQ(avoid, make_and(state::avoid_next_false(set({"a", "b", "c"})), f("X b | X !c")));
  EXPECT_FALSE(allows("X a & X !a"));

  state later(f("G c & d"));
  EXPECT_EQ(state::_globals, set({"G (b | !c)", "G F a"}));
  EXPECT_EQ(state::_avoid, avoid);
  // Only globals of the first state are removed, so G c stays. If nothing else is left, the result
  // is null rather than true.
  EXPECT_EQ(state::erase_global(f("G F a & d & G c")), f("d & G c"));
  EXPECT_EQ(state::erase_global(f("G F a")), nullptr);
  EXPECT_TRUE(state::is_initially(f("a & (c -> b)")));
  EXPECT_FALSE(state::is_initially(f("!c")));
}

TEST_F(SearchState, ConstraintsOnLiteralsFurtherAhead) {
  kelvo_formula* at_two = state::create_next_avoid_false(f("a"), 2);
  // The two literals at depth 2 give the same constraint twice, and the one at depth 3 adds
  // nothing. In the third formula, which has literals at depth 1, the result is null in spite of X
  // X a.
  EXPECT_EQ(root("X X a & X X !a & X X X !a").global_next_n_true(), make_and(at_two, at_two));
  EXPECT_EQ(root("X X a & X X X !a").global_next_n_true(), at_two);
  EXPECT_EQ(root("X a & X !a & X X a").global_next_n_true(), nullptr);
  // The new global G (!a | b) would be ignored while the earlier _globals stand. start_over would
  // not do here, because it also frees the node behind at_two.
  state::reset();
  EXPECT_EQ(root("X X a & G (!a | b)").global_next_n_true(), make_and(f("X X !a | X X b"), at_two));
}

TEST_F(SearchState, ConjunctSets) {
  EXPECT_EQ(state::erase_from(f("a & b & c"), f("b")), f("a & c"));
  // Each conjunct to erase must be present: d is missing, so the result is null, the same as when
  // nothing remains.
  EXPECT_EQ(state::erase_from(f("a & b"), f("b & d")), nullptr);
  EXPECT_EQ(state::erase_from(f("a"), f("a")), nullptr);
  EXPECT_TRUE(state::contain_one_of(f("a & b"), set({"c", "b & a"})));
  EXPECT_FALSE(state::contain(f("a"), f("a & b")));
  EXPECT_EQ(state::convert_to_formula({f("a"), make_not(f("X b"))}), f("a"));
  EXPECT_EQ(state::create_list_formula(std::vector{set({}), set({"c"}), set({"a", "b"})}),
            f("c & (a & b)"));
  EXPECT_EQ(state::apply_next_n(f("a | (b & F c)"), 2), f("X X a | (X X b & X X F c)"));
  EXPECT_EQ(state::apply_next_n(f("a"), 0), nullptr);
  kf_prt_set first, second;
  // An odd number of conjuncts leaves the larger part in second: three are split into one and two.
  state::split_binary(set({"a", "b", "c"}), first, second);
  EXPECT_EQ(first, set({"a"}));
  EXPECT_EQ(second, set({"b", "c"}));
}

TEST_F(SearchState, UntilsAreFulfilledInBatches) {
  state s = root("F a & F b & (c | F d)");
  kelvo_formula *a = marker("F a"), *b = marker("F b");
  // F d stands below a disjunction and need not hold, so only F a and F b are pending at first.
  EXPECT_EQ(state::_unsatisfied, (kf_prt_set{a, b}));

  // The label takes the literals without X, including the markers, and next takes the operands of
  // the X formulas. X e is not carried over; e does not occur in the state. The marker of F b in
  // the model takes F b off the pending set.
  const successor step = s.assignment_pair({b, make_not(a), f("!c"), f("X F a"), f("X e")});
  EXPECT_EQ(step.label, (kf_prt_set{b, make_not(a), f("!c")}));
  EXPECT_EQ(step.next, f("F a"));
  EXPECT_EQ(state::_unsatisfied, kf_prt_set{a});

  state::_pre_seq_hist = {set({"F a"})};
  // Fulfilling a, the last pending Until, completes the batch, and the sequence planted above is
  // dropped with it. Without an X formula in the model the next state is true.
  EXPECT_EQ(s.assignment_pair({a}).next, f("true"));
  EXPECT_FALSE(state::_no_until_fulfilled);
  EXPECT_THAT(state::_pre_seq_hist, IsEmpty());

  s.assignment_pair(set({"X F b", "X F d"}));
  EXPECT_TRUE(state::_no_until_fulfilled);
  s.update_unsatisfied();
  EXPECT_EQ(state::_unsatisfied_untils, set({"F b"}));
}

using History = FormulaTest;

TEST_F(History, AWitnessPathIsStoredLastStepFirst) {
  state::_unsat_root = f("r");
  state::update_node(f("r"), nullptr, set({"a"}), f("s"));
  state::update_node(f("s"), nullptr, set({"b"}), f("t"));
  state::fill_witness_from_to(f("t"));
  // The path is r, s, t, but it is collected from t backwards, so the step to t comes first and
  // the step to be taken first is at the back.
  EXPECT_THAT(state::_witness,
              ElementsAre(successor{set({"b"}), f("t")}, successor{set({"a"}), f("s")}));

  EXPECT_EQ(failure_of([] { state::update_node(f("q"), nullptr, {}, f("s")); }),
            "nondeter_prog::update_node:\n The formula already creates the node!\ns");
  EXPECT_EQ(failure_of([] { state::add_transition_to_node(f("q"), {}, f("s")); }),
            "nondeter_prog_state::add_transition_to_node:\n"
            " The formula already creates the node: \ns");
  EXPECT_EQ(failure_of([] { state::fill_witness_from_to(f("u")); }),
            "nondeter_prog_state::fill_witness_from_to:\n Cannot find the node:\nu");
  // Unlike u, q is known as a node by now, because the calls that failed above had already entered
  // it. What it lacks is a path from r.
  EXPECT_EQ(failure_of([] { state::fill_witness_from_to(f("q")); }),
            "nondeter_prog_state::fill_witness_from_to:\nCannot find the path to:\nr");
}

TEST_F(History, AModelBelongsToTheFirstStateItSatisfies) {
  const kf_prt_set states = set({"G a", "b | X c", "X c"});
  // G a needs X G a besides a, so this model does not satisfy it. The model also satisfies b | X
  // c, but X c comes earlier in the set.
  EXPECT_EQ(state::previous_state(states, set({"a", "X c"})), f("X c"));
  EXPECT_EQ(state::previous_state(states, set({"a", "X G a", "X c"})), f("G a"));
  EXPECT_EQ(state::previous_state(states, set({"a"})), nullptr);
}

TEST_F(History, SequencesAreKeptForTheUntilsStillPending) {
  root("F a & F b");
  const state::sequence first{set({"F a & F b"}), set({"c"})}, second{{}, set({"d"})};
  state::update_until_avoid_seqs({}, first);
  // This call names the marker of F b and replaces the sequence of F b alone; F a keeps the one
  // from the call before. Each sequence is stored with its own Until as the first frame, even
  // where the given frame is empty.
  state::update_until_avoid_seqs({marker("F b")}, second);
  EXPECT_THAT(state::_until_avoid_seqs[f("F a")], ElementsAre(set({"F a"}), set({"c"})));
  EXPECT_THAT(state::_until_avoid_seqs[f("F b")], ElementsAre(set({"F b"}), set({"d"})));

  state::update_pre_seq_hist({marker("F b")}, first);
  EXPECT_THAT(state::adjust_to_unsatisfied(state::_pre_seq_hist),
              ElementsAre(set({"F a"}), set({"c"})));
  EXPECT_THAT(state::adjust_to_unsatisfied(first), IsEmpty());
  state::update_pre_seq_hist(state::_unsatisfied, first);
  EXPECT_THAT(state::_pre_seq_hist, IsEmpty());
  EXPECT_EQ(output_of([] { state::print_seq({set({"a", "b"}), {}}); }).out, "{a,b,}\n{}\n\n\n");

  for (const char* atom : {"a", "b", "c"}) state::update_history(f("s"), set({atom}));
  // Both {a} and {b} lie within the given set, and the one entered later is returned.
  EXPECT_EQ(state::match_from_history(f("s"), set({"a", "b"})), std::pair(set({"b"}), true));
  EXPECT_FALSE(state::match_from_history(f("s"), set({"d"})).second);
}

using Cores = FormulaTest;

TEST_F(Cores, CheckFormulasAndTheAvoidConstraint) {
  EXPECT_EQ(state::create_check_formula(nullptr, nullptr), nullptr);
  EXPECT_TRUE(state::is_invariant(f("G a")));
  EXPECT_FALSE(state::is_invariant(f("a R b")));

  root("a & b");
  EXPECT_EQ(state::create_check_formula(nullptr, nullptr), state::_avoid);
  state::update_avoid_with(f("a & b"));
  kelvo_formula* avoid = state::_avoid;
  state::update_avoid_with(f("a & b"));
  EXPECT_EQ(state::_avoid, avoid);
  EXPECT_FALSE(allows("X a & X b"));
  EXPECT_TRUE(allows("X a"));
  state::update_avoid_with(nullptr);
  // After the null core and a, no next state is allowed any more, whereas a & b alone still
  // permitted a without b.
  state::update_avoid_with(f("a"));
  EXPECT_EQ(state::_avoid, f("false"));
}

TEST_F(Cores, AnInvariantThatCanFulfilAnUntilIsNoTrap) {
  root("F q & G X F q");
  // F q recurs in every successor through G X F q, which makes it an invariant. It becomes a trap
  // only when q can never be true.
  EXPECT_TRUE(state::is_invariant(f("F q")));
  EXPECT_FALSE(state::is_trap(f("F q")));
  EXPECT_TRUE(state::is_trap(f("F q & G !q")));
}

TEST_F(Cores, OnlyTheConjunctsThatMatterRemain) {
  root("F q & G (a & b -> !q) & G (c -> !q) & G (d -> X c)");
  // a, b and q clash through the first global; e and X a play no part in that and must go.
  EXPECT_EQ(state::MUC(set({"a", "e", "q", "b", "X a"}), nullptr, 0)->to_set(),
            set({"a", "b", "q"}));
  // The last argument is the number of steps ahead: d forces c one step later through G (d -> X
  // c), so d alone is the core. In the next call the target is a global itself, so no conjunct of
  // the state is needed.
  EXPECT_EQ(state::MUC(set({"F q", "a", "d"}), f("c"), 1), f("d"));
  EXPECT_EQ(state::MUC(set({"a"}), f("G (d -> X c)"), 1), nullptr);
  EXPECT_THAT(failure_of([] { state::MUC(set({"a"}), f("c"), 1); }),
              ::testing::StartsWith("MUC: the formula is satisfiable\na\nc\n"));
  // The pending Untils are escaped from by a fulfilment, and the message shows that question.
  const std::string until = f("F q")->to_string(), pending = marker("F q")->to_string();
  EXPECT_THAT(failure_of([] { state::MUC(set({"F q"}), f("F q"), 0); }),
              AllOf(StartsWith("MUC: the formula is satisfiable\n" + until + "\n" + until + "\n"),
                    HasSubstr(" & " + pending + ")"),
                    Not(HasSubstr(state::negation_next(f("F q"))->to_string()))));

  const state::sequence seq{set({"F q"}), set({"c"})};
  // c already rules out q and is passed as known, so the search has to come up with the other
  // reason, a & b.
  EXPECT_EQ(state::MUC_set(f("F q & a & b & c"), set({"c"}), f("F q"), 0), set({"a & b"}));
  EXPECT_EQ(state::compute_muc(set({"F q & c & e", "F q & a & b"}), seq, 0), set({"c", "a & b"}));
  // Index 1 selects the frame {c} of the sequence. Both d, through its global, and X c lead there
  // in one step, so they count as two separate cores.
  EXPECT_EQ(state::compute_muc(set({"F q & d & X c"}), seq, 1), set({"d", "X c"}));
}

using SuccessorChoice = FormulaTest;

TEST_F(SuccessorChoice, WitnessStepsComeFirstThenTheWantedTransition) {
  state s = root("X a | X b");
  state::_avoid = f("false");
  state::_witness = {{set({"c"}), f("d")}};
  state::_next_wanted = make_not(f("X a"));
  // With _avoid false the state has no successor of its own. The witness step is served first,
  // then the wanted transition, which is found regardless of _avoid; both are used up, so the
  // third call returns the empty pair.
  EXPECT_EQ(s.get_next_pair(1).next, f("d"));
  EXPECT_EQ(s.get_next_pair(1).next, f("b"));
  EXPECT_EQ(s.get_next_pair(1), state::empty_pair());
}

TEST_F(SuccessorChoice, FulfilmentIsPreferred) {
  EXPECT_TRUE(root("a U b").get_next_pair(1).label.contains(marker("a U b")));
}

TEST_F(SuccessorChoice, AStateWithoutSuccessorIsAvoidedFromThenOn) {
  const text_case cases[] = {
      {"a & b & G (a -> c) & G !c", "a"},          // No transition.
      {"F a & b & G !a", "F a"},                   // Never fulfilled.
      {"F a & b & G (b -> !a & X b)", "b & F a"},  // An invariant of the explored states.
  };
  for (const text_case& c : cases) {
    // _globals keeps the conjuncts of the first state, so each row needs a fresh start.
    start_over();
    EXPECT_EQ(root(c.input.c_str()).get_next_pair(1), state::empty_pair());
    EXPECT_EQ(state::_last_invariant->to_set(), f(c.expected)->to_set());
    EXPECT_TRUE(state::_f_node_map.empty());
  }
  // All conjuncts are global, so nothing is left to name a state by, and the constraint becomes
  // false as a whole.
  start_over();
  EXPECT_EQ(root("G (a | b) & G !a & G !b").get_next_pair(1), state::empty_pair());
  EXPECT_EQ(state::_avoid, f("false"));
}

TEST_F(SuccessorChoice, AFulfilmentFurtherAheadIsReachedByAWitnessPath) {
  successor step = root("F a & !a & X !a & X X !a & X X X !a").get_next_pair(1);
  // a can hold at step 4 at the earliest. Four transitions lead there; the first has just been
  // returned, and three remain. The last of them ends in F a, where a may be fulfilled.
  EXPECT_EQ(state::_witness.size(), 3u);
  while (!state::_witness.empty()) step = state(step.next).get_next_pair(1);
  EXPECT_EQ(step.next, f("F a"));
}

TEST_F(SuccessorChoice, TheSequenceThatLedToAFulfilmentIsKept) {
  // a and b count from 0 to 3; the states on the way share nothing but the Until.
  state s =
      root("F (a & b) & !a & !b & G (a <-> X !a) & G (((a <-> b) & X !b) | (!(a <-> b) & X b))");
  EXPECT_NE(s.get_next_pair(1), state::empty_pair());
  // The counter reaches 3 after three transitions, of which the first is already returned.
  EXPECT_EQ(state::_witness.size(), 2u);
  EXPECT_TRUE(state::_until_avoid_seqs.contains(f("F (a & b)")));
}

TEST_F(SuccessorChoice, AKeptSequenceForOtherStatesDoesNotCondemnThisOne) {
  state s = root("F a & !a & X !a & G (b -> !a & X b) & G (c -> a)");
  // b is a trap, but not around this state; c does not keep a from holding.
  state::_until_avoid_seqs[f("F a")] = {set({"F a"}), set({"b", "c"}), set({"b"})};
  EXPECT_NE(s.get_next_pair(1), state::empty_pair());
}

using SearchStateDeathTest = FormulaTest;

TEST_F(SearchStateDeathTest, BrokenInvariantsAbortWithTheirOwnTexts) {
  root("G a & F b");
  kf_prt_set explored;
  // The state consists of globals only, so removing them leaves null and the assertion fires. It
  // needs a build without NDEBUG, and __null is how GCC spells NULL in the message.
  EXPECT_DEATH(state(f("G a")).distinguish_states(explored),
               "progression/fulfilment_search.cpp:[0-9]+: "
               ".*nondeter_prog_state::distinguish_states.*: Assertion `f != __null' failed");
  EXPECT_DEATH(state::UC(f("F b"), nullptr), "Assertion `ucore != __null' failed");
}

using SearchByCores = FormulaTest;

TEST_F(SearchByCores, EndsWithAWitnessOrAnInvariant) {
  // start_over has to come first because it frees the formulas, so the text is parsed anew for
  // each use. _unsat_root must be set before the search, as witness paths are traced back to it.
  const auto search = [](const char* text) {
    start_over();
    root(text);
    state::_unsat_root = f(text);
    state::UNSAT_INVARIANT(f(text));
  };
  search("F a & !a");
  ASSERT_EQ(state::_witness.size(), 2u);
  // The back is the first step, which leaves !a behind, and the front is the last one, which
  // fulfils F a.
  EXPECT_EQ(state::_witness.back().next, f("F a"));
  EXPECT_TRUE(state::_witness.front().label.contains(marker("F a")));

  search("F a & b & G (b -> !a & X b)");
  EXPECT_THAT(state::_witness, IsEmpty());
  EXPECT_TRUE(state::is_potential_unsat_invariant());
}

}  // namespace
}  // namespace kelvo::testing
