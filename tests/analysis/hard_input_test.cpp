// Grammars at the limits of what the check accepts: a million nested
// groups in one line, and chains and cycles of a hundred thousand rules.
// Nothing in the analysis recurses, so none of them runs out of stack.
#include <gtest/gtest.h>

#include "tests/analysis/analysis_test_support.h"

namespace gramvik::test {
namespace {

constexpr std::size_t Depth = 1'000'000;

template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string text;
  (text += ... += parts);
  return text;
}

std::string ruleName(int i) { return cat("R", std::to_string(i)); }

TEST(HardInput, AMillionNestedOptionsEachWithAnEmptyBody) {
  const std::string line = cat("A = ", std::string(Depth, '['), std::string(Depth, ']'), " .");
  const analysis::AnalysisResult result = analyseLines({line});
  ASSERT_TRUE(result.analysed());
  ASSERT_EQ(result.findings.size(), Depth + 1);
  EXPECT_EQ(result.findings.front().position, (At{1, 5}));
  EXPECT_EQ(result.findings[Depth - 1].position, (At{1, 4 + Depth}));
  EXPECT_EQ(analysis::findingText(result.findings.back(), result),
            "Грамматика не удовлетворяет условиям LL(1): конфликтов: 1000000.");
}

TEST(HardInput, AMillionNestedRepetitionsAroundATerminal) {
  const std::string line = cat("A = ", std::string(Depth, '{'), "\"x\"", std::string(Depth, '}'), " .");
  const ShownAnalysis a = shownAnalysis(analyseLines({line}));
  EXPECT_EQ(a.rules, std::vector<ShownRule>{rule("A", 1, "rpn", {"x"}, {"⊣"})});
  // Every body but the innermost is itself a repetition; the innermost's x
  // can follow it, as the repetitions around it come again.
  ASSERT_EQ(a.findings.size(), Depth);
  EXPECT_EQ(a.findings.back(), finding("ll1-repetition", {1, 4 + Depth}, {"x"}));
}

// R0 = R1 "x" . R1 = R2 "x" . ... and the last back to R0: one cycle of
// left corners through every rule, and FIRST and FOLLOW along the chain.
TEST(HardInput, ACycleOfAHundredThousandRules) {
  constexpr int Rules = 100'000;
  std::vector<std::string> grammar;
  for (int i = 0; i < Rules; ++i)
    grammar.push_back(cat(ruleName(i), " = ", ruleName((i + 1) % Rules), " \"x\" | \"y\" ."));
  const analysis::AnalysisResult result = analyseLines(grammar, std::nullopt, 4);
  ASSERT_EQ(result.findings.size(), 2u);
  EXPECT_EQ(result.findings[0].code, analysis::FindingCode::LeftRecursion);
  EXPECT_EQ(result.findings[0].related.size(), std::size_t{Rules});
  const ShownAnalysis a = shownAnalysis(result);
  EXPECT_EQ(a.rules.front(), rule("R0", 1, "rp", {"y"}, {"x", "⊣"}));
  EXPECT_EQ(a.rules.back(), rule("R99999", Rules, "rp", {"y"}, {"x"}));
}

// R0 = [ "t0" ] R1 . R1 = [ "t1" ] R2 . ...: every rule is nullable and
// FIRST of the first holds every token.
TEST(HardInput, AChainOfNullableRules) {
  constexpr int Rules = 2'000;
  std::vector<std::string> grammar;
  for (int i = 0; i < Rules; ++i)
    grammar.push_back(cat(ruleName(i), " = [ \"t", std::to_string(i), "\" ] ",
                          i + 1 < Rules ? ruleName(i + 1) : std::string("\"\""), " ."));
  const ShownAnalysis a = shownAnalysis(analyseLines(grammar, std::nullopt, 4));
  ASSERT_EQ(a.rules.size(), std::size_t{Rules});
  EXPECT_EQ(a.rules.front().first.size(), std::size_t{Rules});
  EXPECT_EQ(a.rules.back().first, std::vector<std::string>{"t1999"});
  EXPECT_EQ(a.rules.back().follow, std::vector<std::string>{std::string(End)});
  EXPECT_EQ(a.verdict, "Грамматика удовлетворяет условиям LL(1).");
}

// S = "id" "0" | "id" "1" | ...: each alternative after the first shares
// "id" with the first, one finding each rather than one for each pair.
TEST(HardInput, ThreeThousandAlternativesThatAllBeginAlike) {
  constexpr int Alternatives = 3'000;
  std::string line = "S =";
  for (int i = 0; i < Alternatives; ++i) line += cat(i == 0 ? " " : " | ", "\"id\" \"", std::to_string(i), "\"");
  line += " .";
  const analysis::AnalysisResult result = analyseLines({line});
  ASSERT_EQ(result.findings.size(), std::size_t{Alternatives});
  for (std::size_t i = 0; i + 1 < result.findings.size(); ++i) {
    const analysis::Finding& f = result.findings[i];
    ASSERT_EQ(f.code, analysis::FindingCode::Ll1Alternatives);
    ASSERT_EQ(f.related, std::vector<At>{(At{1, 5})});
    ASSERT_EQ(f.tokens.size(), 1u);
  }
  EXPECT_EQ(analysis::findingText(result.findings.back(), result),
            "Грамматика не удовлетворяет условиям LL(1): конфликтов: 2999.");
}

}  // namespace
}  // namespace gramvik::test
