/*
 * Checks a relation kept as sorted pairs and the functions that restrict, compose and close it.
 * Expected values are mostly built by `of` from literal pairs, so the tests rest on equality and
 * on fromList, which the first one checks through the text of toList. Changes return a new
 * relation, and chained calls work on these results while the start stays as it was.
 */
#include "helpers.h"
#include "tableau/relation_algebra.h"

namespace {

using namespace RelationAlgebra;
using R = Relation<int>;
using Ints = Set<int>;

R of(std::vector<R::Pair> pairs) { return R::fromList(std::move(pairs)); }

TEST(Relation, Queries) {
  // Unsorted input with (1,2) twice comes back sorted and without the duplicate, hence size 3.
  const R r = of({{2, 1}, {1, 3}, {1, 2}, {1, 2}});
  EXPECT_EQ(show_list(r.toList()), "[(1,2),(1,3),(2,1)]");
  EXPECT_EQ(r.size(), 3);
  EXPECT_EQ(r.lookupDom(1), (Ints{2, 3}));
  EXPECT_EQ(r.lookupRan(2), Ints{1});
  EXPECT_EQ(r.lookupDom(3), std::nullopt);
  EXPECT_TRUE(r.member(1, 3) && r.notMember(3, 1) && r.notMember(2, 3) && r.notMember(1, 9));
  EXPECT_TRUE(r.memberRan(3) && !r.memberDom(3));
  EXPECT_EQ(r.dom(), (Ints{1, 2}));
  EXPECT_EQ(r.ran(), (Ints{1, 2, 3}));
  EXPECT_TRUE(of({}).null());
}

TEST(Relation, ChangesLeaveTheOriginalAlone) {
  const R r = of({{1, 2}, {1, 3}});
  EXPECT_EQ(r.remove(1, 2), R::singleton(1, 3));
  // A source has to vanish with its last pair; an entry 1 with an empty target set would differ
  // from empty().
  EXPECT_EQ(r.remove(1, 2).remove(1, 3), R::empty());
  EXPECT_EQ(r.remove(2, 1).remove(7, 8), r);
  EXPECT_EQ(r.insert(0, 0).insert(1, 2), of({{0, 0}, {1, 2}, {1, 3}}));
  EXPECT_EQ(R::unions({R::singleton(1, 3), r, R::singleton(1, 2)}), r + r);
  EXPECT_EQ(R::unions({}), R::empty());
  EXPECT_EQ(r.map([](int) { return 'z'; }), Relation<char>::singleton('z', 'z'));
  EXPECT_EQ(r.size(), 2);
}

TEST(Relation, IgnoresElementsThatAreInNoPair) {
  IndexLists pairs;
  pairs.end_list();
  // The first list belongs to source 1 and is empty. Source 2 gets positions 2 and 0 of the target
  // set, which are 7 and 5, so 1 and 6 are in no pair.
  pairs.add(2);
  pairs.add(0);
  pairs.end_list();
  const R r({1, 2}, {5, 6, 7}, pairs);
  EXPECT_EQ(r, of({{2, 5}, {2, 7}}));
  EXPECT_EQ(r.lookupDom(1), std::nullopt);
  EXPECT_EQ(r.ran(), (Ints{5, 7}));
}

TEST(RelationDeathTest, StopsOnPositionListsThatDoNotFitItsSets) {
  const auto lists = [](const std::vector<std::vector<Index>>& positions) {
    IndexLists result;
    for (const auto& list : positions) {
      for (Index position : list) result.add(position);
      result.end_list();
    }
    return result;
  };
  // Position 1 lies past a target set of one element. The next cases have two sources for one
  // list, and a repeated position; positions out of order are accepted.
  EXPECT_DEATH(R({1}, {5}, lists({{1}})), "item < limit");
  EXPECT_DEATH(R({1, 2}, {5}, lists({{0}})), "sources_.size");
  EXPECT_DEATH(R({1}, {5, 6}, lists({{1, 1}})), "all_distinct");
  EXPECT_EQ(R({1}, {5, 6}, lists({{1, 0}})), of({{1, 5}, {1, 6}}));
}

TEST(Relation, OrdersByItsDomainMap) {
  // The first differing entry decides, not the number of pairs: {1: {2}, 3: {4}} precedes {1: {2,
  // 3}} because {2} is less than {2, 3}.
  const std::vector<R> ascending = {R::empty(),           of({{1, 2}}), of({{1, 2}, {3, 4}}),
                                    of({{1, 2}, {1, 3}}), of({{1, 3}}), of({{2, 1}})};
  for (size_t i = 1; i < ascending.size(); ++i) EXPECT_LT(ascending[i - 1], ascending[i]);
}

TEST(Relation, TextForm) {
  EXPECT_EQ(show(R::empty(), kOperandPrecedence),
            "(Relation {domain = fromList [], range = fromList []})");
  EXPECT_EQ(show(R::singleton(1, 2)),
            "Relation {domain = fromList [(1,fromList [2])], range = fromList [(2,fromList [1])]}");
}

TEST(RelationAlgebra, RestrictionAndComposition) {
  const R cycle = of({{1, 2}, {2, 3}, {3, 1}});
  EXPECT_EQ(restrict_sources({1, 3, 9}, cycle), of({{1, 2}, {3, 1}}));
  EXPECT_EQ(restrict_targets(cycle, {1}), of({{3, 1}}));
  EXPECT_EQ(sources_reaching({1, 2, 3}, {5, 9}, of({{1, 5}, {2, 6}})), Ints{1});
  EXPECT_EQ(targets_reached({1}, {5, 6, 7}, of({{1, 5}, {1, 8}, {2, 6}})), Ints{5});
  // 5 is reached through both 2 and 3 but gives one pair.
  EXPECT_EQ(compose(of({{1, 2}, {1, 3}}), of({{2, 5}, {3, 5}})), of({{1, 5}}));
  EXPECT_EQ(compose(of({{1, 2}}), of({{3, 4}})), R::empty());
}

TEST(RelationAlgebra, Closure) {
  EXPECT_EQ(closure(R::empty()), R::empty());
  // Targets are related to themselves too, so (1,2) also yields (2,2).
  EXPECT_EQ(closure(of({{1, 2}})), of({{1, 1}, {1, 2}, {2, 2}}));
  EXPECT_EQ(closure(of({{1, 2}, {2, 1}})), of({{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
  EXPECT_EQ(show_list(closure(of({{1, 2}, {2, 3}, {3, 4}})).toList()),
            "[(1,1),(1,2),(1,3),(1,4),(2,2),(2,3),(2,4),(3,3),(3,4),(4,4)]");
}

}  // namespace
