/*
 * Checks the reading of formulas stage by stage: text to tokens, tokens to formulas, and a
 * sectioned text to a domain set and a goal set. The lexer and parser are tested twice, through
 * their public results and through their tables, so a changed state number fails here even if
 * results stay the same. Most cases are rows of input and expected text, with failures compared as
 * text too. The later stages build on the earlier ones, so a lexer fault also shows up in the
 * parser and section tests.
 */
#include <sstream>

#include "helpers.h"
#include "reader/dom_goals_parser.h"
#include "reader/lexer.h"
#include "reader/parse_table.h"
#include "reader/parser.h"
#include "reader/utf8.h"

namespace {

// The result of `read`, or else its failure message.
std::string outcome(const std::function<std::string()>& read) {
  std::string result;
  const std::string failure = failure_of([&] { result = read(); });
  // An empty string stands for failure, since the assignment is skipped when `read` fails. `read`
  // must therefore return non-empty text on success; the callers do, because an empty list prints
  // as "[]".
  return result.empty() ? failure : result;
}

// The longest match wins, and a keyword cut short falls back to the last token that was complete:
// "Fals" gives F and then the variable "als". Variables start with a lowercase letter and hold no
// uppercase ones, so "aUb" splits into three tokens without spaces. A comment ends only at a line
// feed, which is why "a--b\rc" loses its c, and "-->p" is all comment rather than an arrow.
TEST(Lexer, Tokens) {
  for (const auto& row : TextPairs{
           {"False True ! && || -> == != X F G U W ( ) ;",
            "[TokenFalse,TokenTrue,TokenNot,TokenAnd,TokenOr,TokenImplies,TokenIff,TokenXor,"
            "TokenNext,TokenFuture,TokenGlobally,TokenUntil,TokenWUntil,TokenLParen,TokenRParen,"
            "TokenSemi]"},
           {"", "[]"},
           {" \t\n\v\f\r", "[]"},
           {"-->p", "[]"},
           {"Fab", R"([TokenFuture,TokenVar "ab"])"},
           {"Fals", R"([TokenFuture,TokenVar "als"])"},
           {"Falsey", R"([TokenFalse,TokenVar "y"])"},
           {"Truex", R"([TokenTrue,TokenVar "x"])"},
           {"xFalse", R"([TokenVar "x",TokenFalse])"},
           {"p1_' true", R"([TokenVar "p1_'",TokenVar "true"])"},
           {"!!p", R"([TokenNot,TokenNot,TokenVar "p"])"},
           {"aUb", R"([TokenVar "a",TokenUntil,TokenVar "b"])"},
           {"XFpX", R"([TokenNext,TokenFuture,TokenVar "p",TokenNext])"},
           {"p;q", R"([TokenVar "p",TokenSemi,TokenVar "q"])"},
           {"a--b\rc", R"([TokenVar "a"])"},
           {"-- é\nq", R"([TokenVar "q"])"}}) {
    EXPECT_EQ(outcome([&] { return show_list(Lexer::scanTokens(row.first)); }), row.second);
  }
  // One bad character fails the whole scan, even after good tokens: "===" reads "==" and then
  // meets a lone "=", and no partial list comes back.
  for (const char* text : {"Tr", "TRUE", "1p", "_p", "! =", "a - > b", "===", "!==p", "&&&", "|",
                           "é", "aéb", "pQ", "\u00A0"}) {
    EXPECT_EQ(FAILURE_OF(Lexer::scanTokens(text)), "lexical error") << text;
  }
}

TEST(Lexer, ACommentHoldsAnyCharacterButALineFeed) {
  // The values sit at the edges where the UTF-8 length or the range of lead and second bytes
  // changes. For example 0xFFF is E0 BF BF and 0x1000 is E1 80 80, so a wrong byte range in the
  // tables would break one side of an edge.
  for (char32_t c : {0x0, 0x7F, 0x80, 0x7FF, 0x800, 0xFFF, 0x1000, 0xD7FF, 0xFFFF, 0x10000, 0x3FFFF,
                     0x40000, 0x100000, 0x10FFFF}) {
    const std::string text = "--" + Lexer::utf8Encode(c) + "p";
    EXPECT_TRUE(Lexer::is_utf8(text));
    const auto [kind, match] = Lexer::lexScanUser(text, Lexer::kLexStart);
    EXPECT_EQ(kind, Lexer::LexReturn::LexSkip);
    // The length counts characters, not bytes: two dashes, the character and p make 4, though
    // 0x10FFFF makes the text 7 bytes long.
    EXPECT_EQ(match.length, 4);
  }
}

// The states share one packed array, in which `lex_check` is -1 for a free slot. A pair of state
// and byte without a slot of its own takes the state's default.
TEST(Lexer, TablesHaveOneSlotPerEntry) {
  int used = 0, dead_ends = 0;
  for (int slot = 0; slot < Lexer::kLexSlots; ++slot) {
    used += Lexer::kLexTables.lex_check[slot] != -1;
    dead_ends += Lexer::kLexTables.lex_next[slot] == -1;
  }
  EXPECT_EQ(used, 858);
  EXPECT_EQ(dead_ends, 446);
  // No state picks up an entry of another.
  int found = 0;
  for (int state = 0; state < Lexer::kLexStates; ++state) {
    for (int byte = 0; byte < 256; ++byte) {
      // Counts the pairs that leave their default. If a state wrongly read a slot belonging to
      // another, this count would normally exceed the number of filled slots.
      found += Lexer::lex_transition(state, byte) != Lexer::kLexTables.lex_default[state];
    }
  }
  EXPECT_EQ(found, used);
}

// Each row lists the state after every byte, starting from state 0, with -1 for no move. A
// multi-byte character in a comment leaves state 21 and returns to it with its last byte: C2 goes
// to 17 and A0 back to 21. F4 90 stops because it would pass 0x10FFFF.
TEST(Lexer, Walks) {
  for (const auto& [text, states] : TextPairs{{"->", "[1,26]"},
                                              {"Fals", "[31,10,6,2]"},
                                              {"False;", "[31,10,6,2,22,-1]"},
                                              {"\x07", "[-1]"},
                                              {"--\n", "[1,21,-1]"},
                                              {"--\xC2\xA0\xC2\x41", "[1,21,17,21,17,-1]"},
                                              {"--\xF4\x8F\xBF\xBF", "[1,21,12,14,18,21]"},
                                              {"--\xF4\x8E", "[1,21,12,13]"},
                                              {"--\xF4\x90", "[1,21,12,-1]"}}) {
    std::vector<int> walk;
    // The last state is fed back in, so a row's text must end at the byte that yields -1;
    // otherwise -1 would be passed as a state.
    for (char byte : text)
      walk.push_back(Lexer::lex_transition(walk.empty() ? 0 : walk.back(), byte));
    EXPECT_EQ(show_list(walk), states);
  }
  // The scan runs on through "Fal" in hope of "False" and stops before x, but the last complete
  // token is F. So the text left after the match, "alx", is longer than the text left at the stop.
  const auto [last, stop] = Lexer::lex_scan_tkn(0, "Falx", Lexer::kLexStart, {});
  EXPECT_EQ(last.after, "alx");
  EXPECT_EQ(stop, "x");
}

// The encoded characters take two, three and four bytes. The rejected strings cover a stray
// continuation byte, sequences cut short or broken, overlong forms, a surrogate (ED A0 80), a
// value above 0x10FFFF, and lead bytes that UTF-8 does not have.
TEST(Utf8, EncodesAndRejects) {
  EXPECT_EQ(Lexer::utf8Encode(U'é') + Lexer::utf8Encode(U'€') + Lexer::utf8Encode(U'😀'), "é€😀");
  for (const char* bytes : {"\x80", "a\xC3", "\xC3(", "\xC0\xAF", "\xE0\x80\x80", "\xED\xA0\x80",
                            "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xFF"}) {
    EXPECT_FALSE(Lexer::is_utf8(bytes)) << testing::PrintToString(bytes);
  }
}

// Prints one table entry: "s" with the state to enter, "r" with the rule to reduce by, a bare
// number for a goto, "acc" for accept and "." for none.
std::string cell(int state, int symbol) {
  const auto [kind, argument] = Parser::action(state, static_cast<Parser::Symbol>(symbol));
  const std::string number = std::to_string(argument);
  // Symbols up to `kExpr` are the grammar's own, and only a goto makes sense for them, so this
  // test relies on their being numbered before the tokens.
  if (symbol <= Parser::kExpr) return kind == Parser::LrAction::Goto ? number : ".";
  if (kind == Parser::LrAction::Shift) return "s" + number;
  if (kind == Parser::LrAction::Reduce) return "r" + number;
  return kind == Parser::LrAction::Accept ? "acc" : ".";
}

TEST(Parser, TableCellByCell) {
  // True False ! && || -> == != X F G U W ( ) ; identifier end Spec Expr
  const std::string rows[Parser::kParseStates] = {
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . 11 12",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 2",
      ". . . s13 s14 s15 s16 s17 . . . s18 s19 . . s26 . . . .",
      "r17 r17 r17 r17 r17 r17 r17 r17 r17 r17 r17 r17 r17 r17 r17 r17 r17 r17 . .",
      "r18 r18 r18 r18 r18 r18 r18 r18 r18 r18 r18 r18 r18 r18 r18 r18 r18 r18 . .",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 25",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 24",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 23",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 22",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 21",
      "r16 r16 r16 r16 r16 r16 r16 r16 r16 r16 r16 r16 r16 r16 r16 r16 r16 r16 . .",
      ". . . . . . . . . . . . . . . . . acc . .",
      "r3 r3 r3 s13 s14 s15 s16 s17 r3 r3 r3 s18 s19 r3 r3 s20 r3 r3 . .",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 35",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 34",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 33",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 32",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 31",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 30",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . . 29",
      "s3 s4 s5 r2 r2 r2 r2 r2 s6 s7 s8 r2 r2 s9 r2 r2 s10 r2 27 12",
      ". . . s13 s14 s15 s16 s17 . . . s18 s19 . s28 . . . . .",
      "r14 r14 r14 r14 r14 r14 r14 r14 r14 r14 r14 r14 r14 r14 r14 r14 r14 r14 . .",
      "r15 r15 r15 r15 r15 r15 r15 r15 r15 r15 r15 r15 r15 r15 r15 r15 r15 r15 . .",
      "r13 r13 r13 r13 r13 r13 r13 r13 r13 r13 r13 r13 r13 r13 r13 r13 r13 r13 . .",
      "r9 r9 r9 r9 r9 r9 r9 r9 r9 r9 r9 r9 r9 r9 r9 r9 r9 r9 . .",
      "s3 s4 s5 . . . . . s6 s7 s8 . . s9 . . s10 . 27 12",
      "r1 r1 r1 r1 r1 r1 r1 r1 r1 r1 r1 r1 r1 r1 r1 r1 r1 r1 . .",
      "r10 r10 r10 r10 r10 r10 r10 r10 r10 r10 r10 r10 r10 r10 r10 r10 r10 r10 . .",
      "r12 r12 r12 s13 s14 s15 s16 s17 r12 r12 r12 r12 r12 r12 r12 r12 r12 r12 . .",
      "r11 r11 r11 s13 s14 s15 s16 s17 r11 r11 r11 r11 r11 r11 r11 r11 r11 r11 . .",
      "r8 r8 r8 s13 s14 r8 r8 r8 r8 r8 r8 r8 r8 r8 r8 r8 r8 r8 . .",
      "r7 r7 r7 s13 s14 r7 r7 r7 r7 r7 r7 r7 r7 r7 r7 r7 r7 r7 . .",
      "r6 r6 r6 s13 s14 r6 r6 r6 r6 r6 r6 r6 r6 r6 r6 r6 r6 r6 . .",
      "r5 r5 r5 r5 r5 r5 r5 r5 r5 r5 r5 r5 r5 r5 r5 r5 r5 r5 . .",
      "r4 r4 r4 r4 r4 r4 r4 r4 r4 r4 r4 r4 r4 r4 r4 r4 r4 r4 . .",
  };
  // The row index is the state number, so the rows must stay in order. Precedence can be read from
  // them: after `a || b`, state 34 reduces even on &&, while after `a -> b`, state 33 shifts &&
  // and || and reduces on the rest.
  for (int state = 0; state < Parser::kParseStates; ++state) {
    std::string row;
    for (int symbol = Parser::kTrue; symbol <= Parser::kEndOfInput; ++symbol) {
      row += cell(state, symbol) + " ";
    }
    EXPECT_EQ(row + cell(state, Parser::kSpec) + " " + cell(state, Parser::kExpr), rows[state]);
  }
}

// From tightest to loosest: the unary operators; && with ||; ->, == and !=; then U with W.
// Operators of one level group to the left. An error lists the tokens not yet consumed, starting
// with the offending one, so input that ends too early gives an empty list. In "p q; r & s" the
// lexical error wins over the earlier parse error at q.
TEST(Parser, GroupingListsAndErrors) {
  for (const auto& row :
       TextPairs{{"a || b && c", "[((a || b) && c)]"},
                 {"a && b || c", "[((a && b) || c)]"},
                 {"a -> b -> c", "[((a -> b) -> c)]"},
                 {"a -> b == c != d", "[(((a -> b) == c) != d)]"},
                 {"a W b U c U d", "[(((a W b) U c) U d)]"},
                 {"a || b -> c && d U e", "[(((a || b) -> (c && d)) U e)]"},
                 {"a U b -> c W d", "[((a U (b -> c)) W d)]"},
                 {"a U (b U ((c)))", "[(a U (b U c))]"},
                 {"! a && X b U G F c", "[((!a && X (b)) U G (F (c)))]"},
                 {"b; a; a", "[b,a,a]"},
                 {"True; False;", "[True,False]"},
                 {" ", "Parse error[]"},
                 {"p ; ( q", "Parse error[]"},
                 {"p U", "Parse error[]"},
                 {"X", "Parse error[]"},
                 {"p)", "Parse error[TokenRParen]"},
                 {"True False", "Parse error[TokenFalse]"},
                 {"; p", R"(Parse error[TokenSemi,TokenVar "p"])"},
                 {"p && && True", "Parse error[TokenAnd,TokenTrue]"},
                 {"p ; ; True", "Parse error[TokenSemi,TokenTrue]"},
                 {"(p ; True)", "Parse error[TokenSemi,TokenTrue,TokenRParen]"},
                 {"p q ; r", R"(Parse error[TokenVar "q",TokenSemi,TokenVar "r"])"},
                 {"p q; r & s", "lexical error"}}) {
    EXPECT_EQ(outcome([&] { return show_list(Parser::parseSpecification(row.first)); }),
              row.second);
  }
}

TEST(Parser, ReadsBackPrintedForms) {
  Generator random(4);
  for (int i = 0; i < 500; ++i) {
    const Formula formula = random.temporal(6);
    // The printed form must parse to a list of exactly this one formula, so printing has to keep
    // the grouping. ASSERT ends the test at the first mismatch.
    ASSERT_EQ(Parser::parseSpecification(show(formula)), std::vector{formula});
  }
}

// A header is a line starting with "dom" or "goal" in any case; the rest of that line and anything
// before the first header are ignored. Within a section only the other kind of header counts, so
// "domain_ok;" under DOM is a formula but "goal_done;" there opens the goals. Lines are joined
// without their line feeds, so "p" and "q" become "pq", and a trailing comment swallows the lines
// after it. An empty section gives an empty set, but one holding just a carriage return or an
// indented comment is a parse error.
TEST(DomGoalsParser, Sections) {
  for (const auto& row : TextPairs{{"", "[][]"},
                                   {"no header #\n DOM\n#\ndo", "[][]"},
                                   {"junk #\nDOMAIN x;\nb; a; b;\nGoals:\nc; a", "[a,b][a,c]"},
                                   {"gOaL\nc;\ndom\na;\n", "[a][c]"},
                                   {"DOM\na", "[a][]"},
                                   {"GOAL\na", "[][a]"},
                                   {"DOM\n\n\nGOAL", "[][]"},
                                   {"--DOM\nGOAL\n-- x\na &&\n---\nb", "[][(a && b)]"},
                                   {"DOM\np\nq; a -\n> b", "[(a -> b),pq][]"},
                                   {"DOM\r\np;\r\nGOAL\r\nq\r\n", "[p][q]"},
                                   {"DOM\r\np\r\nq", R"(Parse error[TokenVar "q"])"},
                                   {"DOM\r\n\r\nGOAL\r\nq", "Parse error[]"},
                                   {"DOM\n -- only a comment", "Parse error[]"},
                                   {"DOM\np; -- the rest\nq;\nGOAL\nr", "[p][r]"},
                                   {"DOM\ndomain_ok;\nGOAL\ngoal_done", "[domain_ok][goal_done]"},
                                   {"DOM\np;\ngoal_done;\nGOALS\nq", "lexical error"},
                                   {"GOAL\n#\nDOM\n)", "Parse error[TokenRParen]"}}) {
    const auto read = [&] {
      const auto [domain, goals] = DomGoalsParser::parseDOMandGOALS(row.first);
      // The domain set is printed first whatever the order of the sections. Both print sorted and
      // without duplicates, so "b; a; b;" gives [a,b].
      return show_list(domain) + show_list(goals);
    };
    EXPECT_EQ(outcome(read), row.second) << row.first;
  }
  // Only lines with "--" in the first column are dropped. Blank lines, carriage returns and
  // indented comments stay, and the last line gains a line feed.
  EXPECT_EQ(DomGoalsParser::remove_comments("a\r\n--b\n\n --c"), "a\r\n\n --c\n");
}

// Covers two kinds of depth: 200,000 formulas in a row, where the parser holds every formula and
// semicolon until the input ends, and 100,000 nested parentheses. Recursion per formula or
// parenthesis could exhaust the call stack here.
TEST(DomGoalsParser, ReadsLongAndDeepSections) {
  constexpr size_t kCount = 100'000;
  const auto [domain, goals] =
      DomGoalsParser::parseDOMandGOALS("DOM\n" + repeated("a; b;\n", kCount) + "GOAL\n" +
                                       repeated("(", kCount) + "c" + repeated(")", kCount));
  // The repeats collapse to two formulas because the result is a set.
  EXPECT_EQ(domain, set_of("a; b"));
  EXPECT_EQ(goals, set_of("c"));
}

}  // namespace
