// gramvik-check's arguments: each option takes exactly what it names, a
// usage error is exit status 2 with one Russian line and nothing on
// standard output whatever the grammar holds, and the help is Russian,
// made of words rather than of the parser's notation.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/process_runner.h"
#include "tests/support/test_support.h"

namespace gramvik::test {
namespace {

// Runs the program at GRAMVIK_CHECK_PATH with a grammar on its standard input and compares the
// exit status and both output streams with what is expected. Two tables drive two parameterized
// tests: UsageCases holds argument lists that must be refused, AcceptedCases near neighbours of
// them that must pass. The help and version tests stand apart and give an empty grammar. The cases
// share only the constant grammars, which must stay defined above the tables that copy them during
// static initialization.
ProcessResult gramvikCheck(const std::vector<std::string>& args, const std::string& input) {
  return runProcess(GRAMVIK_CHECK_PATH, args, input);
}

// Every name used here is also defined, which the accepted cases rely on for status 0; an
// undefined name would make the check end with 1.
const std::string Clean = "S = \"x\" T .\nT = \"y\" .\n";
// The right part is at fault but the left part still names S, so a start symbol can be matched
// against a line that fails the check.
const std::string Faulty = "S = ( .\n";
// Ends in its own newline because it closes the exact text expected on standard error.
constexpr std::string_view HelpPointer = "Справка: gramvik-check --help\n";

struct UsageCase {
  std::string name;
  std::vector<std::string> args;
  std::string grammar;
  std::string error;  // the first line on standard error, after "gramvik-check: "
  // GoogleTest finds this by argument-dependent lookup and shows the case's name in place of its
  // contents.
  friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class UsageError : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, ExitsTwoWithOneRussianLine) {
  const UsageCase& c = GetParam();
  const ProcessResult r = gramvikCheck(c.args, c.grammar);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Comparing the whole stream also catches a second message. For -x it must be "gramvik-check:
  // неизвестный параметр -x", a newline, then the pointer to the help.
  EXPECT_EQ(r.err, "gramvik-check: " + c.error + "\n" + std::string(HelpPointer));
}

// The thread counts 0 and 1025 sit just outside the range whose top, 1024, is accepted further
// down. The twenty-digit count exceeds what 64 bits hold, yet must be reported as out of range
// with its digits intact, not as a malformed number.
const UsageCase UsageCases[] = {
    {"UnknownOption", {"--bogus"}, Clean, "неизвестный параметр --bogus"},
    {"ShortUnknownOption", {"-x"}, Clean, "неизвестный параметр -x"},
    {"PrefixOfAnOption", {"--thr", "2"}, Clean, "неизвестный параметр --thr"},
    {"SecondFile", {"a", "b"}, Clean, "лишний аргумент: b"},
    {"SecondFileAfterTheEndOfOptions", {"-", "--", "-"}, Clean, "лишний аргумент: -"},
    {"EncodingByNumber", {"--encoding", "1"}, Clean, "--encoding: нет такой кодировки: «1»; есть windows-1251 и utf-8"},
    {"EncodingUnknown",
     {"--encoding=koi8-r"},
     Clean,
     "--encoding: нет такой кодировки: «koi8-r»; есть windows-1251 и utf-8"},
    {"FormatByNumber", {"--format", "1"}, Clean, "--format: нет такого формата: «1»; есть только gnu"},
    {"FormatUnknown", {"--format", "xml"}, Clean, "--format: нет такого формата: «xml»; есть только gnu"},
    {"ThreadsInHexadecimal", {"--threads", "0x10"}, Clean, "--threads: не число: «0x10»"},
    {"ThreadsAWord", {"--threads", "abc"}, Clean, "--threads: не число: «abc»"},
    {"ThreadsSigned", {"--threads=+5"}, Clean, "--threads: не число: «+5»"},
    {"ThreadsEmpty", {"--threads="}, Clean, "--threads: не число: «»"},
    {"ThreadsNone", {"--threads", "0"}, Clean, "--threads: число потоков от 1 до 1024, а не 0"},
    {"ThreadsTooMany", {"--threads", "1025"}, Clean, "--threads: число потоков от 1 до 1024, а не 1025"},
    {"ThreadsPastAnyInteger",
     {"--threads", "99999999999999999999"},
     Clean,
     "--threads: число потоков от 1 до 1024, а не 99999999999999999999"},
    {"ThreadsTwice", {"--threads", "1", "--threads", "2"}, Clean, "параметр --threads задан дважды"},
    {"FlagWithAValue", {"--json=0"}, Clean, "параметр --json не принимает значения"},
    {"JsonAndGnuTogether", {"--json", "--format", "gnu"}, Clean, "--json и --format не задаются вместе"},
    {"ValueMissingAtTheEnd", {"--analyze", "--start"}, Clean, "после --start нужно значение ИМЯ"},
    {"ValueMissingBeforeAnOption", {"--start", "--analyze"}, Clean, "после --start нужно значение ИМЯ"},
    {"StartWithoutAnalysis",
     {"--start", "S"},
     Clean,
     "--start задает начальный символ анализа и нужен вместе с --analyze"},
    {"StartThatNoRuleDefines", {"--analyze", "--start", "Expr"}, Clean, "--start: ни одно правило не определяет Expr"},
    // Mended as a grammar would be, so that the message stays UTF-8.
    {"StartInMalformedUtf8",
     {"--analyze", "--start", "S\xFF"},
     Clean,
     "--start: ни одно правило не определяет S\uFFFD"},
    {"StartThatNoFaultyLineDefines",
     {"--analyze", "--start", "Nope"},
     Faulty,
     "--start: ни одно правило не определяет Nope"},
    {"StartWithALeftPartInFault",
     {"--analyze", "--start", "S"},
     "S 1 = \"x\" .\n",
     "--start: ни одно правило не определяет S"},
    {"EmptyFolder", {"--diagrams", ""}, Clean, "--diagrams: пустое имя папки"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, UsageError, ::testing::ValuesIn(UsageCases), caseName<UsageCase>);

struct AcceptedCase {
  std::string name;
  std::vector<std::string> args;
  std::string grammar;
  // 0 for a grammar without messages, 1 when the check finds faults; 2 belongs to the usage errors
  // above.
  int status;
  friend void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }
};

class Accepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(Accepted, RunsWithoutAWordOnStandardError) {
  const ProcessResult r = gramvikCheck(GetParam().args, GetParam().grammar);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_NE(r.out, "");
  // Holds for status 1 too: faults in the grammar are results and go to standard output.
  EXPECT_EQ(r.err, "");
}

const AcceptedCase AcceptedCases[] = {
    {"EncodingIgnoringCase", {"--encoding=UTF-8"}, Clean, 0},
    {"FormatIgnoringCase", {"--format", "GNU", "--analyze"}, Clean, 0},
    {"ThreadsWithLeadingZeros", {"--threads", "0007"}, Clean, 0},
    {"MostThreads", {"--threads=1024"}, Clean, 0},
    {"FlagTwice", {"--json", "--json"}, Clean, 0},
    {"StandardInputAfterTheEndOfOptions", {"--", "-"}, Clean, 0},
    // The faulty line's left part defines its name: the grammar is not
    // analysed, and the start symbol was no mistake.
    {"StartOnAFaultyLine", {"--analyze", "--start", "s"}, Faulty, 1},
    {"StartOnALineThatFailsItsBalance", {"--analyze", "--start", "S"}, "S = \"x .\n", 1},
};

INSTANTIATE_TEST_SUITE_P(Arguments, Accepted, ::testing::ValuesIn(AcceptedCases), caseName<AcceptedCase>);

TEST(Help, IsRussianAndShowsEveryOptionInWords) {
  const ProcessResult r = gramvikCheck({"--help"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(r.out.rfind("Использование: gramvik-check [ПАРАМЕТРЫ] [ФАЙЛ]\n", 0), 0u) << r.out;
  // The newline and two spaces before, and the space after, tie each match to an option's own row,
  // so a mention inside a description does not count.
  for (const char* option : {"--encoding КОДИРОВКА", "--json", "--format gnu", "--threads N", "--start ИМЯ",
                             "--analyze", "--diagrams ПАПКА", "-h, --help", "--version"})
    EXPECT_NE(r.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  for (const char* notation : {"{", "->", "ENUM", "TEXT", "UINT", "Options", "Usage"})
    EXPECT_EQ(r.out.find(notation), std::string::npos) << notation;
  std::size_t widest = 0;
  // Measures each line that ends in a newline; text after the last newline would go unmeasured.
  for (std::size_t begin = 0, end; (end = r.out.find('\n', begin)) != std::string::npos; begin = end + 1) {
    const std::string_view line = std::string_view(r.out).substr(begin, end - begin);
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes, whose top bits are 10. Ж
    // is D0 96: D0 is counted and 96 is not, giving 1. Counting bytes would make Russian lines
    // seem about twice as wide.
    widest = std::max<std::size_t>(widest, static_cast<std::size_t>(std::count_if(
                                               line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; })));
  }
  EXPECT_LE(widest, 79u);
  // The unknown option comes first and would alone end with status 2, so this shows that help wins
  // over an error met before it.
  EXPECT_EQ(gramvikCheck({"--bogus", "-h"}, "").out, r.out) << "help is answered whatever else is given";
}

TEST(Version, NamesTheProgram) {
  const ProcessResult r = gramvikCheck({"--version"}, "");
  EXPECT_EQ(r.status, 0);
  // Only the prefix is fixed, so a new version number does not break the test.
  EXPECT_EQ(r.out.rfind("gramvik-check ", 0), 0u);
}

}  // namespace
}  // namespace gramvik::test
