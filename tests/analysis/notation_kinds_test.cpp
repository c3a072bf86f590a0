// The kinds of node that only the other notations bring, through the whole
// analysis: groups, one-or-more, character classes, exceptions, special
// sequences and constraints. The trees are made by hand, every node at the
// column of its place in its rule's pre-order (the rule's name at column
// 1), and each is analysed on one thread and on eight.
#include <gtest/gtest.h>

#include "tests/analysis/analysis_test_support.h"
#include "tests/support/tree_maker.h"

namespace gramvik::test {
namespace {

using analysis::CharacterRange;

// The undefined names of a made tree, as a check would tell them.
CheckResult checkOf(const analysis::GrammarTree& tree) {
  CheckResult check;
  for (const analysis::Name& name : tree.names)
    if (name.rule == analysis::None)
      check.undefinedNames.push_back(
          {name.text, name.firstOccurrence.line, {name.firstOccurrence.column, name.firstOccurrence.column + 1}});
  return check;
}

analysis::AnalysisResult analyseMade(const analysis::GrammarTree& tree, std::optional<std::string_view> start,
                                     unsigned threads) {
  ThreadPool pool(threads);
  return analysis::analyseTree(tree, checkOf(tree), pool, start);
}

ShownAnalysis analyseMade(const analysis::GrammarTree& tree, std::optional<std::string_view> start = std::nullopt) {
  const ShownAnalysis one = shownAnalysis(analyseMade(tree, start, 1));
  EXPECT_EQ(shownAnalysis(analyseMade(tree, start, 8)), one) << "on 8 threads";
  return one;
}

struct KindCase {
  std::string name;
  std::vector<std::pair<std::string, Part>> rules;
  std::optional<std::string> start;
  ShownAnalysis expected;
  friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

constexpr std::string_view Satisfied = "Грамматика удовлетворяет условиям LL(1).";
std::string conflicts(int n) {
  return "Грамматика не удовлетворяет условиям LL(1): конфликтов: " + std::to_string(n) + ".";
}
constexpr std::string_view NoExceptions = "Условия LL(1) не проверены: исключения не поддерживаются анализом.";
constexpr std::string_view NoSpecials =
    "Условия LL(1) не проверены: специальные последовательности не поддерживаются анализом.";

ShownAnalysis analysed(std::string start, std::vector<ShownRule> rules, std::vector<ShownFinding> findings,
                       std::string_view verdict) {
  return {true, std::move(start), std::move(rules), std::move(findings), std::string(verdict)};
}

const Part Az = Class("[a-z]", {{'a', 'z'}});

class NotationKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(NotationKinds, GiveTheWholeAnalysis) {
  TreeMaker maker;
  for (const auto& [name, expression] : GetParam().rules) maker.rule(name, expression);
  const std::optional<std::string>& start = GetParam().start;
  EXPECT_EQ(analyseMade(maker.finish(), start ? std::optional<std::string_view>(*start) : std::nullopt),
            GetParam().expected);
}

const KindCase Cases[] = {
    // S = ( "a" | "b" ) "c"
    {"GroupStandsForItsExpression",
     {{"S", E(A(G(E(A(T("a")), A(T("b")))), T("c")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"a", "b"}, {"⊣"})}, {}, Satisfied)},
    // S = ( "a" | ) "b"
    {"NullableGroupLetsTheNextFactorBegin",
     {{"S", E(A(G(E(A(T("a")), A())), T("b")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"a", "b"}, {"⊣"})}, {}, Satisfied)},
    // S = ( "a" | "a" "b" )
    {"GroupsAlternativesAreAnExpressions",
     {{"S", E(A(G(E(A(T("a")), A(T("a"), T("b"))))))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"a"}, {"⊣"})}, {finding("ll1-alternatives", {1, 8}, {"a"}, {{1, 6}})},
              conflicts(1))},
    // S = ( S "a" | "b" )
    {"LeftRecursionThroughAGroup",
     {{"S", E(A(G(E(A(N("S"), T("a")), A(T("b"))))))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"b"}, {"a", "⊣"})}, {finding("left-recursion", {1, 1}, {}, {{1, 1}})},
              "Условия LL(1) не проверены: найдены ошибки (1).")},
    // S = ( "a" )+ "b"
    {"OneOrMoreIsItsBodyOnceAtLeast",
     {{"S", E(A(Plus(E(A(T("a")))), T("b")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"a"}, {"⊣"})}, {}, Satisfied)},
    // S = ( "a" )+ "a"
    {"OneOrMoreBeforeItsOwnToken",
     {{"S", E(A(Plus(E(A(T("a")))), T("a")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"a"}, {"⊣"})}, {finding("ll1-repetition", {1, 4}, {"a"})}, conflicts(1))},
    // S = ( [ "a" ] )+
    {"OneOrMoreOfANullableBody",
     {{"S", E(A(Plus(E(A(Opt(E(A(T("a")))))))))}},
     {},
     analysed("S", {rule("S", 1, "rpn", {"a"}, {"⊣"})},
              {finding("empty-body", {1, 4}), finding("ll1-option", {1, 7}, {"a"})}, conflicts(2))},
    // S = S+ | "x": S alone derives S.
    {"CircularThroughOneOrMore",
     {{"S", E(A(Plus(E(A(N("S"))))), A(T("x")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"x"}, {"x", "⊣"})}, {finding("circular", {1, 1}, {}, {{1, 1}})},
              "Условия LL(1) не проверены: найдены ошибки (1).")},
    // S = [a-z] | "x"
    {"ClassAndATerminalItHolds",
     {{"S", E(A(Az), A(T("x")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"[a-z]", "x"}, {"⊣"})},
              {finding("ll1-alternatives", {1, 5}, {"[a-z]", "x"}, {{1, 3}})}, conflicts(1))},
    // S = [a-z] | "Q"
    {"ClassHoldsEitherCase",
     {{"S", E(A(Az), A(T("Q")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"[a-z]", "Q"}, {"⊣"})},
              {finding("ll1-alternatives", {1, 5}, {"[a-z]", "Q"}, {{1, 3}})}, conflicts(1))},
    // S = [a-z] | [0-9] | "ab"
    {"ClassesApartAndLongerTerminals",
     {{"S", E(A(Az), A(Class("[0-9]", {{'0', '9'}})), A(T("ab")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"[a-z]", "[0-9]", "ab"}, {"⊣"})}, {}, Satisfied)},
    // S = [^"] | '"' | "b"
    {"NegatedClassHoldsAllButItsOwn",
     {{"S", E(A(Class("[^\"]", {{'"', '"'}}, true)), A(T("\"")), A(T("b")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"[^\"]", "\"", "b"}, {"⊣"})},
              {finding("ll1-alternatives", {1, 7}, {"[^\"]", "b"}, {{1, 3}})}, conflicts(1))},
    // S = { [a-z] } "q"
    {"ClassInARepetitionBeforeWhatFollows",
     {{"S", E(A(Rep(E(A(Az))), T("q")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"[a-z]", "q"}, {"⊣"})}, {finding("ll1-repetition", {1, 4}, {"[a-z]", "q"})},
              conflicts(1))},
    // S = X "k" ; X = [a-z] | .
    {"ClassAgainstWhatFollowsANullableAlternative",
     {{"S", E(A(N("X"), T("k")))}, {"X", E(A(Az), A())}},
     {},
     analysed("S", {rule("S", 1, "rp", {"k", "[a-z]"}, {"⊣"}), rule("X", 2, "rpn", {"[a-z]"}, {"k"})},
              {finding("ll1-alternatives", {2, 5}, {"k", "[a-z]"}, {{2, 3}})}, conflicts(1))},
    // S = ( L - "a" ) "b" ; L = [a-z]
    {"ExceptionStandsForWhatItExceptsFrom",
     {{"S", E(A(Except(E(A(N("L"))), E(A(T("a"))), "L - \"a\""), T("b")))}, {"L", E(A(Az))}},
     {},
     analysed("S", {rule("S", 1, "rp", {"[a-z]"}, {"⊣"}), rule("L", 2, "rp", {"[a-z]"}, {"b"})},
              {finding("unsupported", {1, 4})}, NoExceptions)},
    // V = [ "v" ] ; U = "u" U ; S = "s" - V | U - "u": what an exception
    // excepts is reached, but neither nullable nor productive for it.
    {"WhatAnExceptionExceptsIsReachedAndNoMore",
     {{"V", E(A(Opt(E(A(T("v"))))))},
      {"U", E(A(T("u"), N("U")))},
      {"S", E(A(Except(E(A(T("s"))), E(A(N("V"))), "\"s\" - V")), A(Except(E(A(N("U"))), E(A(T("u"))), "U - \"u\"")))}},
     "S",
     analysed(
         "S",
         {rule("V", 1, "rpn", {"v"}, {"⊣"}), rule("U", 2, "r", {"u"}, {"⊣"}), rule("S", 3, "rp", {"u", "s"}, {"⊣"})},
         {finding("unproductive", {2, 1}), finding("unsupported", {3, 4}), finding("unsupported", {3, 12})},
         "Условия LL(1) не проверены: найдены ошибки (1); исключения не поддерживаются анализом.")},
    // S = ? letter ? "x"
    {"SpecialSequenceStopsTheConditions",
     {{"S", E(A(Special(" letter "), T("x")))}},
     {},
     analysed("S", {rule("S", 1, "rp", {}, {"⊣"})}, {finding("unsupported", {1, 4})}, NoSpecials)},
    // S = "a" [ wfc: Checked ] | [ vc: Valid ]
    {"ConstraintDerivesTheEmptySequence",
     {{"S", E(A(T("a"), Wfc("wfc: Checked")), A(Wfc("vc: Valid")))}},
     {},
     analysed("S", {rule("S", 1, "rpn", {"a"}, {"⊣"})}, {}, Satisfied)},
};

INSTANTIATE_TEST_SUITE_P(Made, NotationKinds, ::testing::ValuesIn(Cases), caseName<KindCase>);

TEST(NotationKinds, AnExceptionInAnUnreachableRuleLeavesTheConditionsChecked) {
  TreeMaker maker;
  maker.rule("S", E(A(T("s"))));
  maker.rule("R", E(A(Except(E(A(T("a"))), E(A(T("b"))), "\"a\" - \"b\""))));
  ThreadPool pool(1);
  const analysis::GrammarTree tree = maker.finish();
  const analysis::AnalysisResult result = analysis::analyseTree(tree, checkOf(tree), pool);
  EXPECT_EQ(result.verdict.kind, analysis::Verdict::Kind::Satisfied);
  for (const analysis::Finding& f : result.findings) EXPECT_NE(f.code, analysis::FindingCode::Unsupported);
}

}  // namespace
}  // namespace gramvik::test
