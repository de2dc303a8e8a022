/*
 * Checks decision diagrams whose nodes are shared through a context that is passed in and returned
 * by each operation. The fixture holds the current context: take stores the one that comes with a
 * result, and run does the same for an action, so identifiers depend on the order of the calls in
 * a test. Results are compared with truth tables, with exact texts that include identifiers, and
 * with a plain recursive apply. Further tests cover path counts, very deep diagrams and the order
 * in which operands are combined.
 */
#include <limits>

#include "helpers.h"
#include "robdd/robdd_state.h"
#include "robdd/satisfying_paths.h"

// GoogleTest calls PrintTo for failure messages, so a failed comparison shows the diagram in its
// text form.
template <class V>
void PrintTo(const ROBDD<V>& diagram, std::ostream* out) {
  *out << show(diagram);
}

namespace {

using namespace Operations;
using namespace ROBDDState;
using ROBDDFactory::mkNode;
using ROBDDFactory::singleton;
using Diagram = ROBDD<int>;
using Context = ROBDDContext<int>;
using Action = ROBDDAction<int>;

const Diagram kZero = Diagram::Zero(), kOne = Diagram::One();
constexpr int64_t kMost = std::numeric_limits<int64_t>::max();

// Looks at the next identifier without using it up, since the context returned with it is dropped.
Identifier next_id(const Context& context) { return Context::allocId(context).first; }

// The operations without any shortcut.
ROBDDResult<int> literal_apply(BinaryOperator op, Context context, Diagram l, Diagram r) {
  // A reference has to become a node before its children can be read.
  l = context.resolve(l);
  r = context.resolve(r);
  if (l.is_leaf() && r.is_leaf()) {
    return {context, Diagram::boolToLeaf(op(l.leafToBool(), r.leafToBool()))};
  }
  // Results are cached only when both operands are inner nodes. The key has the operands in order
  // but not the operator, so a context must not carry entries from one operator to another.
  const bool cached = !l.is_leaf() && !r.is_leaf();
  const ROBDDOpId key = {l.identifier(), r.identifier()};
  if (cached && context.lookupOp(key)) return {context, *context.lookupOp(key)};
  // The smaller variable is split first. A leaf counts as INT_MAX and so never wins against a
  // node; two leaves have already returned above.
  const int var = std::min(l.is_leaf() ? INT_MAX : l.var(), r.is_leaf() ? INT_MAX : r.var());
  const auto child = [&](const Diagram& d, bool high) {
    // A diagram that does not test var at its root is the same on both sides of the split, so it
    // is passed down whole.
    return d.is_leaf() || d.var() != var ? d : high ? d.high() : d.low();
  };
  // Puts the context of the result back into the local one, which is why the calls below may move
  // it away and use it again.
  const auto step = [&](ROBDDResult<int> result) { return carry_on(context, std::move(result)); };
  // Low comes before high, and the node after both. Identifiers are handed out in this order, and
  // the comparison with apply includes them.
  const Diagram low = step(literal_apply(op, std::move(context), child(l, false), child(r, false)));
  const Diagram high = step(literal_apply(op, std::move(context), child(l, true), child(r, true)));
  const Diagram node = step(mkNode(std::move(context), low, var, high));
  return {cached ? Context::insertOp(key, node, std::move(context)) : context, node};
}

class Robdd : public testing::Test {
 protected:
  Diagram take(ROBDDResult<int> result) { return carry_on(context, std::move(result)); }
  Diagram run(const Action& action) { return action.run_in(context); }

  // Bit i of `assignment` is the value of variable i.
  bool value(Diagram d, unsigned assignment) const {
    // Children may be references, so each step resolves before it looks at the variable.
    while (!(d = context.resolve(d)).is_leaf())
      d = Diagram(assignment >> d.var() & 1 ? d.high() : d.low());
    return d.leafToBool();
  }

  // The diagram whose value under an assignment is that bit of `table`.
  Diagram from_table(unsigned table, int var = 0, unsigned assignment = 0) {
    // All three variables are fixed here, and assignment is the bit number in the table. The table
    // 0b11001100 has bits 2, 3, 6 and 7 set, the assignments in which variable 1 is true, so it
    // yields the diagram of that variable.
    if (var == 3) return Diagram::boolToLeaf(table >> assignment & 1);
    const Diagram low = from_table(table, var + 1, assignment);
    const Diagram high = from_table(table, var + 1, assignment | 1 << var);
    return take(mkNode(context, low, var, high));
  }

