// Each case is one line checked on its own as line 1: the faults it draws,
// with their columns, the name it defines, and the names and terminals of
// its right part in order, each occurrence apart.
#include "checker/line_result.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/test_support.h"

namespace gramvik {

// How a failed case prints its results.
void PrintTo(const LineResult& r, std::ostream* out) {
  std::ostream& os = *out;
  for (const Fault& f : r.faults) os << "\n  " << errorLine(f) << " @" << (f.span ? f.span->begin : 0);
  if (r.defined) os << "\n  defines [" << r.defined->text << "]";
  for (const LineSymbol& s : r.symbols)
    os << "\n  " << (s.kind == SymbolKind::Name ? "name" : "terminal") << " [" << s.text << "]";
}

}  // namespace gramvik

namespace gramvik::test {
namespace {

using enum FaultCode;

struct At {
  std::size_t column;
  FaultCode code;
};

struct ScanCase {
  std::string name;
  std::string line;
  std::vector<At> faults;
  std::vector<std::string> left = {};
  std::vector<std::string> names = {};
  std::vector<std::string> terminals = {};
  friend void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }
};

// The result a case expects, with no positions but the faults' columns.
LineResult expected(const ScanCase& c) {
  LineResult r;
  r.line = 1;
  for (const At& at : c.faults) r.faults.push_back(Fault{at.code, 1, Span{at.column, 0}});
  if (!c.left.empty()) r.defined = DefinedName{c.left.front(), {}, 0};
  for (const std::string& name : c.names) r.symbols.push_back({SymbolKind::Name, {}, name});
  for (const std::string& terminal : c.terminals) r.symbols.push_back({SymbolKind::Terminal, {}, terminal});
  return r;
}

// The case's fault columns begin the spans; their ends are tested apart.
// Names and terminals are compared each in its own order.
LineResult scanned(std::string_view line) {
  LineResult r = checkRuleLine(line, 1, Positions::Dropped);
  for (Fault& f : r.faults)
    if (f.span) f.span->end = 0;
  std::stable_partition(r.symbols.begin(), r.symbols.end(),
                        [](const LineSymbol& s) { return s.kind == SymbolKind::Name; });
  return r;
}

class RuleLineTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(RuleLineTest, DrawsItsFaultsAndHandsOnItsSymbols) {
  const ScanCase& c = GetParam();
  EXPECT_EQ(scanned(c.line), expected(c)) << "line: " << c.line;
}

std::string nested(int depth) {
  return "A = " + std::string(static_cast<std::size_t>(depth), '{') +
         std::string(static_cast<std::size_t>(depth), '}') + " .";
}

const ScanCase CorrectLines[] = {
    {"WholeRule", R"(Prog = "begin" { Stmt } "end" .)", {}, {"Prog"}, {"Stmt"}, {"begin", "end"}},
    {"NoBlanksAnywhere", "A=B.", {}, {"A"}, {"B"}},
    {"EmptyRightPart", "A = .", {}, {"A"}},
    {"DigitInsideNames", "A1 = B1 .", {}, {"A1"}, {"B1"}},
    {"OneCharacterTerminal", R"(A = "x" .)", {}, {"A"}, {}, {"x"}},
    {"ServiceWord", R"(A = "if" .)", {}, {"A"}, {}, {"if"}},
    {"EmptyTerminal", R"(A = "" .)", {}, {"A"}, {}, {""}},
    {"TerminalRepeatedInOtherCase", R"(A = "begin" | "BEGIN" .)", {}, {"A"}, {}, {"begin", "BEGIN"}},
    {"TerminalHoldsAnything", R"(A = "a b.c" .)", {}, {"A"}, {}, {"a b.c"}},
    {"TerminalEndsIdentifiers", R"(A = B"x"C .)", {}, {"A"}, {"B", "C"}, {"x"}},
    {"NameRepeatedInOtherCase", "A = x | X | x1 .", {}, {"A"}, {"x", "X", "x1"}},
    {"NestedGroups", "A = { [ B ] } .", {}, {"A"}, {"B"}},
    {"GroupLeftOpenByTerminal", R"(A = { "}" .)", {}, {"A"}, {}, {"}"}},
    {"EmptyGroupsAndBars", "A = [ ] { } | | .", {}, {"A"}},
    {"CyrillicAndUnderscore", "Имя_1 = Жук | _x .", {}, {"Имя_1"}, {"Жук", "_x"}},
    {"SelfReference", "A = A .", {}, {"A"}, {"A"}},
    {"CyrillicNamesInBothCases", "Ж = жук | ЖУК .", {}, {"Ж"}, {"жук", "ЖУК"}},
    {"TerminalKeepsCharactersOutsideTheTable", "A = \"\tЁ😀\" .", {}, {"A"}, {}, {"\tЁ😀"}},
    {"OneCodePointIsOneCharacter", "A = \"😀\" .", {}, {"A"}, {}, {"😀"}},
    {"NulInsideTerminal", std::string("A = \"a\0b\" .", 11), {}, {"A"}, {}, {std::string("a\0b", 3)}},
    {"HundredOpenGroups", nested(100), {}, {"A"}},
    {"DeeperThanAHundredGroups", nested(5000), {}, {"A"}},
};

