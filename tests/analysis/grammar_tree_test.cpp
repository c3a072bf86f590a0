// The tree of rule lines: its shape and the position of every node, the
// rules that lines make together, and the spelling of names and tokens.
#include <gtest/gtest.h>

#include "analysis/tree_building.h"
#include "tests/analysis/analysis_test_support.h"
#include "tests/support/tree_text.h"

namespace gramvik::test {
namespace {

using analysis::GrammarTree;

GrammarTree treeOf(const std::vector<std::string>& grammar, unsigned threads = 1, std::size_t chunkBytes = 1 << 18) {
  ThreadPool pool(threads);
  return analysis::buildGrammarTree(joined(grammar), Encoding::Utf8, LineEnds::AsGiven, pool, chunkBytes);
}

// `rules` holds each rule as renderedRules() writes it: name and line, then nested nodes with line
// and column, where E is an expression, A an alternative, O an option, R a repetition, N a name
// and T a token.
struct TreeCase {
  std::string name;
  std::vector<std::string> grammar;
  std::vector<std::string> rules;
  friend void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }
};

class RuleTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(RuleTree, HasItsShapeAndPositions) {
  const std::vector<std::string> whole = renderedRules(treeOf(GetParam().grammar));
  EXPECT_EQ(whole, GetParam().rules);
  // Compared with the first result, not with the case's rules, so that a failure here means only
  // that cutting into chunks changed the tree.
  EXPECT_EQ(renderedRules(treeOf(GetParam().grammar, 3, 8)), whole) << "in chunks of 8 bytes on 3 threads";
}

// An empty alternative has no symbol to take its position from, so it takes that of the equals
// sign, bar or bracket before it: in `A = [ ] { "x" | } .` that is 5 for the option's content and
// 15, the bar, for the last alternative.
const TreeCase Trees[] = {
    {"EmptyRightPartAtTheEquals", {"A = ."}, {"A@1: E@1:3(A@1:3)"}},
    {"EmptyFirstAlternativeAtTheEquals", {R"(A = | "x" .)"}, {"A@1: E@1:3(A@1:3 A@1:7(Tx@1:7))"}},
    {"EmptyAlternativeAtTheBarBeforeIt", {R"(A = "x" | | "y" .)"}, {"A@1: E@1:5(A@1:5(Tx@1:5) A@1:9 A@1:13(Ty@1:13))"}},
    {"EmptyGroupsAtTheirBrackets",
     {R"(A = [ ] { "x" | } .)"},
     {"A@1: E@1:5(A@1:5(O@1:5(E@1:5(A@1:5)) R@1:9(E@1:11(A@1:11(Tx@1:11) A@1:15))))"}},
    {"GroupOpenAtTheFullStopClosesThere", {R"(A = { "}" .)"}, {"A@1: E@1:5(A@1:5(R@1:5(E@1:7(A@1:7(T}@1:7)))))"}},
    {"NoBlanksNeeded", {R"(A=B"x"C.)"}, {"A@1: E@1:3(A@1:3(NB@1:3 Tx@1:4 NC@1:7))"}},
    {"EmptyTerminal", {R"(A = "" .)"}, {"A@1: E@1:5(A@1:5(\"\"@1:5))"}},
    {"ColumnsCountCharacters", {R"(Имя = "ё" Имя .)"}, {"Имя@1: E@1:7(A@1:7(Tё@1:7 NИмя@1:11))"}},
    {"RuleOnSeveralLinesTakesTheirAlternativesInOrder",
     {R"(S = "a" | .)", "T = s .", R"(s = "b" .)"},
     {"S@1: E@1:5(A@1:5(Ta@1:5) A@1:9 A@3:5(Tb@3:5))", "T@2: E@2:5(A@2:5(NS@2:5))"}},
    {"NameSpelledAsOnItsFirstDefinition",
     {"S = term .", R"(TERM = "t" .)", R"(Term = "u" .)"},
     {"S@1: E@1:5(A@1:5(NTERM@1:5))", "TERM@2: E@2:8(A@2:8(Tt@2:8) A@3:8(Tu@3:8))"}},
    {"TokenSpelledAsFirstWritten",
     {R"(A = "If" "IF" B .)", R"(B = "if" .)"},
     {"A@1: E@1:5(A@1:5(TIf@1:5 TIf@1:10 NB@1:15))", "B@2: E@2:5(A@2:5(TIf@2:5))"}},
    {"SkippedLinesAreCounted", {"", ".", "A = B ."}, {"A@3: E@3:5(A@3:5(NB@3:5))"}},
};

INSTANTIATE_TEST_SUITE_P(Lines, RuleTree, ::testing::ValuesIn(Trees), caseName<TreeCase>);

TEST(GrammarTree, KeepsEachLinesOwnTreeAndFirstOccurrences) {
  const GrammarTree tree = treeOf({R"(S = "a" | B .)", "b = S .", R"(s = "c" .)"});
  ASSERT_EQ(tree.lines.size(), 3u);
  std::string third;
  renderNode(tree, tree.lines[2].expression, third);
  EXPECT_EQ(third, "E@3:5(A@3:5(Tc@3:5))");
  EXPECT_EQ(tree.lines[2].equalsColumn, 3u);
  ASSERT_EQ(tree.names.size(), 2u);
  EXPECT_EQ(tree.names[1].text, "b");
  EXPECT_EQ(tree.names[1].firstOccurrence, (At{1, 11}));
  // The lookup ignores case: B finds the rule defined as b. C is written only as a token, so it
  // has no rule.
  EXPECT_EQ(tree.findRule("B"), 1u);
  EXPECT_EQ(tree.findRule("C"), analysis::None);
}

}  // namespace
}  // namespace gramvik::test
