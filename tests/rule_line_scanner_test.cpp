// Each case is one line scanned as line 1: the messages it draws, with
// their columns, and all four tables as the scan leaves them.
#include "checker/rule_line_scanner.h"

#include <gtest/gtest.h>

#include "checker/messages.h"
#include "tests/test_support.h"

namespace gramvik::test {
namespace {

namespace m = messages;

// Columns start at 1 and count code points, not bytes: in ColumnsCountCodePoints the faulty letter
// is the eleventh character, though the Cyrillic before it takes two bytes a letter.
struct At {
  std::size_t column;
  std::string_view message;
};

// The fields are filled by position, so the order of the tables matters in each row. A table left
// out of a row is expected to be empty, not passed over.
struct ScanCase {
  std::string name;
  std::string line;
  std::vector<At> messages;
  std::vector<std::string> left = {};
  std::vector<std::string> right = {};
  std::vector<std::string> terminals = {};
  std::vector<std::string> serviceWords = {};
  friend void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }
};

// Holds everything one scan leaves behind, so that a single comparison covers messages and tables
// together, and an unexpected entry in one table fails a case about another.
struct Scanned {
  std::vector<ShownLine> errors;
  std::vector<std::string> left, right, terminals, serviceWords;
  friend bool operator==(const Scanned&, const Scanned&) = default;
};

// GoogleTest prints both sides of a failed comparison through this. The tables come without names,
// in the order left, right, terminals, service words.
std::ostream& operator<<(std::ostream& os, const Scanned& s) {
  for (const auto& e : s.errors) os << "\n  " << e;
  for (const auto* t : {&s.left, &s.right, &s.terminals, &s.serviceWords}) {
    os << "\n  table:";
    for (const auto& entry : *t) os << " [" << entry << "]";
  }
  return os;
}

// Starts from empty tables and an empty error area, so no case sees the entries of another.
Scanned scan(std::string_view line) {
  Tables tables;
  ErrorArea errors;
  RuleLineScanner scanner(tables, errors);
  scanner.ScanRuleLine(line, 1);
  Scanned s;
  // Message keeps the column apart from the shown line; the two are paired here into the same form
  // that fault builds in expected.
  for (const Message& msg : errors.lines()) s.errors.push_back({msg.errorLine(), msg.column});
  s.left = tables.LeftNames.entries();
  s.right = tables.RightNames.entries();
  s.terminals = tables.Terminals.entries();
  s.serviceWords = tables.ServiceWords.entries();
  return s;
}

Scanned expected(const ScanCase& c) {
  Scanned s;
  for (const At& at : c.messages) s.errors.push_back(fault(1, at.column, at.message));
  s.left = c.left;
  s.right = c.right;
  s.terminals = c.terminals;
  s.serviceWords = c.serviceWords;
  return s;
}

class RuleLineScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(RuleLineScannerTest, DrawsItsMessagesAndFillsTheTables) {
  const ScanCase& c = GetParam();
  EXPECT_EQ(scan(c.line), expected(c)) << "line: " << c.line;
}

// For a depth of 2 this gives "A = {{}} .". The depth must not be negative, as the cast would turn
// it into an enormous length.
std::string nested(int depth) {
  return "A = " + std::string(static_cast<std::size_t>(depth), '{') +
         std::string(static_cast<std::size_t>(depth), '}') + " .";
}

// The first braces after the line are the messages, empty throughout this table. A terminal goes
// among the service words too when it has more than one character, counted in code points: "😀"
// alone does not, while a tab, "Ё" and "😀" together do. Entries that differ only in case are one
// entry, kept in the spelling met first. Brackets inside a terminal are text, so in
// GroupLeftOpenByTerminal the quoted brace closes nothing, and the group left open draws no
// message.
const ScanCase kCorrectLines[] = {
    {"WholeRule", R"(Prog = "begin" { Stmt } "end" .)", {}, {"Prog"}, {"Stmt"}, {"begin", "end"}, {"begin", "end"}},
    {"NoBlanksAnywhere", "A=B.", {}, {"A"}, {"B"}},
    {"EmptyRightPart", "A = .", {}, {"A"}},
    {"DigitInsideNames", "A1 = B1 .", {}, {"A1"}, {"B1"}},
    {"OneCharacterTerminal", R"(A = "x" .)", {}, {"A"}, {}, {"x"}},
    {"ServiceWord", R"(A = "if" .)", {}, {"A"}, {}, {"if"}, {"if"}},
    {"EmptyTerminal", R"(A = "" .)", {}, {"A"}, {}, {""}},
    {"TerminalRepeatedInOtherCase", R"(A = "begin" | "BEGIN" .)", {}, {"A"}, {}, {"begin"}, {"begin"}},
    {"TerminalHoldsAnything", R"(A = "a b.c" .)", {}, {"A"}, {}, {"a b.c"}, {"a b.c"}},
    {"TerminalEndsIdentifiers", R"(A = B"x"C .)", {}, {"A"}, {"B", "C"}, {"x"}},
    {"NameRepeatedInOtherCase", "A = x | X | x1 .", {}, {"A"}, {"x", "x1"}},
    {"NestedGroups", "A = { [ B ] } .", {}, {"A"}, {"B"}},
    {"GroupLeftOpenByTerminal", R"(A = { "}" .)", {}, {"A"}, {}, {"}"}},
    {"EmptyGroupsAndBars", "A = [ ] { } | | .", {}, {"A"}},
    {"CyrillicAndUnderscore", "Имя_1 = Жук | _x .", {}, {"Имя_1"}, {"Жук", "_x"}},
    {"SelfReference", "A = A .", {}, {"A"}, {"A"}},
    {"CyrillicNamesFoldCase", "Ж = жук | ЖУК .", {}, {"Ж"}, {"жук"}},
    {"TerminalKeepsCharactersOutsideTheTable", "A = \"\tЁ😀\" .", {}, {"A"}, {}, {"\tЁ😀"}, {"\tЁ😀"}},
    {"OneCodePointIsOneCharacter", "A = \"😀\" .", {}, {"A"}, {}, {"😀"}},
    {"NulInsideTerminal",
     std::string("A = \"a\0b\" .", 11),
     {},
     {"A"},
     {},
     {std::string("a\0b", 3)},
     {std::string("a\0b", 3)}},
    {"HundredOpenGroups", nested(100), {}, {"A"}},
    {"DeeperThanAHundredGroups", nested(5000), {}, {"A"}},
};

