// Whole checks of grammars of several lines: the skip rule, the balance
// pre-check, the end gate, the undefined names and the tables, each by the
// check of the whole text, by the join of its lines, and in small chunks on
// several threads.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace gramvik::test {
namespace {

using enum FaultCode;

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

TEST_P(CheckerRun, ShowsTheWholeResult) { EXPECT_EQ(check(toLines(GetParam().grammar)), GetParam().expected); }

const RunCase Runs[] = {
    {"EmptyText", {}, tables({}, {}, {})},
    {"OnlyAFullStop", {"."}, tables({}, {}, {})},
    {"EmptyLinesAndFullStopsAreSkipped", {"", "A = B .", ".", "", "B = \"b\" ."}, tables({"b"}, {"A", "B"}, {})},
    {"SkippedLinesAreCounted", {"A = B .", "", "C = \"x ."}, faults({fault(3, std::nullopt, OddQuotes)})},
    {"BraceInsideTerminalCounts", {"S = \"{\" ."}, faults({fault(1, std::nullopt, UnbalancedBraces)})},
    {"BracketsInsideTerminalsBalance", {"S = \"[\" \"]\" ."}, tables({"[", "]"}, {"S"}, {})},
    {"BalanceIgnoresOrder", {"S = } x { ."}, faults({fault(1, 5, BadGrouping)})},
    {"SurplusClosingBracket", {"S = ] ."}, faults({fault(1, std::nullopt, UnbalancedBrackets)})},
    {"BraceTestComesFirst", {"S = { \" ."}, faults({fault(1, std::nullopt, UnbalancedBraces)})},
    {"BracketTestBeforeQuotes", {"S = [ \" ."}, faults({fault(1, std::nullopt, UnbalancedBrackets)})},
    {"BlanksAreNotSkipped",
     {"   ", " .", ". "},
     faults({fault(1, 4, NoEndOfDefinition), fault(2, 2, BadLeftCharacter), fault(3, 1, BadLeftCharacter)})},
    {"FaultsInLineOrder",
     {"A = B .", "1 = x .", "B = C .", "C = \"c\" .", "D = ( ) ."},
     faults({fault(2, 1, LeadingDigit), fault(5, 5, BadRightCharacter)})},
    {"LineTenInDecimal", {"", "", "", "", "", "", "", "", "", "A"}, faults({fault(10, 2, NoEndOfDefinition)})},
    {"NoRightPartAndNoEnd", {"A = "}, faults({fault(1, 4, NoRightPart), fault(1, 5, NoEndOfDefinition)})},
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
    {"AnyFaultHidesEverything", {"S = Undefined .", "T = 1 ."}, faults({fault(2, 5, BadRightCharacter)})},
};

INSTANTIATE_TEST_SUITE_P(Grammars, CheckerRun, ::testing::ValuesIn(Runs), caseName<RunCase>);

// Nothing one check finds is known to the next: a name that the first
// text defined is undefined in a second text that no longer defines it.
TEST(CheckerRuns, EachCheckStartsAfresh) {
  const auto grammar = lines({"A = B .", "B = \"b\" ."});
  EXPECT_EQ(check(grammar), check(grammar));
  EXPECT_EQ(check(lines({"A = B ."})), tables({}, {"A"}, {}, {undefinedName("B", 5)}));
}

// The first occurrence of a name or a terminal may lie in any chunk, and a
// name may be defined in a chunk after its use: the chunks are joined in
// their order whatever their size and the number of threads.
TEST(CheckerRuns, ChunksJoinInOrderWhateverTheirSizeAndThreads) {
  std::vector<std::string> grammar;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    grammar.push_back("R" + n + " = \"t" + std::to_string(i % 7) + "\" Used" + std::to_string(i % 11) + " | \"T" +
                      std::to_string(i % 5) + "\" .");
  }
  grammar.push_back("used3 = \"late\" .");
  const Shown whole = shown(checkLines(grammar));
  ASSERT_EQ(whole.errors.size(), 10u);
  for (unsigned threads : {1u, 2u, 5u})
    for (std::size_t chunk : {std::size_t{1}, std::size_t{17}, std::size_t{300}, std::size_t{4096}})
      EXPECT_EQ(shown(checkLines(grammar, threads, chunk)), whole) << threads << " threads, chunks of " << chunk;
}

// Every chunk size from one byte to two lines and more, and then chunks of
// many lines, on 1 to 8 threads, gives exactly the check in one piece, for a grammar that passes the gate with
// undefined names and for one with faults in several places.
TEST(CheckerRuns, EveryChunkSizeAndThreadCountGivesTheSequentialCheck) {
  std::vector<std::string> valid;
  for (int i = 0; i < 40; ++i)
    valid.push_back("R" + std::to_string(i % 13) + " = \"t" + std::to_string(i % 6) + "\" { U" + std::to_string(i % 9) +
                    " } [ r" + std::to_string((i + 5) % 17) + " ] | \"Т" + std::to_string(i % 4) + "\" .");
  std::vector<std::string> faulty = valid;
  faulty[7] = "R7 = ( .";
  faulty[30] = "R30 = \"x .";
  faulty[39] = "R39 =";
  for (const auto* grammar : {&valid, &faulty}) {
    const CheckResult sequential = checkLines(*grammar);
    const std::string text = joined(*grammar);
    for (unsigned threads = 1; threads <= 8; ++threads) {
      ThreadPool pool(threads);
      for (std::size_t chunk = 1; chunk <= 4096; chunk = chunk < 128 ? chunk + 1 : 2 * chunk)
        ASSERT_EQ(checkText(text, Encoding::Utf8, LineEnds::AsGiven, pool, chunk), sequential)
            << threads << " threads, chunks of " << chunk;
    }
  }
}

// The first fault, in whatever chunk, stops all table work, and every
// chunk's faults still come out, in line order.
TEST(CheckerRuns, FaultsOfEveryChunkInLineOrder) {
  std::vector<std::string> grammar(200, "A = B .");
  grammar[3] = "A = 1 .";
  grammar[150] = "A = ( .";
  grammar[199] = "A";
  const Shown expected =
      faults({fault(4, 5, BadRightCharacter), fault(151, 5, BadRightCharacter), fault(200, 2, NoEndOfDefinition)});
  for (unsigned threads : {1u, 4u})
    for (std::size_t chunk : {std::size_t{8}, std::size_t{100}, std::size_t{1} << 20})
      EXPECT_EQ(shown(checkLines(grammar, threads, chunk)), expected) << threads << " threads, chunks of " << chunk;
}

}  // namespace
}  // namespace gramvik::test