const ScanCase FaultyLines[] = {
    {"RightStartIsLastCharacter", "A =.", {{4, NoRightPart}}, {"A"}},
    {"EqualsEndsTheLine", "A =", {{4, NoEndOfDefinition}}, {"A"}},
    {"BlankAfterEqualsEndsTheLine", "A = ", {{4, NoRightPart}, {5, NoEndOfDefinition}}, {"A"}},
    {"IdentifierRightAfterEqualsAtEnd", "A =B", {{4, NoRightPart}, {5, NoEndOfDefinition}}, {"A"}},
    {"OpenIdentifierAtEnd", "A = B", {{6, NoEndOfDefinition}}, {"A"}},
    {"NameAlone", "A", {{2, NoEndOfDefinition}}},
    {"BlanksAlone", "   ", {{4, NoEndOfDefinition}}},
    {"BlankBeforeName", " A = B .", {{2, BadIdentifier}}},
    {"TwoWordsOnTheLeft", "A B = C .", {{3, BadIdentifier}}},
    {"DigitAfterBlankOnTheLeft", "A 1 = B .", {{3, BadIdentifier}}},
    {"NameStartsWithDigit", "1A = B .", {{1, LeadingDigit}}},
    {"NoName", "= B .", {{1, NoLeftPart}}},
    {"BlankThenNoName", " = B .", {{2, NoLeftPart}}},
    {"FullStopOnTheLeft", "A.", {{2, BadLeftCharacter}}},
    {"BlankThenFullStop", " .", {{2, BadLeftCharacter}}},
    {"FullStopThenBlank", ". ", {{1, BadLeftCharacter}}},
    {"CapitalYoIsNoLetter", "Ёж = B .", {{1, BadLeftCharacter}}},
    {"TabOnTheLeft", "A\t= B .", {{2, BadLeftCharacter}}},
    {"QuoteOnTheLeft", R"("A" = B .)", {{1, BadLeftCharacter}}},
    {"DigitStartsIdentifier", "A = 1 .", {{5, BadRightCharacter}}, {"A"}},
    {"OtherEndsIdentifier", "A = B# .", {{6, BadRightCharacter}}, {"A"}, {"B"}},
    {"Parenthesis", "A = ( B ) .", {{5, BadRightCharacter}}, {"A"}},
    {"SecondEquals", "A = B = C .", {{7, BadRightCharacter}}, {"A"}, {"B"}},
    {"SmallYoInRightPart", "A = ёж .", {{5, BadRightCharacter}}, {"A"}},
    {"TabInRightPart", "A = B\t.", {{6, BadRightCharacter}}, {"A"}, {"B"}},
    {"NulInRightPart", std::string("A = \0 .", 7), {{5, BadRightCharacter}}, {"A"}},
    {"ReplacementCharacterIsOther", "A = \uFFFD .", {{5, BadRightCharacter}}, {"A"}},
    {"ColumnsCountCodePoints", "Жук = \"ё\" Ёж .", {{11, BadRightCharacter}}, {"Жук"}, {}, {"ё"}},
    {"CrossedGroups", "A = { [ B } ] .", {{11, BadGrouping}}, {"A"}, {"B"}},
    {"CloseBeforeOpen", "A = } { .", {{5, BadGrouping}}, {"A"}},
    {"BracketInsideTerminalIsNotPushed", R"(A = "[" ] .)", {{9, BadGrouping}}, {"A"}, {}, {"["}},
    {"BlankAfterFullStop", "A = B . ", {{8, TrailingCharacters}}, {"A"}, {"B"}},
    {"NameAfterFullStop", "A = B.C", {{7, TrailingCharacters}}, {"A"}, {"B"}},
    {"FaultAfterDeepNesting",
     "A = " + std::string(200, '[') + "1" + std::string(200, ']') + " .",
     {{205, BadRightCharacter}},
     {"A"}},
};

INSTANTIATE_TEST_SUITE_P(Correct, RuleLineTest, ::testing::ValuesIn(CorrectLines), caseName<ScanCase>);
INSTANTIATE_TEST_SUITE_P(Faulty, RuleLineTest, ::testing::ValuesIn(FaultyLines), caseName<ScanCase>);

// With positions kept, every symbol of the right part comes with its span
// in code points, whatever the characters before it take in UTF-8.
TEST(RuleLinePositions, SpanEverySymbolInCodePoints) {
  const LineResult r = checkRuleLine("Жук = { \"😀\" | Жжик_не } [ x ] .", 7);
  EXPECT_TRUE(r.faults.empty());
  ASSERT_TRUE(r.defined);
  EXPECT_EQ(r.defined->span, (Span{1, 4}));
  EXPECT_EQ(r.defined->equalsColumn, 5u);
  using K = SymbolKind;
  const std::vector<LineSymbol> expected = {
      {K::OpeningBrace, {7, 8}, ""},  {K::Terminal, {9, 12}, "😀"},       {K::Bar, {13, 14}, ""},
      {K::Name, {15, 22}, "Жжик_не"}, {K::ClosingBrace, {23, 24}, ""},   {K::OpeningBracket, {25, 26}, ""},
      {K::Name, {27, 28}, "x"},       {K::ClosingBracket, {29, 30}, ""}, {K::FullStop, {31, 32}, ""},
  };
  EXPECT_EQ(r.symbols, expected);

  // Without punctuation: the names and the terminals alone, with the same
  // spans, and the same name defined.
  const LineResult bare = checkRuleLine("Жук = { \"😀\" | Жжик_не } [ x ] .", 7, Positions::WithoutPunctuation);
  EXPECT_EQ(bare.defined, r.defined);
  EXPECT_EQ(bare.symbols, (std::vector<LineSymbol>{expected[1], expected[3], expected[6]}));
}

// Each fault covers the character or the run it is about; the balance
// counts speak of the whole line and cover nothing.
TEST(RuleLinePositions, FaultsSpanWhatTheySpeakOf) {
  struct Case {
    const char* line;
    FaultCode code;
    std::optional<Span> span;
  };
  const Case cases[] = {
      {"A B1 = C .", BadIdentifier, Span{3, 5}},
      {"1Жук = C .", LeadingDigit, Span{1, 5}},
      {" = C .", NoLeftPart, Span{2, 3}},
      {"Ж\t= C .", BadLeftCharacter, Span{2, 3}},
      {"A = [ } { ] .", BadGrouping, Span{7, 8}},
      {"A = 😀 .", BadRightCharacter, Span{5, 6}},
      {"A = B . xy", TrailingCharacters, Span{8, 11}},
      {"Жук = B", NoEndOfDefinition, Span{8, 8}},
      {"A = { .", UnbalancedBraces, std::nullopt},
  };
  for (const Case& c : cases) {
    const LineResult r = checkRuleLine(c.line, 1);
    ASSERT_EQ(r.faults.size(), 1u) << c.line;
    EXPECT_EQ(r.faults[0], (Fault{c.code, 1, c.span})) << c.line;
  }
  const LineResult r = checkRuleLine("A =Ж", 1);
  EXPECT_EQ(r.faults, (std::vector<Fault>{{NoRightPart, 1, Span{4, 5}}, {NoEndOfDefinition, 1, Span{5, 5}}}));
}

}  // namespace
}  // namespace gramvik::test