// A fault of the line's end is placed one past its last character: "A = B" has 5 and draws column
// 6. A missing right part does not stop the scan, so "A = " draws column 4 and then 5. A wrong
// character does stop it: in Parenthesis the B behind the bracket never reaches the table. The
// left name is entered once the equals sign is met, so NameAlone leaves all tables empty. In
// FaultAfterDeepNesting 4 characters and 200 brackets come first, which puts the digit at column
// 205.
const ScanCase kFaultyLines[] = {
    {"RightStartIsLastCharacter", "A =.", {{4, m::NoRightPart}}, {"A"}},
    {"EqualsEndsTheLine", "A =", {{4, m::NoEndOfDefinition}}, {"A"}},
    {"BlankAfterEqualsEndsTheLine", "A = ", {{4, m::NoRightPart}, {5, m::NoEndOfDefinition}}, {"A"}},
    {"IdentifierRightAfterEqualsAtEnd", "A =B", {{4, m::NoRightPart}, {5, m::NoEndOfDefinition}}, {"A"}},
    {"OpenIdentifierAtEnd", "A = B", {{6, m::NoEndOfDefinition}}, {"A"}},
    {"NameAlone", "A", {{2, m::NoEndOfDefinition}}},
    {"BlanksAlone", "   ", {{4, m::NoEndOfDefinition}}},
    {"BlankBeforeName", " A = B .", {{2, m::BadIdentifier}}},
    {"TwoWordsOnTheLeft", "A B = C .", {{3, m::BadIdentifier}}},
    {"DigitAfterBlankOnTheLeft", "A 1 = B .", {{3, m::BadIdentifier}}},
    {"NameStartsWithDigit", "1A = B .", {{1, m::LeadingDigit}}},
    {"NoName", "= B .", {{1, m::NoLeftPart}}},
    {"BlankThenNoName", " = B .", {{2, m::NoLeftPart}}},
    {"FullStopOnTheLeft", "A.", {{2, m::BadLeftCharacter}}},
    {"BlankThenFullStop", " .", {{2, m::BadLeftCharacter}}},
    {"FullStopThenBlank", ". ", {{1, m::BadLeftCharacter}}},
    {"CapitalYoIsNoLetter", "Ёж = B .", {{1, m::BadLeftCharacter}}},
    {"TabOnTheLeft", "A\t= B .", {{2, m::BadLeftCharacter}}},
    {"QuoteOnTheLeft", R"("A" = B .)", {{1, m::BadLeftCharacter}}},
    {"DigitStartsIdentifier", "A = 1 .", {{5, m::BadRightCharacter}}, {"A"}},
    {"OtherEndsIdentifier", "A = B# .", {{6, m::BadRightCharacter}}, {"A"}, {"B"}},
    {"Parenthesis", "A = ( B ) .", {{5, m::BadRightCharacter}}, {"A"}},
    {"SecondEquals", "A = B = C .", {{7, m::BadRightCharacter}}, {"A"}, {"B"}},
    {"SmallYoInRightPart", "A = ёж .", {{5, m::BadRightCharacter}}, {"A"}},
    {"TabInRightPart", "A = B\t.", {{6, m::BadRightCharacter}}, {"A"}, {"B"}},
    {"NulInRightPart", std::string("A = \0 .", 7), {{5, m::BadRightCharacter}}, {"A"}},
    {"ReplacementCharacterIsOther", "A = \uFFFD .", {{5, m::BadRightCharacter}}, {"A"}},
    {"ColumnsCountCodePoints", "Жук = \"ё\" Ёж .", {{11, m::BadRightCharacter}}, {"Жук"}, {}, {"ё"}},
    {"CrossedGroups", "A = { [ B } ] .", {{11, m::BadGrouping}}, {"A"}, {"B"}},
    {"CloseBeforeOpen", "A = } { .", {{5, m::BadGrouping}}, {"A"}},
    {"BracketInsideTerminalIsNotPushed", R"(A = "[" ] .)", {{9, m::BadGrouping}}, {"A"}, {}, {"["}},
    {"BlankAfterFullStop", "A = B . ", {{8, m::TrailingCharacters}}, {"A"}, {"B"}},
    {"NameAfterFullStop", "A = B.C", {{7, m::TrailingCharacters}}, {"A"}, {"B"}},
    {"FaultAfterDeepNesting",
     "A = " + std::string(200, '[') + "1" + std::string(200, ']') + " .",
     {{205, m::BadRightCharacter}},
     {"A"}},
};

// The two tables are separate suites, so a failing test's name tells whether a correct or a faulty
// line was misjudged.
INSTANTIATE_TEST_SUITE_P(Correct, RuleLineScannerTest, ::testing::ValuesIn(kCorrectLines), caseName<ScanCase>);
INSTANTIATE_TEST_SUITE_P(Faulty, RuleLineScannerTest, ::testing::ValuesIn(kFaultyLines), caseName<ScanCase>);

// Terminals and names found on earlier lines of a run are not added again,
// and a line starts from a clean state whatever the last one left open.
TEST(RuleLineScannerAcrossLines, SeesEarlierEntriesAndNoEarlierState) {
  // Tables, errors and scanner are shared by the three lines here, unlike in scan, which makes new
  // ones for each line.
  Tables tables;
  ErrorArea errors;
  RuleLineScanner scanner(tables, errors);
  // The first line leaves a brace open without a message. The closing brace of the second must
  // therefore draw BadGrouping, which shows that the open one was forgotten in between.
  for (const char* line : {R"(A = "if" { B .)", R"(C = "IF" b } .)", "A = C ."}) scanner.ScanRuleLine(line, 1);
  // Left names are entered every time, so "A" stands here twice; in the right table "b" is dropped
  // because "B" is there already.
  EXPECT_EQ(tables.LeftNames.entries(), (std::vector<std::string>{"A", "C", "A"}));
  EXPECT_EQ(tables.RightNames.entries(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(tables.Terminals.entries(), std::vector<std::string>{"if"});
  EXPECT_EQ(tables.ServiceWords.entries(), std::vector<std::string>{"if"});
  // Asserted, not just expected, because the next line reads the first element.
  ASSERT_EQ(errors.lines().size(), 1u);
  EXPECT_EQ(errors.lines()[0].text, m::BadGrouping);
}

}  // namespace
}  // namespace gramvik::test
