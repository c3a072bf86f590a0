// gramvik-check as a user runs it: its three forms of output, encodings,
// exit statuses and the errors of unreadable input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/process_runner.h"
#include "tests/support/test_support.h"

namespace gramvik::test {
namespace {

// The input reaches the program on standard input; a test that passes a path leaves it empty.
ProcessResult gramvikCheck(const std::vector<std::string>& args, const std::string& input = "") {
  return runProcess(GRAMVIK_CHECK_PATH, args, input);
}

const std::string Expressions =
    "Expr = Term { \"+\" Term } .\r\n"
    "Term = Factor { \"*\" Factor } .\r\n"
    "Factor = \"x\" | \"(\" Expr \")\" | \"sin\" Arg .\r\n";

// An undefined name makes the status 1 but, unlike a fault, does not hide the tables.
TEST(GramvikCheck, PrintsUndefinedNamesAndTables) {
  const ProcessResult r = gramvikCheck({}, Expressions);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Нетерминал \"Arg\" не определен\n"
            "Таблица терминалов\n  +\n  *\n  x\n  (\n  )\n  sin\n"
            "Таблица нетерминалов\n  Expr\n  Term\n  Factor\n"
            "Таблица служебных слов\n  sin\n");
  EXPECT_EQ(r.err, "");
}

TEST(GramvikCheck, CleanGrammarExitsZero) {
  // "-" stands for standard input, and the last line is checked though no line end closes it. The
  // empty terminal prints as a row of two blanks and is no service word.
  const ProcessResult r = gramvikCheck({"-"}, "S = \"\" .");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Таблица терминалов\n  \nТаблица нетерминалов\n  S\nТаблица служебных слов\n");
}

TEST(GramvikCheck, FaultsHideTheTables) {
  const ProcessResult r = gramvikCheck({}, "S = A .\n\nT = ( .\nU = \"x .\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Строка (3): Некорректный символ в правой части.\n"
            "Строка (4): Лишние или отсутствующие кавычки.\n");
}

TEST(GramvikCheck, ReadsWindows1251ByDefault) {
  // The Ctrl-Z that begins the second line ends the text. Were the rest read, " = x" would draw a
  // fault and the status would be 1.
  const ProcessResult r = gramvikCheck({}, "\xC6\xF3\xEA = \"\xB8\" .\r\n\x1A = x");  // Жук = "ё" .
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Таблица терминалов\n  ё\nТаблица нетерминалов\n  Жук\nТаблица служебных слов\n");
}

TEST(GramvikCheck, ReadsUtf8OnRequest) {
  // The lone \xD0 lacks its second byte, so it becomes a replacement character, which no name may
  // hold. The \xFF inside the terminal is no fault; the run below, on a grammar without faults,
  // shows what it turns into.
  const ProcessResult r = gramvikCheck({"--encoding", "utf-8"}, "Жук = \"\xFF!\" .\n\xD0 = x .");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Строка (2): Некорректный символ в левой части.\n");
  EXPECT_EQ(gramvikCheck({"--encoding", "UTF-8"}, "A = \"\xFF!\" .").out,
            "Таблица терминалов\n  \uFFFD!\nТаблица нетерминалов\n  A\nТаблица служебных слов\n  \uFFFD!\n");
}

TEST(GramvikCheck, GnuFormatNamesFileLineAndColumn) {
  const std::string path = ::testing::TempDir() + "gramvik_gnu_" + std::to_string(::getpid()) + ".txt";
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the program opens it.
  std::ofstream(path, std::ios::binary) << "S = A .\nT = { .\nU =";
  const ProcessResult r = gramvikCheck({"--format", "gnu", path});
  EXPECT_EQ(r.status, 1);
  // The brace count speaks of the whole line, so its message has no column. "U =" ends after three
  // characters, and the missing end is told at column 4, one past the last.
  EXPECT_EQ(r.out, path + ":2: Лишние или отсутсвующие {} скобки.\n" + path + ":3:4: Конец определения отсутствует.\n");
  EXPECT_EQ(gramvikCheck({"--format", "gnu"}, "S = A .").out, "-:1:5: Нетерминал \"A\" не определен\n");
  std::remove(path.c_str());
}

TEST(GramvikCheck, JsonHoldsMessagesAndTables) {
  const auto json = nlohmann::json::parse(gramvikCheck({"--json"}, Expressions).out);
  EXPECT_EQ(json["messages"],
            nlohmann::json::parse(R"([{"code": "undefined-name", "severity": "error", "line": 3, "column": 37,
                                       "text": "Нетерминал \"Arg\" не определен"}])"));
  EXPECT_EQ(json["tables_shown"], true);
  EXPECT_EQ(json["terminals"], nlohmann::json({"+", "*", "x", "(", ")", "sin"}));
  EXPECT_EQ(json["nonterminals"], nlohmann::json({"Expr", "Term", "Factor"}));
  EXPECT_EQ(json["service_words"], nlohmann::json({"sin"}));

