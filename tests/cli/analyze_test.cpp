// gramvik-check --analyze as a user runs it: the analysis after the check in
// each of the three forms, --start, and the exit statuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

#include "tests/support/process_runner.h"
#include "tests/support/test_support.h"

namespace gramvik::test {
namespace {

// Without a path among the arguments the program reads the grammar from standard input, which is
// where the input goes.
ProcessResult gramvikCheck(const std::vector<std::string>& args, const std::string& input = "") {
  return runProcess(GRAMVIK_CHECK_PATH, args, input);
}

// A dangling else, with Windows-1251 line ends.
const std::string DanglingElseGrammar =
    "Stmt = \"if\" Cond \"then\" Stmt [ \"else\" Stmt ] | \"go\" .\r\n"
    "Cond = \"c\" .\r\n";

// What the check prints with no analysis. It stands apart so that one test can compare it both
// with the start of the analysed output and with the whole output of a plain check.
const std::string CheckText =
    "Таблица терминалов\n  if\n  then\n  else\n  go\n  c\n"
    "Таблица нетерминалов\n  Stmt\n  Cond\n"
    "Таблица служебных слов\n  if\n  then\n  else\n  go\n";

const std::string ConflictText =
    "Конфликт LL(1) в [ ]: содержимое может начинаться с того, что идет за скобками: \"else\".";
const std::string VerdictText = "Грамматика не удовлетворяет условиям LL(1): конфликтов: 1.";

// Column 30 is the opening bracket of the group with "else". An inner Stmt may itself be followed
// by "else", so on seeing it a parser with one token of lookahead can't tell whether to enter the
// group or leave it. The warning alone makes the status 1, as the check finds no fault.
TEST(GramvikCheckAnalyze, TextFormComesAfterTheCheck) {
  const ProcessResult r = gramvikCheck({"--analyze"}, DanglingElseGrammar);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, CheckText +
                       "Анализ грамматики\n"
                       "1:30: предупреждение: " +
                       ConflictText + " [ll1-option]\n1:1: замечание: " + VerdictText + " [verdict]\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(gramvikCheck({}, DanglingElseGrammar).out, CheckText) << "the check alone prints what it always did";
}

TEST(GramvikCheckAnalyze, GnuFormNamesTheFile) {
  // The process number in the name keeps test processes running at the same time from sharing the
  // file.
  const std::string path = ::testing::TempDir() + "gramvik_analyze_gnu_" + std::to_string(::getpid()) + ".txt";
  // A is one letter from S and from B: S is defined first.
  std::ofstream(path, std::ios::binary) << "S = A B .\nB = \"b\" .\n";
  const ProcessResult r = gramvikCheck({"--analyze", "--format", "gnu", path});
  EXPECT_EQ(r.status, 1);
  // The undefined name is told twice at 1:5, first by the check and then by the analysis with its
  // suggestion. With a name undefined the LL(1) conditions are left unchecked, and the verdict
  // says so.
  EXPECT_EQ(r.out, path + ":1:5: Нетерминал \"A\" не определен\n" + path +
                       ":1:5: note: Нетерминал «A» не определен; возможно, имелся в виду «S». [did-you-mean]\n" + path +
                       ":1:1: note: Условия LL(1) не проверены: есть неопределенные нетерминалы. [verdict]\n");
  std::remove(path.c_str());
}

TEST(GramvikCheckAnalyze, JsonGainsTheAnalysis) {
  const ProcessResult r = gramvikCheck({"--analyze", "--json"}, DanglingElseGrammar);
  EXPECT_EQ(r.status, 1);
  const auto json = nlohmann::json::parse(r.out);
  EXPECT_EQ(json["terminals"], nlohmann::json({"if", "then", "else", "go", "c"}));
  // "else" follows Stmt from the optional group, and the end of input follows it because Stmt is
  // the start symbol. Cond stands only before "then", so that is all that follows it.
  nlohmann::json expected = nlohmann::json::parse(R"({
    "start": "Stmt", "analysed": true,
    "findings": [
      {"code": "ll1-option", "severity": "warning", "line": 1, "column": 30, "tokens": ["else"],
       "end_of_input": false, "related": []},
      {"code": "verdict", "severity": "note", "line": 1, "column": 1, "tokens": [], "end_of_input": false,
       "related": []}],
    "rules": [
      {"name": "Stmt", "line": 1, "reachable": true, "productive": true, "nullable": false, "first": ["if", "go"],
       "follow": ["else"], "follow_end_of_input": true},
      {"name": "Cond", "line": 2, "reachable": true, "productive": true, "nullable": false, "first": ["c"],
       "follow": ["then"], "follow_end_of_input": false}]})");
  // The two texts are put in from the constants of the text form, so both forms are held to the
  // same wording.
  expected["findings"][0]["text"] = ConflictText;
  expected["findings"][1]["text"] = VerdictText;
  EXPECT_EQ(json["analysis"], expected);
}

// The faulty line stops the analysis, yet its object keeps its keys, with no rules and the verdict
// as the one finding. The start comes back as the argument spelt it, "s", not as the grammar's
// "S".
TEST(GramvikCheckAnalyze, JsonOfAGrammarNotAnalysed) {
  const ProcessResult r = gramvikCheck({"--analyze", "--json", "--start", "s"}, "S = ( .\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(nlohmann::json::parse(r.out)["analysis"], nlohmann::json::parse(R"({
    "start": "s", "analysed": false, "rules": [],
    "findings": [{"code": "verdict", "severity": "note", "line": 1, "column": 1,
                  "text": "Грамматика не проанализирована: ошибки в строке 1.", "tokens": [],
                  "end_of_input": false, "related": []}]})"));
}

TEST(GramvikCheckAnalyze, ReadsWindows1251AndCountsColumnsInCharacters) {
  // Выр = "а" Выр | "" .
  const ProcessResult r =
      gramvikCheck({"--analyze", "--format", "gnu"}, "\xC2\xFB\xF0 = \"\xE0\" \xC2\xFB\xF0 | \"\" .\r\n");
  EXPECT_EQ(r.status, 1);
  // The empty terminal is the 17th character. Counted in UTF-8 bytes it would be at 24, since
  // seven Cyrillic letters before it take two bytes each.
  EXPECT_EQ(r.out,
            "-:1:17: warning: Пустой терминал \"\" обозначает пустую цепочку. [empty-terminal]\n"
            "-:1:1: note: Грамматика удовлетворяет условиям LL(1). [verdict]\n");
}

// "cond" finds Cond ignoring case. From there Stmt can't be reached, so its conflict over "else"
// is not reported and the verdict only counts it as a rule left unchecked. The warning still gives
// status 1.
TEST(GramvikCheckAnalyze, StartNamesTheStartSymbol) {
  const ProcessResult r = gramvikCheck({"--analyze", "--format", "gnu", "--start", "cond"}, DanglingElseGrammar);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "-:1:1: warning: Нетерминал «Stmt» недостижим из начального символа «Cond». [unreachable]\n"
            "-:1:1: note: Нетерминал «Stmt» не используется в других правилах: возможно, начальный символ — он. "
            "[start-symbol]\n"
            "-:1:1: note: Грамматика удовлетворяет условиям LL(1); недостижимые правила не проверены: 1. [verdict]\n");
}

struct StatusCase {
  std::string name;
  std::string grammar;
  int status;
  friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

class GramvikCheckAnalyzeStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(GramvikCheckAnalyzeStatus, IsOneForAMessageAWarningOrAnError) {
  EXPECT_EQ(gramvikCheck({"--analyze"}, GetParam().grammar).status, GetParam().status);
}

// Notes alone leave the status 0, as the verdict on the first grammar does. The empty terminal
// draws a warning and the left recursion of "S = S \"x\"" an error; an undefined name and a faulty
// line come from the check itself.
const StatusCase Statuses[] = {
    {"Ll1GrammarWithOnlyTheVerdict", "S = \"if\" S \"fi\" | \"go\" .\n", 0},
    {"NoRuleLine", "\n.\n", 0},
    {"Warning", "S = \"\" .\n", 1},
    {"Error", "S = S \"x\" | \"y\" .\n", 1},
    {"UndefinedName", "S = Missing .\n", 1},
    {"FaultyLine", "S = 1 .\n", 1},
};

INSTANTIATE_TEST_SUITE_P(Grammars, GramvikCheckAnalyzeStatus, ::testing::ValuesIn(Statuses), caseName<StatusCase>);

TEST(GramvikCheckAnalyze, ExampleAnalysesInEveryForm) {
  for (const std::vector<std::string>& format : {std::vector<std::string>{}, {"--json"}, {"--format", "gnu"}}) {
    std::vector<std::string> args = format;
    // The source folder is a string literal from the build, joined to the file name at compile
    // time.
    args.insert(args.end(), {"--analyze", GRAMVIK_SOURCE_DIR "/example.txt"});
    const ProcessResult r = gramvikCheck(args);
    EXPECT_EQ(r.status, 1) << r.err;  // Имя can go on with the letter и, which is also an operator after it
    EXPECT_NE(r.out.find("ll1-repetition"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace gramvik::test
