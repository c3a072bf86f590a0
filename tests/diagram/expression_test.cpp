// Each case is a grammar and the expression of its first rule, written out
// whole: kinds, texts and the places of the empty paths and groups.
#include "diagram/expression.h"

#include <gtest/gtest.h>

#include "tests/diagram/diagram_test_support.h"
#include "tests/support/test_support.h"
#include "tests/support/tree_maker.h"

namespace gramvik::test {
namespace {

using diagram::Expression;
using diagram::NodeIndex;
using diagram::NodeKind;

// Terminals in quotes, names bare, groups as seq(...), alt(...), opt(...)
// and rep(...), the empty path as "empty"; "@line:column" after the empty
// path and each group.
std::string written(const Expression& e, NodeIndex n) {
  const diagram::Node& node = e.nodes()[n];
  std::string at = "@";
  at += std::to_string(node.place.line);
  at += ':';
  at += std::to_string(node.place.column);
  const auto group = [&](const char* name) {
    std::string s = std::string(name) + at + "(";
    for (NodeIndex c : e.children(n)) {
      if (s.back() != '(') s += ' ';
      s += written(e, c);
    }
    return s + ")";
  };
  switch (node.kind) {
    case NodeKind::Terminal: return std::string("\"").append(e.text(n)).append("\"");
    case NodeKind::Name: return std::string(e.text(n));
    case NodeKind::Empty: return std::string("empty").append(at);
    case NodeKind::Sequence: return group("seq");
    case NodeKind::Choice: return group("alt");
    case NodeKind::Option: return group("opt");
    case NodeKind::Repetition: return group("rep");
    case NodeKind::Loop: return group("loop");
    case NodeKind::Text: return std::string("text(").append(e.text(n)).append(")");
  }
  return "?";
}

struct ExpressionCase {
  std::string name;
  std::vector<std::string> grammar;
  std::string expected;
  friend void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.name; }
};

class ExpressionTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionTest, HoldsTheRuleAsItsDiagramDrawsIt) {
  const Expression e = firstRule(GetParam().grammar);
  EXPECT_EQ(written(e, e.root()), GetParam().expected);
}

// Places are the analysis's: a name, a terminal, "[" or "{" at its first
// character, an alternative at its first factor, an empty alternative at
// the character before it, a choice where its first alternative is.
const ExpressionCase Cases[] = {
    {"OneFactorIsNoSequence", {R"(A = "x" .)"}, R"("x")"},
    {"Sequence", {R"(A = "x" B "y" .)"}, R"(seq@1:5("x" B "y"))"},
    {"Choice", {R"(A = "x" | B C .)"}, R"(alt@1:5("x" seq@1:11(B C)))"},
    {"EmptyRightPartAtItsEquals", {"A = ."}, "empty@1:3"},
    {"FirstAlternativeEmptyAtTheEquals", {R"(A = | "x" .)"}, R"(alt@1:3(empty@1:3 "x"))"},
    {"LaterAlternativeEmptyAtItsBar", {R"(A = "x" | .)"}, R"(alt@1:5("x" empty@1:9))"},
    {"Option", {R"(A = [ "x" ] B .)"}, R"(seq@1:5(opt@1:5("x") B))"},
    {"EmptyGroupsAtTheirOpening",
     {"A = [ ] { | } ."},
     "seq@1:5(opt@1:5(empty@1:5) rep@1:9(alt@1:9(empty@1:9 empty@1:11)))"},
    {"RepetitionOfAChoice", {R"(A = { "x" | B } .)"}, R"(rep@1:5(alt@1:7("x" B)))"},
    {"GroupOpenAtTheEndIsClosedThere", {R"(A = { "}" .)"}, R"(rep@1:5("}"))"},
    {"NestedGroups", {R"(A={[B]"x"}.)"}, R"(rep@1:3(seq@1:4(opt@1:4(B) "x")))"},
    {"EveryLineOfARuleGivesItsAlternatives",
     {R"(A = "x" | "y" .)", R"(B = "z" .)", R"(a = C .)", ""},
     R"(alt@1:5("x" "y" C))"},
    {"LinesOfOneAlternativeEach",
     {R"(Rule = "x" "y" .)", R"(RULE = [ Z ] .)"},
     R"(alt@1:8(seq@1:8("x" "y") opt@2:8(Z)))"},
    {"TerminalTextsAsWritten", {R"(A = "" " " "a|b" "Жук" .)"}, R"(seq@1:5("" " " "a|b" "Жук"))"},
    // The analysis compares ignoring case and spells a token as first
    // written, a name as on its first definition.
    {"SpellingsOfTheAnalysis", {R"(A = "if" | "IF" | b .)", "B = ."}, R"(alt@1:5("if" "if" B))"},
    {"NoRuleIsTheEmptyPath", {}, "empty@0:0"},
};