  const auto faulty = nlohmann::json::parse(gramvikCheck({"--json"}, "S = \"if\" .\nT = [ .").out);
  // With a fault the tables stay in the object as empty lists, and tables_shown tells them from
  // the tables of an empty grammar. A fault with no column has null there.
  EXPECT_EQ(faulty, nlohmann::json::parse(R"({"messages": [{"code": "unbalanced-brackets", "severity": "error",
      "line": 2, "column": null,
      "text": "Строка (2): Лишние или отсутствующие [] скобки."}], "tables_shown": false,
      "terminals": [], "nonterminals": [], "service_words": []})"));
}

TEST(GramvikCheck, ExampleChecksClean) {
  const ProcessResult r = gramvikCheck({"--json", GRAMVIK_SOURCE_DIR "/example.txt"});
  // The outputs are printed on failure, as the JSON below is worth parsing only after a clean run.
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto json = nlohmann::json::parse(r.out);
  EXPECT_TRUE(json["messages"].empty());
  EXPECT_FALSE(json["terminals"].empty());
  EXPECT_FALSE(json["nonterminals"].empty());
  EXPECT_FALSE(json["service_words"].empty());
}

struct FailureCase {
  std::string name;
  std::vector<std::string> args;
  std::string errorPart;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class GramvikCheckFailure : public ::testing::TestWithParam<FailureCase> {};

// Status 2 is for input that can't be read, apart from the 1 of a grammar with messages. Nothing
// may have reached standard output by then.
TEST_P(GramvikCheckFailure, ExitsTwoWithOneLineOnStandardError) {
  const ProcessResult r = gramvikCheck(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(GetParam().errorPart), std::string::npos) << r.err;
}

const FailureCase Failures[] = {
    {"MissingFile",
     {"/nonexistent/grammar.txt"},
     "gramvik-check: /nonexistent/grammar.txt: No such file or directory\n"},
    {"Folder", {"/"}, "gramvik-check: /: Is a directory\n"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, GramvikCheckFailure, ::testing::ValuesIn(Failures), caseName<FailureCase>);

// Inputs that are read to their end but are no proper grammar.

TEST(GramvikCheck, MendsInvalidUtf8AndGoesOn) {
  // \xFF is a character of its own after B, hence column 6. \xC0\xAF is an overlong form that
  // UTF-8 forbids; the fault is told where it begins, at column 5, and the digit after it draws no
  // second one.
  const ProcessResult r = gramvikCheck({"--encoding", "utf-8", "--format", "gnu"}, "A = B\xFF .\nC = \xC0\xAF 1 .\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "-:1:6: Некорректный символ в правой части.\n"
            "-:2:5: Некорректный символ в правой части.\n");
}

// A string literal with the NUL bytes inside it.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
  // The length has to be given, as a string made from the pointer alone would stop at the first
  // NUL. N counts the closing NUL, so "a\0b" has N = 4 and gives three bytes.
  return std::string(literal, N - 1);
}

// NUL, Ctrl-Z and every other byte inside a line are characters of the line;
// only a lone CR is dropped, as the line ends of a text file say.
TEST(GramvikCheck, KeepsEveryByteOfALine) {
  const ProcessResult r = gramvikCheck({}, bytes("S = \"a\0b\x1A\x01\x7F\x98\xFF\r!\" .\r\n"));
  EXPECT_EQ(r.status, 0);
  // The same characters in UTF-8: \xFF is я in Windows-1251, \x98, which has no letter there,
  // comes out as U+0098, and the CR before "!" is gone.
  const std::string terminal = bytes("a\0b\x1A\x01\x7F\u0098я!");
  EXPECT_EQ(r.out, "Таблица терминалов\n  " + terminal + "\nТаблица нетерминалов\n  S\nТаблица служебных слов\n  " +
                       terminal + "\n");
}

TEST(GramvikCheck, TenMillionEmptyLinesDrawNoMessage) {
  const ProcessResult r = gramvikCheck({}, std::string(10'000'000, '\n'));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Таблица терминалов\nТаблица нетерминалов\nТаблица служебных слов\n");
}

// A line longer than all the memory the program may have.
TEST(GramvikCheck, TellsMemoryRunningOut) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit, and their allocators end the "
                  "program instead of throwing";
#endif
  // The line takes 128 MiB and the address space is held to 112 MiB below, so it can't be kept in
  // memory whole, however it is read.
  const std::string line = "A = \"" + std::string(std::size_t{128} << 20, 'x') + "\" .";
  const ProcessResult r =
      runProcess("/usr/bin/prlimit", {"--as=" + std::to_string(112 << 20), GRAMVIK_CHECK_PATH}, line);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "gramvik-check: standard input: Cannot allocate memory\n");
}

