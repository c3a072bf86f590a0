// Whole checking runs over grammars of several lines: the skip rule, the
// balance pre-check, the end gate, the undefined names and the tables.
#include "checker/checker.h"

#include <gtest/gtest.h>

#include "checker/messages.h"
#include "tests/test_support.h"

namespace gramvik::test {
namespace {

namespace m = messages;

// The views point into string literals, which live as long as the program, so a case owns none of
// its lines.
struct RunCase {
  std::string name;
  std::vector<std::string_view> grammar;
  Shown expected;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<std::string> toLines(const std::vector<std::string_view>& grammar) {
  return {grammar.begin(), grammar.end()};
}

class CheckerRun : public ::testing::TestWithParam<RunCase> {};

// Faults, tables and undefined names are compared as one value, so a table shown where only faults
// belong fails the case as well.
TEST_P(CheckerRun, ShowsTheWholeResult) { EXPECT_EQ(check(toLines(GetParam().grammar)), GetParam().expected); }

// A fault from the balance counts has no column; one from the scan of a line has. "S = } x { ."
// has as many opening braces as closing ones, so it passes the count and the scan faults the brace
// at column 5. "S = { \" ." breaks two counts, but only the braces are told. An undefined name
// carries the column of its first use: in "S = P Q R T ." P stands at 5 and T at 11. One fault
// anywhere leaves neither tables nor undefined names.
const RunCase kRuns[] = {
    {"EmptyText", {}, tables({}, {}, {})},
    {"OnlyAFullStop", {"."}, tables({}, {}, {})},
    {"EmptyLinesAndFullStopsAreSkipped", {"", "A = B .", ".", "", "B = \"b\" ."}, tables({"b"}, {"A", "B"}, {})},
    {"SkippedLinesAreCounted", {"A = B .", "", "C = \"x ."}, faults({fault(3, std::nullopt, m::OddQuotes)})},
    {"BraceInsideTerminalCounts", {"S = \"{\" ."}, faults({fault(1, std::nullopt, m::UnbalancedBraces)})},
    {"BracketsInsideTerminalsBalance", {"S = \"[\" \"]\" ."}, tables({"[", "]"}, {"S"}, {})},
    {"BalanceIgnoresOrder", {"S = } x { ."}, faults({fault(1, 5, m::BadGrouping)})},
    {"SurplusClosingBracket", {"S = ] ."}, faults({fault(1, std::nullopt, m::UnbalancedBrackets)})},
    {"BraceTestComesFirst", {"S = { \" ."}, faults({fault(1, std::nullopt, m::UnbalancedBraces)})},
    {"BracketTestBeforeQuotes", {"S = [ \" ."}, faults({fault(1, std::nullopt, m::UnbalancedBrackets)})},
    {"BlanksAreNotSkipped",
     {"   ", " .", ". "},
     faults({fault(1, 4, m::NoEndOfDefinition), fault(2, 2, m::BadLeftCharacter), fault(3, 1, m::BadLeftCharacter)})},
    {"FaultsInLineOrder",
     {"A = B .", "1 = x .", "B = C .", "C = \"c\" .", "D = ( ) ."},
     faults({fault(2, 1, m::LeadingDigit), fault(5, 5, m::BadRightCharacter)})},
    {"LineTenInDecimal", {"", "", "", "", "", "", "", "", "", "A"}, faults({fault(10, 2, m::NoEndOfDefinition)})},
    {"NoRightPartAndNoEnd", {"A = "}, faults({fault(1, 4, m::NoRightPart), fault(1, 5, m::NoEndOfDefinition)})},
    {"ExpressionGrammar",
     {R"(Expr = Term { "+" Term } .)", R"(Term = Factor { "*" Factor } .)", R"g(Factor = "x" | "(" Expr ")" .)g"},
     tables({"+", "*", "x", "(", ")"}, {"Expr", "Term", "Factor"}, {})},
    {"UndefinedNamesInOrderOfUse",
     {R"(S = A "if" B .)"},
     tables({"if"}, {"S"}, {"if"}, {undefinedName("A", 5), undefinedName("B", 12)})},
    {"UndefinedNameAsFirstWritten",
     {"S = Digit .", "T = DIGIT Digit ."},
     tables({}, {"S", "T"}, {}, {undefinedName("Digit", 5)})},
    {"DefinitionInOtherCase", {"S = term .", "Term = \"t\" ."}, tables({"t"}, {"S", "Term"}, {})},
    {"UsedBeforeDefined",
     {"S = Late .", "", "", "", "", "", "", "", "Late = \"l\" ."},
     tables({"l"}, {"S", "Late"}, {})},
    {"DefinedTwice", {"A = \"a\" .", "A = \"b\" ."}, tables({"a", "b"}, {"A", "A"}, {})},
    {"DefinedButUnused", {"S = \"s\" .", "Spare = \"s\" ."}, tables({"s"}, {"S", "Spare"}, {})},
    {"OnlyItself", {"S = \"a\" S ."}, tables({"a"}, {"S"}, {})},
    {"TerminalInTwoCases", {R"(S = "begin" "BEGIN" .)"}, tables({"begin"}, {"S"}, {"begin"})},
    {"EmptyTerminalRow", {R"(S = "" .)"}, tables({""}, {"S"}, {})},
    {"OnlySomeDefined",
     {"S = P Q R T .", "Q = \"q\" .", "R = \"r\" ."},
     tables({"q", "r"}, {"S", "Q", "R"}, {}, {undefinedName("P", 5), undefinedName("T", 11)})},
    {"CyrillicCaseIgnored",
     {"Выражение = Слагаемое .", "СЛАГАЕМОЕ = \"я\" | \"Я\" ."},
     tables({"я"}, {"Выражение", "СЛАГАЕМОЕ"}, {})},
    {"AnyFaultHidesEverything", {"S = Undefined .", "T = 1 ."}, faults({fault(2, 5, m::BadRightCharacter)})},
};

INSTANTIATE_TEST_SUITE_P(Grammars, CheckerRun, ::testing::ValuesIn(kRuns), caseName<RunCase>);

TEST(CheckerRuns, EachRunStartsAfresh) {
  Checker checker;
  // The same grammar twice through one checker: entries kept from the first run would double the
  // rows of the second.
  checker.run(lines({"A = B .", "B = \"b\" ."}));
  const Shown first = shown(checker);
  checker.run(lines({"A = B .", "B = \"b\" ."}));
  EXPECT_EQ(shown(checker), first);

  // B was defined in both runs before and is not now. Were an old definition still held, B would
  // be missing from the undefined names.
  checker.run(lines({"A = B ."}));
  EXPECT_EQ(shown(checker), tables({}, {"A"}, {}, {undefinedName("B", 5)}));
}

TEST(CheckerRuns, LinesStreamedOneByOneMatchARunOverAll) {
  const auto grammar = lines({"A = B .", "", "B = \"x\" | C .", "C = ( ."});
  Checker streamed;
  streamed.start();
  for (const auto& line : grammar) streamed.checkLine(line);
  streamed.finish();
  EXPECT_EQ(shown(streamed), check(grammar));
}

}  // namespace
}  // namespace gramvik::test