INSTANTIATE_TEST_SUITE_P(Rules, ExpressionTest, ::testing::ValuesIn(Cases), caseName<ExpressionCase>);

// The kinds of node of the other notations, in trees made by hand whose
// nodes stand at the columns of their places in the rule's pre-order.
TEST(ExpressionTest, OtherNotationsKindsAsTheirDiagramsDrawThem) {
  const Part Az = Class("[a-z]", {{'a', 'z'}});
  const std::pair<Part, std::string> cases[] = {
      // ( "a" | "b" ) "c": a group is its expression.
      {E(A(G(E(A(T("a")), A(T("b")))), T("c"))), R"(seq@1:3(alt@1:5("a" "b") "c"))"},
      // ( "a" )+
      {E(A(Plus(E(A(T("a")))))), R"(loop@1:4("a"))"},
      // [a-z] { [a-z] }
      {E(A(Az, Rep(E(A(Az))))), R"(seq@1:3("[a-z]" rep@1:5("[a-z]")))"},
      // L - "a", ? letter ?, [ wfc: W ]: each drawn as its text.
      {E(A(Except(E(A(N("L"))), E(A(T("a"))), "L - \"a\""), Special("? letter ?"), Wfc("wfc: W"))),
       R"(seq@1:3(text(L - "a") text(? letter ?) text(wfc: W)))"},
  };
  for (const auto& [expression, expected] : cases) {
    TreeMaker maker;
    maker.rule("S", expression);
    const analysis::GrammarTree tree = maker.finish();
    const Expression e = diagram::ruleExpression(tree, 0);
    EXPECT_EQ(written(e, e.root()), expected);
  }
}

// The builder on its own, as a converter from another tree would use it.
TEST(ExpressionBuilder, ClosesWhatIsLeftOpenAndIgnoresASurplusClose) {
  diagram::ExpressionBuilder builder;
  builder.close();
  builder.open(NodeKind::Repetition, {2, 7});
  builder.open(NodeKind::Choice, {2, 7});
  builder.leaf(NodeKind::Name, "X", {2, 9});
  builder.leaf(NodeKind::Terminal, "y", {2, 11});
  const Expression e = builder.finish();
  EXPECT_EQ(written(e, e.root()), R"(rep@2:7(alt@2:7(X "y")))");
  EXPECT_EQ(e.nodes()[e.root()].kind, NodeKind::Repetition);
  // The builder starts afresh.
  builder.leaf(NodeKind::Name, "Z", {3, 1});
  EXPECT_EQ(written(builder.finish(), 0), "Z");
}

// A node comes after its children, so the deepest group is no obstacle to
// anything that walks the nodes in order.
TEST(ExpressionBuilder, MillionNestedGroupsAreStoredFlat) {
  const std::size_t depth = 1'000'000;
  const Expression e = firstRule({"A = " + std::string(depth, '[') + "\"x\"" + std::string(depth, ']') + " ."});
  ASSERT_EQ(e.nodes().size(), depth + 1);
  EXPECT_EQ(e.text(0), "x");
  for (NodeIndex n = 1; n < e.nodes().size(); ++n) {
    ASSERT_EQ(e.nodes()[n].kind, NodeKind::Option);
    ASSERT_EQ(e.children(n).front(), n - 1);
  }
  EXPECT_EQ(e.nodes()[e.root()].place, (Position{1, 5}));
  EXPECT_EQ(e.nodes()[0].symbol, 0u) << "the token of \"x\"";
}

}  // namespace
}  // namespace gramvik::test