// Files that cannot be read to their end: exit status 2, one line on standard
// error that names the file and the reason, and nothing on standard output.
class GramvikCheckUnreadable : public ::testing::Test {
 protected:
  // The first 600000 bytes hold no line end, so a read that fails after 300000 bytes stops inside
  // the first line.
  void SetUp() override { std::ofstream(path_, std::ios::binary) << std::string(600'000, 'x') << " = \"x\" .\n"; }
  // Removing a file needs rights to its folder, not to the file, so this works after the test that
  // takes all permissions away.
  void TearDown() override { std::remove(path_.c_str()); }

  // The error output is compared whole, so a second line or a missing path fails the test.
  void expectFailure(const ProcessResult& r, const std::string& reason) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "gramvik-check: " + path_ + ": " + reason + "\n");
  }

  const std::string path_ = ::testing::TempDir() + "gramvik_unreadable_" + std::to_string(::getpid()) + ".txt";
};

TEST_F(GramvikCheckUnreadable, WithoutReadPermission) {
  ASSERT_EQ(::chmod(path_.c_str(), 0), 0);
  // Root reads any file; without the capabilities that let it, it is held
  // to the permission bits as every other user is.
  const ProcessResult r =
      ::geteuid() == 0 ? runProcess("/usr/bin/setpriv",
                                    {"--bounding-set=-dac_override,-dac_read_search", "--", GRAMVIK_CHECK_PATH, path_})
                       : gramvikCheck({path_});
  expectFailure(r, "Permission denied");
}

TEST_F(GramvikCheckUnreadable, ReadFailingHalfWay) {
  const char* asanOptions = std::getenv("ASAN_OPTIONS");
  ProcessOptions options;
  // The preloaded library is told to fail after 300000 bytes, about half of the file. Options
  // already set for the sanitizer are kept, with the new one joined on after a colon; with none
  // set the text before the colon is empty.
  options.environment = {"LD_PRELOAD=" FAILING_READ_PRELOAD_PATH, "GRAMVIK_TEST_READ_FAILS_AFTER=300000",
                         // The preloaded read comes before the sanitizer's own library.
                         std::string("ASAN_OPTIONS=") + (asanOptions ? asanOptions : "") + ":verify_asan_link_order=0"};
  expectFailure(runProcess(GRAMVIK_CHECK_PATH, {path_}, options), "Input/output error");
}

TEST(GramvikCheck, EmptyInputShowsEmptyTables) {
  const ProcessResult r = gramvikCheck({}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Таблица терминалов\nТаблица нетерминалов\nТаблица служебных слов\n");
}

TEST(GramvikCheck, AFailedWriteIsNoSuccess) {
  // Writes to /dev/full fail for want of space. The grammar has no fault, so a status of 0 here
  // would mean that the lost output went unnoticed.
  const ProcessResult r = runProcess(GRAMVIK_CHECK_PATH, {}, "S = \"x\" .", "/dev/full");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "gramvik-check: standard output: No space left on device\n");
}

// Any number of threads gives the same output, byte for byte, in each form.
TEST(GramvikCheck, ThreadsChangeNothingInTheOutput) {
  std::string grammar;
  // Each rule uses the next one, so the last leaves R30000 undefined; with U0 to U36 that makes 38
  // undefined names and status 1. The terminals repeat every 1000 rules, so equal texts lie far
  // apart in the input.
  for (int i = 0; i < 30000; ++i) {
    const std::string n = std::to_string(i);
    grammar += "R" + n + " = \"kw" + std::to_string(i % 1000) + "\" R" + std::to_string(i + 1) + " U" +
               std::to_string(i % 37) + " | \"\xE5\" .\r\n";
  }
  std::string faulty = grammar;
  // Only the definition is followed by " =", so the use of R29000 in the rule before is not
  // touched. The new text has the same length and puts a digit where the equals sign was, a fault
  // near the end of the input.
  faulty.replace(faulty.find("R29000 ="), 8, "R29000 1");
  for (const std::string* text : {&grammar, &faulty}) {
    for (const std::vector<std::string>& format : {std::vector<std::string>{}, {"--json"}, {"--format", "gnu"}}) {
      std::vector<std::string> args = format;
      // The count must be the last argument, as the loop below replaces it through args.back().
      args.insert(args.end(), {"--threads", "1"});
      const ProcessResult one = gramvikCheck(args, *text);
      ASSERT_EQ(one.status, 1);
      for (const char* threads : {"2", "7"}) {
        args.back() = threads;
        const ProcessResult many = gramvikCheck(args, *text);
        EXPECT_EQ(many.status, one.status);
        // Compared as a truth value, so that a failure doesn't print two outputs of many thousand
        // lines.
        EXPECT_TRUE(many.out == one.out) << threads << " threads differ";
      }
    }
  }
}

}  // namespace
}  // namespace gramvik::test
