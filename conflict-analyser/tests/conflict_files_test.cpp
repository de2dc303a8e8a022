/*
 * Checks how conflicts become the text of `.ltl` files in the two output syntaxes, from single
 * formulas through conjunctions and whole conflict texts to the numbered files on disk. A conflict
 * text starts with the conflict alone, then joins it with the full specification, then with the
 * specification less one goal at a time. Sorting and removal of duplicates work on the translated
 * texts, not on the formulas, and a plain reference version of the text confirms this on random
 * subsets.
 */
#include "program/conflict_files.h"

#include "helpers.h"
#include "tableau/set_aux.h"
#include "test_support/files.h"

namespace Main {
namespace {

using enum OutputSyntax;

TEST(OutputSyntax, Translations) {
  // A row with two texts leaves the third one empty, which means that both syntaxes give the same
  // text.
  const std::array<std::string, 3> rows[] = {
      {"p W q", "( G (p) | (p U q))"},
      {"!(p && True) || !!G False", "(~(p & True) | ~~G (False))"},
      {"X p W q W r", "( G (( G (X (p)) | (X (p) U q))) | (( G (X (p)) | (X (p) U q)) U r))"},
      {"G (r -> F s)", "G ((r -> F (s)))", "G ((r => F (s)))"},
      {"(a == b) != c", "~((a <-> b) <-> c)", "~((a <=> b) <=> c)"},
      {"true && false", "(Qtrue & Qfalse)", "(true & false)"},
      {"x'y'' && truer", "(QxPyPP & truer)", "(x'y'' & truer)"}};
  for (const auto& [text, for_kelvo, for_pltl] : rows) {
    EXPECT_EQ(translate_to_kelvo(parse(text)), for_kelvo);
    EXPECT_EQ(translate_to_pltl(parse(text)), for_pltl.empty() ? for_kelvo : for_pltl);
  }
}

TEST(ConflictFiles, ConjunctsAreDistinctTextsInOrder) {
  EXPECT_EQ(conjunction_text({}, kelvo), "True");
  // Six formulas give five conjuncts, because `a != b` and `!(a == b)` have the same translation.
  // The order is that of the characters: "(" before "G" before "p" before "~".
  EXPECT_EQ(conjunction_text(set_of("!r; p; G q; p || q; a != b; !(a == b)"), pltl),
            "(p | q) & G (q) & p & ~(a <=> b) & ~r");
}

TEST(ConflictFiles, Lines) {
  EXPECT_EQ(conflict_text(kelvo, set_of("p"), set_of("G q; F r"), parse("F !p")),
            "F (~p)\nF (r) & F (~p) & G (q) & p\nF (r) & F (~p) & p\nF (~p) & G (q) & p\n");
  EXPECT_EQ(conflict_text(kelvo, set_of("p"), {}, parse("c")), "c\nc & p\n");
  // A goal that is also a domain property, and a conflict that is also a goal.
  EXPECT_EQ(conflict_text(kelvo, set_of("p"), set_of("p; c"), parse("c")), "c\nc & p\nc\nc & p\n");
}

// The plain reference for a conflict text. `map` collects the goal lines in a set, so they come
// out ascending and equal lines appear once.
std::string literal_text(const FormulaSet& domain, const FormulaSet& goals, Formula conflict) {
  const FormulaSet specification = domain.unite(goals);
  const auto line = [&](const FormulaSet& formulas) {
    return conjunction_text(SetAux::insert(formulas, conflict), pltl);
  };
  return join_lines(std::vector{line({}), line(specification)}) +
         join_lines(goals.map([&](Formula g) { return line(SetAux::remove(specification, g)); }));
}

TEST(ConflictFiles, TextsAreDistinctAndAscending) {
  // Texts that are equal, or prefixes of one another.
  const FormulaSet pool = set_of("a; a'; a1; ab; !a; !a1; a != b; !(a == b); F a; a && b; True");
  Generator random(1);
  const auto some = [&] { return pool.filter([&](Formula) { return random.below(2) == 0; }); };
  for (int i = 0; i < 100; ++i) {
    const FormulaSet domain = some(), goals = some(), conflicts = some();
    // This is a set of texts, so conflicts that translate alike count once here, and
    // `texts.size()` has to agree.
    const auto expected = conflicts.map([&](Formula c) { return literal_text(domain, goals, c); });
    const ConflictTexts texts(pltl, domain, goals, conflicts);
    ASSERT_EQ(texts.size(), expected.size());
    for (size_t k = 0; k < texts.size(); ++k) {
      ASSERT_EQ(TextWriter::to_string([&](TextWriter& out) { texts.write(k, out); }), expected[k]);
    }
  }
}

TEST(ConflictFiles, NumbersCountDown) {
  const test_support::TempDir directory;
  const ConflictTexts texts(kelvo, {}, {}, set_of("a; b; c; d; e; f; g; h; i; j; k; l"));
  EXPECT_EQ(output_of([&] { write_conflict_files(directory / "C", texts); }).out,
            "All the conflicts have been written.\n");
  std::string contents;
  for (int n = 12; n >= 1; --n) {
    // The first character is the conflict itself, since the first line holds it alone. Number 12
    // has the first text, "a", and number 1 the last, "l".
    contents += test_support::read_file(directory / ("C" + std::to_string(n) + ".ltl"))[0];
  }
  EXPECT_EQ(contents, "abcdefghijkl");

  // A failure leaves the files before it, and no report.
  std::filesystem::create_directory(directory / "D11.ltl");
  // The directory takes the name of the second file to be written. D12 is finished by then, and
  // D10 would have been next.
  EXPECT_THAT(FAILURE_OF(write_conflict_files(directory / "D", texts)),
              HasSubstr("D11.ltl: cannot write: Is a directory"));
  EXPECT_TRUE(exists(directory / "D12.ltl") && !exists(directory / "D10.ltl"));
}

}  // namespace
}  // namespace Main
