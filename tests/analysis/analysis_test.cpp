// Whole analyses of grammars: every rule's flags and sets and every finding
// with its position, tokens and related positions, and the verdict; each
// also read in small chunks on several threads, with the same result.
#include <gtest/gtest.h>

#include "tests/analysis/analysis_test_support.h"

namespace gramvik::test {
namespace {

// One grammar, one string per line, with the result it must give. With `start` empty no start
// symbol is passed on, and the expected start is then the first rule's name, unless there is no
// rule or the check failed. PrintTo makes GoogleTest show a case by its name.
struct AnalysisCase {
  std::string name;
  std::vector<std::string> grammar;
  std::optional<std::string> start;
  ShownAnalysis expected;
  bool rulesListed = true;  // else only the findings and the verdict are compared
  friend void PrintTo(const AnalysisCase& c, std::ostream* os) { *os << c.name; }
};

// Verdicts are compared whole, so this text has to match to the last byte. It must end in its full
// stop, since unchecked() inserts just before the last byte.
constexpr std::string_view Satisfied = "Грамматика удовлетворяет условиям LL(1).";

// In the cases below `n` is the count of empty-body and ll1 findings in reachable rules. Others do
// not count: RuleOnTwoLinesConflictsAcrossThem has a duplicate-rule finding as well and still
// expects 1.
std::string conflicts(int n) {
  return "Грамматика не удовлетворяет условиям LL(1): конфликтов: " + std::to_string(n) + ".";
}
// The verdict when `n` defined rules are unreachable, the conditions
// checked in the others only.
std::string unchecked(std::string verdict, int n) {
  // The full stop is one byte, so size() - 1 is its place even after Cyrillic text: a verdict
  // ending in "1." with n = 1 comes to end in "1; недостижимые правила не проверены: 1.". An empty
  // verdict would make the position wrap round and insert() throw.
  verdict.insert(verdict.size() - 1, "; недостижимые правила не проверены: " + std::to_string(n));
  return verdict;
}
// Here `n` counts the unproductive, circular and left-recursion findings:
// CircularAndNotAlsoLeftRecursion has two unproductive rules and one cycle, hence 3. These cases
// expect no ll1 findings, even where both alternatives begin with "x" as in DirectLeftRecursion.
std::string errors(int n) { return "Условия LL(1) не проверены: найдены ошибки (" + std::to_string(n) + ")."; }

// For grammars that were analysed and have a start. Cases whose check fails, or that have no rule
// and so no start, spell out a ShownAnalysis in braces instead.
ShownAnalysis analysed(std::string start, std::vector<ShownRule> rules, std::vector<ShownFinding> findings,
                       std::string verdict) {
  return {true, std::move(start), std::move(rules), std::move(findings), std::move(verdict)};
}

class Analysis : public ::testing::TestWithParam<AnalysisCase> {};

// analyse() compares its one-thread result with nine further runs, three thread counts by three
// chunk sizes, and reports differences itself. What is left for this test is to compare the
// one-thread result with the expected one.
TEST_P(Analysis, GivesTheWholeResult) {
  const AnalysisCase& c = GetParam();
  ShownAnalysis got = analyse(c.grammar, c.start ? std::optional<std::string_view>(*c.start) : std::nullopt);
  // Taking over the expected rules makes that part of the comparison equal, while start, findings
  // and verdict still count. analyse() has by now compared the real rules between its runs.
  if (!c.rulesListed) got.rules = c.expected.rules;
  EXPECT_EQ(got, c.expected);
}

// Adjacent literals without a comma between them join into one grammar line, so Block and
// Statement are one element each, and a stray comma would split a rule. Factor needs the delimiter
// g because its text contains )", which would end a plain raw string early. Cases copies this
// vector while being initialised, so it has to stay defined above it.
const std::vector<std::string> Pl0 = {
    R"(Program = Block "." .)",
    R"(Block = [ "const" Ident "=" Number { "," Ident "=" Number } ";" ] [ "var" Ident { "," Ident } ";" ] )"
    R"({ "procedure" Ident ";" Block ";" } Statement .)",
    R"(Statement = [ Ident ":=" Expression | "call" Ident | "?" Ident | "!" Expression )"
    R"(| "begin" Statement { ";" Statement } "end" | "if" Condition "then" Statement )"
    R"(| "while" Condition "do" Statement ] .)",
    R"(Condition = "odd" Expression | Expression Relation Expression .)",
    R"(Relation = "=" | "#" | "<" | "<=" | ">" | ">=" .)",
    R"(Expression = [ "+" | "-" ] Term { AddOperator Term } .)",
    R"(AddOperator = "+" | "-" .)",
    R"(Term = Factor { MulOperator Factor } .)",
    R"(MulOperator = "*" | "/" .)",
    R"g(Factor = Ident | Number | "(" Expression ")" .)g",
    R"(Ident = Letter { Letter | Digit } .)",
    R"(Number = Digit { Digit } .)",
    R"(Letter = "a" | "b" | "c" .)",
    R"(Digit = "0" | "1" .)",
};

// Findings are compared in order, and they are listed by position. A position is line and column,
// both from 1, with columns counted in characters: in `S = еукь Xbckj .` the second name is at 10,
// though each Cyrillic letter takes two bytes. These names are Term and Число typed with the other
// layout on. In DanglingElse the option at column 45 comes right after an inner Statement, so
// "else" can follow a Statement; as it also begins the option that ends the rule, the two clash.
const AnalysisCase Cases[] = {
    {"Pl0IsLl1", Pl0, {}, analysed("Program", {}, {}, std::string(Satisfied)), false},
    {"DanglingElse",
     {R"(Statement = "if" Condition "then" Statement [ "else" Statement ] | "x" .)", R"(Condition = "c" .)"},
     {},
     analysed("Statement",
              {rule("Statement", 1, "rp", {"if", "x"}, {"else", "⊣"}), rule("Condition", 2, "rp", {"c"}, {"then"})},
              {finding("ll1-option", {1, 45}, {"else"})}, conflicts(1))},
    {"OptionOfAnOption",
     {R"(S = [ [ "x" ] ] .)"},
     {},
     analysed("S", {rule("S", 1, "rpn", {"x"}, {"⊣"})}, {finding("empty-body", {1, 5})}, conflicts(1))},
    {"OptionBeforeItsOwnToken",
     {R"(S = [ "x" ] "x" .)"},
     {},
     analysed("S", {rule("S", 1, "rp", {"x"}, {"⊣"})}, {finding("ll1-option", {1, 5}, {"x"})}, conflicts(1))},
    {"RepetitionBeforeAnOptionOfItsToken",
     {R"(S = { "x" } [ "x" ] .)"},
     {},
     analysed("S", {rule("S", 1, "rpn", {"x"}, {"⊣"})}, {finding("ll1-repetition", {1, 5}, {"x"})}, conflicts(1))},
    {"EmptyAlternativeWithoutConflict",
     {R"(A = "a" | .)"},
     {},
     analysed("A", {rule("A", 1, "rpn", {"a"}, {"⊣"})}, {}, std::string(Satisfied))},
    {"AlternativesShareOnlyEndOfInput",
     {R"(S = [ "a" ] | [ "b" ] .)"},
     {},
     analysed("S", {rule("S", 1, "rpn", {"a", "b"}, {"⊣"})}, {finding("ll1-alternatives", {1, 15}, {"⊣"}, {{1, 5}})},
              conflicts(1))},
    // One finding for each alternative that shares tokens with those before
    // it, not one for each pair: each related to the first it meets.
    {"AlternativesThatAllBeginAlike",
     {R"(S = "a" | "a" "b" | "a" "c" .)"},
     {},
     analysed(
         "S", {rule("S", 1, "rp", {"a"}, {"⊣"})},
         {finding("ll1-alternatives", {1, 11}, {"a"}, {{1, 5}}), finding("ll1-alternatives", {1, 21}, {"a"}, {{1, 5}})},
         conflicts(2))},
    // The third alternative shares "b" with the second and "a" with the
    // first: every shared token listed, related to the first.
    {"AlternativeSharingWithTwoBeforeIt",
     {R"(S = "a" | "b" | T .)", R"(T = "b" | "a" .)"},
     {},
     analysed("S", {rule("S", 1, "rp", {"a", "b"}, {"⊣"}), rule("T", 2, "rp", {"a", "b"}, {"⊣"})},
              {finding("ll1-alternatives", {1, 17}, {"a", "b"}, {{1, 5}})}, conflicts(1))},
    {"NullableAlternativesShareTheFollow",
     {R"(S = A "x" | "y" .)", R"(A = | "x" | [ "z" ] .)"},
     {},
     analysed("S", {rule("S", 1, "rp", {"x", "y", "z"}, {"⊣"}), rule("A", 2, "rpn", {"x", "z"}, {"x"})},
              {finding("ll1-alternatives", {2, 7}, {"x"}, {{2, 3}}),
               finding("ll1-alternatives", {2, 13}, {"x"}, {{2, 3}})},
              conflicts(2))},
    {"ConflictsCountedInTheReachableRulesOnly",
     {R"(S = "a" | "a" .)", R"(U = "u" | "u" .)"},
     {},
     analysed("S", {rule("S", 1, "rp", {"a"}, {"⊣"}), rule("U", 2, "p", {"u"}, {})},
              {finding("ll1-alternatives", {1, 11}, {"a"}, {{1, 5}}), finding("unreachable", {2, 1})},
              unchecked(conflicts(1), 1))},
    {"EmptyBodyAndItsAlternatives",
     {R"(S = { "x" | } "y" .)"},
     {},
     analysed("S", {rule("S", 1, "rp", {"x", "y"}, {"⊣"})},
              {finding("empty-body", {1, 5}), finding("ll1-alternatives", {1, 11}, {"x"}, {{1, 7}})}, conflicts(2))},
    {"GroupOpenAtTheFullStop",
     {R"(A = { "}" .)"},
     {},
     analysed("A", {rule("A", 1, "rpn", {"}"}, {"⊣"})}, {}, std::string(Satisfied))},
    {"CircularAndNotAlsoLeftRecursion",
     {"A = B .", "B = A ."},
     {},
     analysed("A", {rule("A", 1, "r", {}, {"⊣"}), rule("B", 2, "r", {}, {"⊣"})},
              {finding("unproductive", {1, 1}), finding("circular", {1, 1}, {}, {{1, 1}, {2, 1}}),
               finding("unproductive", {2, 1})},
              errors(3))},
    {"CircularThoughDerivingMore",
     {R"(A = A | "x" .)"},
     {},
     analysed("A", {rule("A", 1, "rp", {"x"}, {"⊣"})}, {finding("circular", {1, 1}, {}, {{1, 1}})}, errors(1))},
    {"DirectLeftRecursion",
     {R"(E = E "+" "x" | "x" .)"},
     {},
     analysed("E", {rule("E", 1, "rp", {"x"}, {"+", "⊣"})}, {finding("left-recursion", {1, 1}, {}, {{1, 1}})},
              errors(1))},
    {"IndirectLeftRecursion",
     {R"(A = B "a" | "a" .)", R"(B = A "b" .)"},
     {},
     analysed("A", {rule("A", 1, "rp", {"a"}, {"b", "⊣"}), rule("B", 2, "rp", {"a"}, {"a"})},
              {finding("left-recursion", {1, 1}, {}, {{1, 1}, {2, 1}})}, errors(1))},
    {"HiddenLeftRecursion",
     {R"(A = { "x" } A "y" | "z" .)"},
     {},
     analysed("A", {rule("A", 1, "rp", {"x", "z"}, {"y", "⊣"})}, {finding("left-recursion", {1, 1}, {}, {{1, 1}})},
              errors(1))},
    {"Unproductive",
     {R"(A = "a" A .)"},
     {},
     analysed("A", {rule("A", 1, "r", {"a"}, {"⊣"})}, {finding("unproductive", {1, 1})}, errors(1))},
    {"RuleOnTwoLinesConflictsAcrossThem",
     {R"(S = "a" "b" .)", R"(S = "a" "c" .)"},
     {},
     analysed("S", {rule("S", 1, "rp", {"a"}, {"⊣"})},
              {finding("duplicate-rule", {2, 1}, {}, {{1, 1}}), finding("ll1-alternatives", {2, 5}, {"a"}, {{1, 5}})},
              conflicts(1))},
    {"NamesTypedInTheOtherKeyboardLayout",
     {"S = еукь Xbckj .", R"(Term = "t" .)", R"(Число = "1" .)"},
     {},
     analysed("S", {rule("S", 1, "rp", {}, {"⊣"}), rule("Term", 2, "p", {"t"}, {}), rule("Число", 3, "p", {"1"}, {})},
              {finding("did-you-mean", {1, 5}, {}, {{2, 1}}), finding("did-you-mean", {1, 10}, {}, {{3, 1}}),
               finding("unreachable", {2, 1}), finding("unreachable", {3, 1})},
              "Условия LL(1) не проверены: есть неопределенные нетерминалы.")},
    {"MisspeltNames",
     {"Expr = Trem Factr Exrp Fctor .", R"(Term = "t" .)", R"(Factor = "f" .)", R"(Fact = "c" .)"},
     {},
     analysed("Expr",
              {rule("Expr", 1, "rp", {}, {"⊣"}), rule("Term", 2, "p", {"t"}, {}), rule("Factor", 3, "p", {"f"}, {}),
               rule("Fact", 4, "p", {"c"}, {})},
              // Exrp is Expr with a swap; Factr is one from Factor and from Fact, and Factor comes first.
              {finding("did-you-mean", {1, 8}, {}, {{2, 1}}), finding("did-you-mean", {1, 13}, {}, {{3, 1}}),
               finding("did-you-mean", {1, 19}, {}, {{1, 1}}), finding("did-you-mean", {1, 24}, {}, {{3, 1}}),
               finding("unreachable", {2, 1}), finding("unreachable", {3, 1}), finding("unreachable", {4, 1})},
              "Условия LL(1) не проверены: есть неопределенные нетерминалы.")},
    {"MixedScriptNameOnceIgnoringCase",
     {"S = аBC аbc .", R"(Аbc = "x" .)"},
     {},
     analysed("S", {rule("S", 1, "rp", {"x"}, {"⊣"}), rule("Аbc", 2, "rp", {"x"}, {"x", "⊣"})},
              {finding("mixed-script", {1, 5})}, std::string(Satisfied))},
    {"EmptyTerminal",
     {R"(S = "" | "a" .)"},
     {},
     analysed("S", {rule("S", 1, "rpn", {"a"}, {"⊣"})}, {finding("empty-terminal", {1, 5})}, std::string(Satisfied))},
    {"StartSymbolNote",
     {R"(S = "s" .)", R"(P = S "p" .)"},
     {},
     analysed("S", {rule("S", 1, "rp", {"s"}, {"⊣"}), rule("P", 2, "p", {"s"}, {})},
              {finding("unreachable", {2, 1}), finding("start-symbol", {2, 1})}, unchecked(std::string(Satisfied), 1))},
    {"StartGivenIgnoringCase",
     {R"(S = A "s" .)", R"(A = "a" | "b" .)"},
     "a",
     analysed("A", {rule("S", 1, "p", {"a", "b"}, {}), rule("A", 2, "rp", {"a", "b"}, {"⊣"})},
              {finding("unreachable", {1, 1}), finding("start-symbol", {1, 1})}, unchecked(std::string(Satisfied), 1))},
    {"NoRuleLine", {"", "."}, {}, {true, std::nullopt, {}, {}, std::string(Satisfied)}},
    {"GateFailed",
     {"S = A .", "T = ( .", R"(U = "x .)"},
     {},
     {false, std::nullopt, {}, {}, "Грамматика не проанализирована: ошибки в строках 2, 3."}},
    {"GateFailedOnOneLineWithTwoFaults",
     {"S = A .", "A = "},
     "Q",
     {false, "Q", {}, {}, "Грамматика не проанализирована: ошибки в строке 2."}},
};

// Makes one test of each element. The names the generator returns must differ from one another and
// hold only ASCII letters, digits and underscores, or GoogleTest stops the program when it
// registers the tests.
INSTANTIATE_TEST_SUITE_P(Grammars, Analysis, ::testing::ValuesIn(Cases), caseName<AnalysisCase>);

// Uses analyseLines() because a ShownAnalysis keeps only whether the grammar was analysed, not
// which status it got. The raw findings would include the verdict, so the empty list means that an
// unknown start yields no verdict either.
TEST(AnalysisStart, UnknownStartAnalysesNothing) {
  const analysis::AnalysisResult result = analyseLines({R"(S = "s" .)"}, "T");
  EXPECT_EQ(result.status, analysis::AnalysisStatus::UnknownStart);
  EXPECT_EQ(result.start, "T");
  EXPECT_TRUE(result.rules.empty());
  EXPECT_TRUE(result.findings.empty());
  // Without any rule a given start is still unknown, whereas NoRuleLine, which gives none, expects
  // a satisfied verdict. A failed check goes first: GateFailedOnOneLineWithTwoFaults gives "Q" and
  // expects the verdict on the faulty line.
  EXPECT_EQ(analyseLines({}, "T").status, analysis::AnalysisStatus::UnknownStart);
}

}  // namespace
}  // namespace gramvik::test