  Context context = Context::mkContext();
  // These are actions, not diagrams: they get their identifiers only when a test runs them.
  const Action v = singletonC(0), w = singletonC(1);
};

TEST(UIDGenerator, HandsOutEachIdentifierOnce) {
  // 0 and 1 belong to the leaves, so nodes start at 2.
  EXPECT_EQ(UIDGenerator::mkGenerator().allocId().first, 2);
  const auto [last, empty] = UIDGenerator(kMost).allocId();
  EXPECT_EQ(last, kMost);
  const UIDGenerator used_up = empty;
  EXPECT_EQ(FAILURE_OF(used_up.allocId()), "Infinite list cannot be empty.");
}

TEST_F(Robdd, MkNodeSharesAndReduces) {
  const Diagram node = take(singleton(context, 7)), reference = take(singleton(context, 7));
  // The last two numbers are the identifier and the size, here one node and two leaves. The second
  // request for the same node gives a reference, which names its children by identifier.
  EXPECT_EQ(show(node), "ROBDD Zero 7 One 2 3");
  EXPECT_EQ(show(reference), "ROBDDRef 0 7 1 2 3");
  EXPECT_EQ(node, reference);
  // With equal children no node is made and the low one is returned, here in its form as a
  // reference. Equality goes by identity, so only the text can tell the two forms apart.
  EXPECT_EQ(show(take(mkNode(context, reference, 5, node))), show(reference));
  EXPECT_EQ(take(mkNode(context, kOne, 5, kOne)), kOne);
  EXPECT_EQ(show(take(mkNode(context, node, 5, kOne))), "ROBDD (ROBDD Zero 7 One 2 3) 5 One 3 5");
  EXPECT_EQ(show(take(mkNode(context, reference, 5, kOne))), "ROBDDRef 2 5 1 3 5");
  EXPECT_EQ(show(take(ROBDDFactory::singletonNot(context, 7))), "ROBDD One 7 Zero 4 3");
  EXPECT_THAT(FAILURE_OF(node.leafToBool()), HasSubstr("ROBDD.leafToBool"));
}

TEST_F(Robdd, OldContextsStayUnchanged) {
  const Context old = context;
  const Diagram reference = take(singleton(context, 7)).as_reference();
  EXPECT_EQ(next_id(old), 2);
  EXPECT_EQ(old.lookup({0, 7, 1}), std::nullopt);
  // The reference names node 2, which exists only in the newer context, so resolving it in the old
  // one fails.
  EXPECT_THAT(FAILURE_OF(and_(old, kOne, reference)), HasSubstr("ROBDDContext.lookupUnsafe"));

  const Context cached = Context::insertOp({4, 5}, kOne, context);
  const Context cleared = Context::clearOpContext(cached);
  EXPECT_EQ(cached.lookupOp({4, 5}), kOne);
  // Keys are ordered pairs, so {5, 4} does not find the entry of {4, 5}.
  EXPECT_FALSE(cached.lookupOp({5, 4}) || context.lookupOp({4, 5}) || cleared.lookupOp({4, 5}));
  // Clearing drops the operation cache only; the node table and the next identifier stay.
  EXPECT_EQ(cleared.lookup({0, 7, 1}), reference);
  EXPECT_EQ(next_id(cleared), 3);
  EXPECT_EQ(Context::insert({0, 7, 1}, kOne, cleared).lookup({0, 7, 1}), kOne);
}

TEST_F(Robdd, TheCacheHoldsNodePairsOnlyAndNoOperator) {
  const Diagram a = run(v), b = run(w), both = take(and_(context, a, b));
  EXPECT_EQ(show(both), "ROBDD Zero 0 (ROBDDRef 0 1 1 3 3) 4 5");
  EXPECT_EQ(context.lookupOp({2, 3}), both);
  // The conjunction went through the pairs {0, 3} and {1, 3} for its children, but a leaf is in
  // each, so neither was stored.
  EXPECT_FALSE(context.lookupOp({0, 3}) || context.lookupOp({1, 3}) || context.lookupOp({1, 1}));
  // The entry {2, 3} left by and_ answers or_ as well. Whoever changes the operator on a context
  // has to clear the cache in between, as the next line does.
  EXPECT_EQ(take(or_(context, a, b)), both);
  EXPECT_NE(take(or_(Context::clearOpContext(context), a, b)), both);
}

TEST_F(Robdd, ShortcutsChangeNeitherIdentifiersNorResults) {
  Generator random(1);
  const BinaryOperator operators[] = {
      [](bool a, bool b) { return a && b; }, [](bool a, bool b) { return a || b; },
      [](bool a, bool b) { return a != b; }, [](bool a, bool b) { return a == b; }, implies1};
  std::vector<Diagram> pool = {kZero, kOne};
  for (int var = 0; var < 5; ++var) pool.push_back(take(singleton(context, var)));
  while (pool.size() < 600) {
    const BinaryOperator op = operators[random.below(5)];
    const Diagram l = pool[random.below(pool.size())], r = pool[random.below(pool.size())];
    // literal_apply works on a copy, so both versions start from the same context and must hand
    // out the same identifiers.
    const auto [expected_context, expected] = literal_apply(op, context, l, r);
    pool.push_back(take(apply(op, context, l, r)));
    ASSERT_EQ(show(pool.back()), show(expected));
    ASSERT_EQ(next_id(context), next_id(expected_context));
    // The next round may take another operator, and entries of this one would give it wrong
    // results.
    context = Context::clearOpContext(context);
  }
}

TEST_F(Robdd, ActionsComputeTheirOperators) {
  const Diagram a = from_table(0b10101010), b = from_table(0b11001100);
  // Bit n of a table is the value under assignment n. a is variable 0 and b is variable 1, so both
  // hold in assignments 3 and 7 only.
  EXPECT_EQ(run(a & b), from_table(0b10001000));
  EXPECT_EQ(run(a | w), from_table(0b11101110));
  EXPECT_EQ(run(v ^ b), from_table(0b01100110));
  EXPECT_EQ(run(implies(v, w)), from_table(0b11011101));
  EXPECT_EQ(run(equiv(v, w)), from_table(0b10011001));
  EXPECT_EQ(run(notC(a)), run(singletonNotC(0)));
  EXPECT_EQ(run(notC(notC(v & v))), a);
  // v & v combined node a with itself, yet no entry for that pair remains for a later operator to
  // find.
  EXPECT_FALSE(context.lookupOp({a.identifier(), a.identifier()}));
}

TEST_F(Robdd, OperandsRunFromLeftToRight) {
  const auto first = [](const Diagram& x, const Diagram&) { return Action(x); };
  // w has identifier 2 and so ran first, although its partner v is dropped by the rewriting
  // function.
  EXPECT_EQ(show(run(rewrite(first, w, v))), "ROBDD Zero 1 One 2 3");
  run(singletonC(5) & singletonC(4));
  // 2 and 3 went to w and v above, so variable 5, the left operand, got 4.
  EXPECT_EQ(run(singletonC(5)).identifier(), 4);
}

TEST_F(Robdd, CofactorsMatchTruthTables) {
  const auto with = [](unsigned bits, int var, bool set) {
    return (bits & ~(1u << var)) | set << var;
  };
  for (unsigned table = 0; table < 256; ++table) {
    const Action f(from_table(table));
    const auto holds = [&](unsigned assignment) -> bool { return table >> assignment & 1; };
    for (int x = 0; x < 3; ++x) {
      // y runs up to 3, a variable that f does not contain, and may equal x, in which case the
      // replacement changes nothing.
      const int y = (table + x) % 4;
      const Diagram fixed = run(restrictC(x, true, f)), some = run(existsC(singletonC(x), f));
      const Diagram replaced =
          run(replaceC(singletonC(x), table % 3 ? singletonC(y) : singletonNotC(y), f));
      // Sixteen assignments are needed to cover variable 3; own leaves it out, as the table has
      // only eight entries.
      for (unsigned bits = 0; bits < 16; ++bits) {
        const unsigned own = bits % 8;
        ASSERT_EQ(value(fixed, bits), holds(with(own, x, true)));
        ASSERT_EQ(value(some, bits), holds(with(own, x, true)) || holds(with(own, x, false)));
        // The expected value is the same for the plain and the negated argument: only its variable
        // counts.
        ASSERT_EQ(value(replaced, bits), holds(with(own, x, bits >> y & 1)));
      }
    }
  }
}

TEST_F(Robdd, CofactorsNeedSingleVariables) {
  const Diagram f = run(v & w);
  const Identifier next = next_id(context);
  // Variable 9 does not occur in f, so f comes back and no identifier is used.
  EXPECT_EQ(take(restrict(context, 9, true, f)), f);
  EXPECT_EQ(next_id(context), next);
  const Diagram x = run(v);
  EXPECT_THAT(FAILURE_OF(exists(context, kOne, f)), HasSubstr("Operations.exists"));
  EXPECT_THAT(FAILURE_OF(exists(context, f, f)), HasSubstr("Operations.exists"));
  EXPECT_THAT(FAILURE_OF(replace(context, kOne, x, f)), HasSubstr("Operations.replace"));
  EXPECT_THAT(FAILURE_OF(replace(context, x, f, f)), HasSubstr("Operations.replace"));
}

TEST_F(Robdd, SatisfyingPaths) {
  using Paths = std::vector<SatPath<int>>;
  const Diagram either = run(v | w);
  // This counts paths, not assignments: three assignments satisfy v | w, but the path on which v
  // is true does not test w. Left stands for false and Right for true.
  EXPECT_EQ(satCount(context, either), 2);
  EXPECT_EQ(getSatList(context, either), (Paths{{Left(0), Right(1)}, {Right(0)}}));
  EXPECT_EQ(getSat(context, either), (SatPath<int>{Left(0), Right(1)}));
  // One has a single path that tests nothing, while Zero has no path at all.
  EXPECT_EQ(getSatList(context, kOne), Paths(1));
  EXPECT_EQ(getSat(context, kZero), std::nullopt);
  EXPECT_EQ(satCount(context, kZero), 0);
}

TEST_F(Robdd, CountsSaturate) {
  Diagram parity = kZero;
  for (int count = 1; count <= 70; ++count) {
    // Negative numbers put each new variable above the earlier ones. A parity of n variables has
    // 2^(n-1) paths to One, so at n = 64 the count 2^63 no longer fits and stays at the maximum.
    parity = run(singletonC(-count) ^ parity);
    EXPECT_EQ(satCount(context, parity), count < 64 ? int64_t{1} << (count - 1) : kMost);
  }
  EXPECT_EQ(parity.size(), kMost);
}

TEST_F(Robdd, SurvivesVeryDeepDiagrams) {
  constexpr int kDepth = 50'000;
  Diagram chain = kOne;
  // Built from the bottom up, since a node needs its finished child.
  for (int var = kDepth; var-- > 0;) chain = take(mkNode(std::move(context), kZero, var, chain));
  const Diagram longer = run(chain & singletonC(kDepth)), negation = run(notC(longer));
  // Each path to the negation's One ends at the first false variable, so there is one for each of
  // the kDepth + 1 variables.
  EXPECT_EQ(satCount(context, negation), kDepth + 1);
  EXPECT_EQ(getSat(context, longer)->size(), kDepth + 1);
  context = Context::mkContext();  // The diagrams are now freed from their roots.
}

// A zigzag chain: the nodes of even variables continue on their low side, the others on their high
// side. Freeing it from its root takes apart both shapes, and stops at a node held from outside.
TEST_F(Robdd, FreeingADiagramKeepsWhatOthersHold) {
  constexpr int kDepth = 50'000;
  Diagram chain = kOne, middle;
  for (int var = kDepth; var-- > 0;) {
    chain = take(var % 2 == 0 ? mkNode(std::move(context), chain, var, kOne)
                              : mkNode(std::move(context), kZero, var, chain));
    // middle holds the lower half, variables 25000 to 49999.
    if (var == kDepth / 2) middle = chain;
  }
  context = Context::mkContext();
  // With the context gone, this drops the last handle on the upper half, which is freed down to
  // middle.
  chain = kOne;
  int length = 0;
  for (Diagram d = middle; !d.is_leaf(); ++length) d = d.var() % 2 == 0 ? d.low() : d.high();
  EXPECT_EQ(length, kDepth / 2);
  // Each of the 25000 nodes adds itself and one leaf, and the end of the chain adds one more leaf.
  EXPECT_EQ(middle.size(), 2 * (kDepth / 2) + 1);
}

TEST_F(Robdd, FoldBySizeCombinesTheSmallestFirst) {
  const Diagram large = run(singletonC(2) & singletonC(3)), a = run(w), b = run(v);
  std::vector<Diagram> operands;
  const auto combine = [&](const Action& x, const Action& y) {
    // The contexts of these runs are dropped, so recording the operands does not change the
    // fixture's context.
    operands.insert(operands.end(), {x.run(context).first, y.run(context).first});
    return andC(x, y);
  };
  run(foldBySizeC(combine, std::vector{Action(large), w, v}));
  EXPECT_EQ(run(foldBySizeC(combine, std::vector{w})), a);
  // Sizes are 5, 3 and 3: w and v come first, in list order, and large joins last. The list with
  // one element added nothing, so combine was not called for it.
  EXPECT_EQ(operands, (std::vector{a, b, run(v & w), large}));
  EXPECT_EQ(FAILURE_OF(run(foldBySizeC(combine, std::vector<Action>()))), "List.empty");
}

}  // namespace