namespace gramvik {
namespace {

// The lines' join in chunks of any number of lines, on 1 to 8 threads, is
// the sequential check's, for a grammar that passes the gate with undefined
// names and for one with faults in several places; each line's number is
// its place, whatever number it was checked with.
TEST(JoinOfLines, EveryChunkAndThreadCountGivesTheSequentialCheck) {
  std::vector<std::string> valid;
  for (int i = 0; i < 60; ++i)
    valid.push_back("R" + std::to_string(i % 13) + " = \"t" + std::to_string(i % 6) + "\" { U" + std::to_string(i % 9) +
                    " } [ r" + std::to_string((i + 5) % 17) + " ] | \"Т" + std::to_string(i % 4) + "\" .");
  valid.insert(valid.begin() + 20, "");
  std::vector<std::string> faulty = valid;
  faulty[7] = "R7 = ( .";
  faulty[30] = "R30 = \"x .";
  faulty[59] = "R59 =";
  for (const auto* grammar : {&valid, &faulty}) {
    const CheckResult sequential = test::checkLines(*grammar);
    std::vector<LineResult> lines;
    for (const std::string& line : *grammar) lines.push_back(checkRuleLine(line, 1000));
    for (unsigned threads : {1u, 2u, 3u, 8u}) {
      ThreadPool pool(threads);
      for (std::size_t chunk = 1; chunk <= grammar->size() + 1; ++chunk)
        ASSERT_EQ(joinLines(lines, pool, chunk), sequential) << threads << " threads, chunks of " << chunk << " lines";
    }
  }
}

}  // namespace
}  // namespace gramvik
