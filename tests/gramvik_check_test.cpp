// gramvik-check as a user runs it: its three forms of output, encodings,
// exit statuses and the errors of unreadable input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

#include "tests/process_runner.h"
#include "tests/test_support.h"

namespace gramvik::test {
namespace {

// Runs the program to its end with `input` on its standard input. With no file argument, or with
// "-", the program reads that input.
ProcessResult gramvikCheck(const std::vector<std::string>& args, const std::string& input = "") {
  return runProcess(GRAMVIK_CHECK_PATH, args, input);
}

const std::string kExpressions =
    "Expr = Term { \"+\" Term } .\r\n"
    "Term = Factor { \"*\" Factor } .\r\n"
    "Factor = \"x\" | \"(\" Expr \")\" | \"sin\" Arg .\r\n";

// An undefined name gives status 1 but, unlike a fault in a line, leaves the tables shown. Entries
// come in the order they first occur, and a service word is listed among the terminals too.
TEST(GramvikCheck, PrintsUndefinedNamesAndTables) {
  const ProcessResult r = gramvikCheck({}, kExpressions);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Нетерминал \"Arg\" не определен\n"
            "Таблица терминалов\n  +\n  *\n  x\n  (\n  )\n  sin\n"
            "Таблица нетерминалов\n  Expr\n  Term\n  Factor\n"
            "Таблица служебных слов\n  sin\n");
  EXPECT_EQ(r.err, "");
}

TEST(GramvikCheck, CleanGrammarExitsZero) {
  // The empty terminal is an entry of its own, printed as a line of two spaces and nothing more.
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
  const ProcessResult r = gramvikCheck({}, "\xC6\xF3\xEA = \"\xB8\" .\r\n\x1A = x");  // Жук = "ё" .
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Таблица терминалов\n  ё\nТаблица нетерминалов\n  Жук\nТаблица служебных слов\n");
}

TEST(GramvikCheck, ReadsUtf8OnRequest) {
  const ProcessResult r = gramvikCheck({"--encoding", "utf-8"}, "Жук = \"\xFF!\" .\n\xD0 = x .");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Строка (2): Некорректный символ в левой части.\n");
  // The bad byte reaches the tables as U+FFFD. The encoding's name is taken in capitals too.
  EXPECT_EQ(gramvikCheck({"--encoding", "UTF-8"}, "A = \"\xFF!\" .").out,
            "Таблица терминалов\n  \uFFFD!\nТаблица нетерминалов\n  A\nТаблица служебных слов\n  \uFFFD!\n");
}

TEST(GramvikCheck, GnuFormatNamesFileLineAndColumn) {
  const std::string path = ::testing::TempDir() + "gramvik_gnu.txt";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the program opens it. The last line has no line end and is checked all the same.
  std::ofstream(path, std::ios::binary) << "S = A .\nT = { .\nU =";
  const ProcessResult r = gramvikCheck({"--format", "gnu", path});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, path + ":2: Лишние или отсутсвующие {} скобки.\n" + path + ":3:4: Конец определения отсутствует.\n");
  EXPECT_EQ(gramvikCheck({"--format", "gnu"}, "S = A .").out, "-:1:5: Нетерминал \"A\" не определен\n");
  std::remove(path.c_str());
}

TEST(GramvikCheck, JsonHoldsMessagesAndTables) {
  const auto json = nlohmann::json::parse(gramvikCheck({"--json"}, kExpressions).out);
  EXPECT_EQ(json["messages"],
            nlohmann::json::parse(R"([{"line": 3, "column": 37, "text": "Нетерминал \"Arg\" не определен"}])"));
  EXPECT_EQ(json["tables_shown"], true);
  EXPECT_EQ(json["terminals"], nlohmann::json({"+", "*", "x", "(", ")", "sin"}));
  EXPECT_EQ(json["nonterminals"], nlohmann::json({"Expr", "Term", "Factor"}));
  EXPECT_EQ(json["service_words"], nlohmann::json({"sin"}));

  const auto faulty = nlohmann::json::parse(gramvikCheck({"--json"}, "S = \"if\" .\nT = [ .").out);
  EXPECT_EQ(faulty, nlohmann::json::parse(R"({"messages": [{"line": 2, "column": null,
      "text": "Строка (2): Лишние или отсутствующие [] скобки."}], "tables_shown": false,
      "terminals": [], "nonterminals": [], "service_words": []})"));
}

TEST(GramvikCheck, ExampleChecksClean) {
  const ProcessResult r = gramvikCheck({"--json", GRAMVIK_SOURCE_DIR "/example.txt"});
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
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // bytes.
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class GramvikCheckFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GramvikCheckFailure, ExitsTwoWithOneLineOnStandardError) {
  const ProcessResult r = gramvikCheck(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(GetParam().errorPart), std::string::npos) << r.err;
}

// The first two cases give the whole message, which the system's error text completes. The others
// give only a part, so the rest of the wording may change freely.
const FailureCase kFailures[] = {
    {"MissingFile",
     {"/nonexistent/grammar.txt"},
     "gramvik-check: /nonexistent/grammar.txt: No such file or directory\n"},
    {"Folder", {"/"}, "gramvik-check: /: Is a directory\n"},
    {"UnknownOption", {"--bogus"}, "--bogus"},
    {"UnknownEncoding", {"--encoding", "koi8-r", "-"}, "koi8-r"},
    {"UnknownFormat", {"--format", "xml"}, "xml"},
    {"JsonAndGnuTogether", {"--json", "--format", "gnu"}, "excludes"},
    {"TwoFiles", {"a", "b"}, "b"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, GramvikCheckFailure, ::testing::ValuesIn(kFailures), caseName<FailureCase>);

TEST(GramvikCheck, EmptyInputShowsEmptyTables) {
  const ProcessResult r = gramvikCheck({}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Таблица терминалов\nТаблица нетерминалов\nТаблица служебных слов\n");
}

TEST(GramvikCheck, AFailedWriteIsNoSuccess) {
  // Every write to /dev/full fails with ENOSPC. The grammar is without fault, so status 2 can come
  // only from the lost output.
  const ProcessResult r = runProcess(GRAMVIK_CHECK_PATH, {}, "S = \"x\" .", "/dev/full");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "gramvik-check: standard output: No space left on device\n");
}

TEST(GramvikCheck, AnswersHelpAndVersion) {
  const ProcessResult help = gramvikCheck({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--encoding"), std::string::npos);
  const ProcessResult version = gramvikCheck({"--version"});
  EXPECT_EQ(version.status, 0);
  // A search from the end limited to position 0 finds the text only as a prefix, so the version
  // number itself is not fixed here.
  EXPECT_EQ(version.out.rfind("gramvik-check ", 0), 0u);
}

}  // namespace
}  // namespace gramvik::test
