// gramvik-check --diagrams DIR as a user runs it: the files it writes, read
// back as XML, their links followed, and the grammars and folders it
// refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "checker/line_result.h"
#include "tests/diagram/svg_reading.h"
#include "tests/support/process_runner.h"
#include "text/case_fold.h"
#include "text/windows1251.h"

namespace gramvik::test {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::set<std::string> filesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The number of names and terminals on the lines of each rule of a UTF-8
// grammar, by the rule's name as first defined.
std::map<std::string, std::size_t> symbolsOfRules(const std::vector<std::string>& grammar) {
  std::map<std::string, std::string> spelling;  // by folded name
  std::map<std::string, std::size_t> counts;
  for (std::size_t l = 0; l < grammar.size(); ++l) {
    const LineResult line = checkRuleLine(grammar[l], l + 1);
    if (!line.defined) continue;
    std::string key;
    appendFolded(line.defined->text, key);
    const std::string& name = spelling.try_emplace(key, line.defined->text).first->second;
    std::size_t& count = counts[name];
    for (const LineSymbol& s : line.symbols) count += s.kind == SymbolKind::Name || s.kind == SymbolKind::Terminal;
  }
  return counts;
}

class Diagrams : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "gramvik_diagrams_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    out_ = scratch_ / "out";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(scratch_, fs::perms::owner_all, ignored);
    fs::remove_all(scratch_, ignored);
  }

  ProcessResult run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--diagrams", out_.string()});
    return runProcess(GRAMVIK_CHECK_PATH, args, input);
  }

  // Every SVG file parses and links only to files that are there; the
  // index holds every rule in order, and its links lead to its own ids.
  void expectFilesHangTogether(const std::vector<std::string>& rulesInOrder) {
    for (const std::string& file : filesIn(out_)) {
      if (file == "index.html") continue;
      SCOPED_TRACE(file);
      const ReadMarkup svg = readMarkup(contentOf(out_ / file));
      ASSERT_EQ(svg.error, "");
      for (const ReadBox& box : svg.boxes) {
        if (!box.link.empty()) {
          EXPECT_TRUE(fs::exists(out_ / percentDecoded(box.link))) << box.link;
        }
      }
    }
    const ReadMarkup index = readMarkup(contentOf(out_ / "index.html"));
    ASSERT_EQ(index.error, "");
    EXPECT_EQ(index.root, "html");
    EXPECT_EQ(index.headings, rulesInOrder);
    EXPECT_EQ(index.svgCount, rulesInOrder.size());
    const std::set<std::string> ids(index.ids.begin(), index.ids.end());
    std::vector<std::string> links = index.pageLinks;
    for (const ReadBox& box : index.boxes) {
      if (!box.link.empty()) links.push_back(box.link);
    }
    for (const std::string& link : links) {
      ASSERT_EQ(link.front(), '#');
      EXPECT_TRUE(ids.count(percentDecoded(link.substr(1)))) << link;
    }
  }

  fs::path scratch_, out_;
};

TEST_F(Diagrams, ExampleGrammarGetsAFileForEachRuleAndAnIndex) {
  const std::string example = GRAMVIK_SOURCE_DIR "/example.txt";
  const ProcessResult plain = runProcess(GRAMVIK_CHECK_PATH, {example});
  const ProcessResult r = run({example});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, plain.out) << "the check reports as ever";
  EXPECT_EQ(r.err, "");

  std::vector<std::string> grammar;
  std::istringstream lines(contentOf(example));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string utf8;
    windows1251ToUtf8(line, utf8);
    grammar.push_back(utf8);
  }
  const std::map<std::string, std::size_t> symbols = symbolsOfRules(grammar);
  std::set<std::string> expectedFiles = {"index.html"};
  std::vector<std::string> ruleNames;
  for (const std::string& line : grammar) ruleNames.push_back(line.substr(0, line.find(' ')));
  for (const auto& [name, count] : symbols) {
    expectedFiles.insert(name + ".svg");
    const ReadMarkup svg = readMarkup(contentOf(out_ / (name + ".svg")));
    EXPECT_EQ(svg.title, name);
    EXPECT_EQ(svg.boxes.size(), count) << name;
  }
  EXPECT_EQ(filesIn(out_), expectedFiles) << "no temporary file is left";
  expectFilesHangTogether(ruleNames);

  // Names link to the rules they stand for.
  const ReadMarkup program = readMarkup(contentOf(out_ / "Программа.svg"));
  ASSERT_EQ(program.boxes.size(), 5u);
  EXPECT_EQ(program.boxes[1], (ReadBox{false, "Имя", "Имя.svg"}));
  EXPECT_EQ(program.boxes[0], (ReadBox{true, "программа", ""}));
}

// Names equal ignoring case are one rule, drawn once in the file of its
// first spelling, with the alternatives of all its lines; a name box shows
// the rule's name as first defined.
TEST_F(Diagrams, NamesEqualIgnoringCaseAreOneRuleAndOneFile) {
  const ProcessResult r = run({"--encoding", "utf-8"}, "Rule = \"x\" .\nRULE = \"y\" .\nЖук = rule | жук .\nжУК = .\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(filesIn(out_), (std::set<std::string>{"index.html", "Rule.svg", "Жук.svg"}));
  EXPECT_EQ(readMarkup(contentOf(out_ / "Rule.svg")).boxes, (std::vector<ReadBox>{{true, "x", ""}, {true, "y", ""}}));
  EXPECT_EQ(readMarkup(contentOf(out_ / "Жук.svg")).boxes,
            (std::vector<ReadBox>{{false, "Rule", "Rule.svg"}, {false, "Жук", "Жук.svg"}}));
  expectFilesHangTogether({"Rule", "Жук"});
}

// An undefined name is the check's message; its box links nowhere.
TEST_F(Diagrams, UndefinedNamesAreDrawnWithoutALink) {
  const ProcessResult r = run({}, "A = B \"c\" .\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, runProcess(GRAMVIK_CHECK_PATH, {}, "A = B \"c\" .\n").out);
  EXPECT_EQ(readMarkup(contentOf(out_ / "A.svg")).boxes, (std::vector<ReadBox>{{false, "B", ""}, {true, "c", ""}}));
  expectFilesHangTogether({"A"});
}

// With --analyze the analysis is reported as ever and its tree drawn.
TEST_F(Diagrams, DrawnBesideTheAnalysis) {
  const std::string grammar = "S = A \"x\" | A \"y\" .\nA = [ \"a\" ] .\n";
  const ProcessResult alone = runProcess(GRAMVIK_CHECK_PATH, {"--analyze", "--format", "gnu"}, grammar);
  const ProcessResult r = run({"--analyze", "--format", "gnu"}, grammar);
  EXPECT_EQ(r.status, alone.status);
  EXPECT_EQ(r.out, alone.out);
  EXPECT_EQ(readMarkup(contentOf(out_ / "S.svg")).boxes,
            (std::vector<ReadBox>{{false, "A", "A.svg"}, {true, "x", ""}, {false, "A", "A.svg"}, {true, "y", ""}}));
  expectFilesHangTogether({"S", "A"});

  out_ = scratch_ / "faulty";
  const ProcessResult faulty = run({"--analyze"}, "S = 1 .\n");
  EXPECT_EQ(faulty.status, 1);
  EXPECT_EQ(faulty.err,
            "gramvik-check: " + out_.string() + ": диаграммы не нарисованы: в грамматике есть ошибочные строки\n");
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(Diagrams, GrammarThatFailsTheCheckIsRefused) {
  const std::string grammar = "A = B .\nC = ( .\n";
  const ProcessResult r = run({}, grammar);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Строка (2): Некорректный символ в правой части.\n");
  EXPECT_EQ(r.err,
            "gramvik-check: " + out_.string() + ": диаграммы не нарисованы: в грамматике есть ошибочные строки\n");
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(Diagrams, FolderThatCannotBeWrittenIsAFailure) {
  std::ofstream(out_) << "a file, not a folder";
  ProcessResult r = run({}, "A = \"x\" .\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "gramvik-check: " + out_.string() + ": Not a directory\n");

  fs::remove(out_);
  ASSERT_EQ(::mkdir(out_.c_str(), 0555), 0);
  // Root writes anywhere; without the capability that lets it, it is held
  // to the permission bits as every other user is.
  const std::vector<std::string> args = {"--diagrams", out_.string()};
  r = ::geteuid() == 0
          ? runProcess("/usr/bin/setpriv", {"--bounding-set=-dac_override", "--", GRAMVIK_CHECK_PATH, args[0], args[1]},
                       "A = \"x\" .\n")
          : run({}, "A = \"x\" .\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "Таблица терминалов\n  x\nТаблица нетерминалов\n  A\nТаблица служебных слов\n");
  EXPECT_EQ(r.err, "gramvik-check: " + out_.string() + ": Permission denied\n");
  EXPECT_TRUE(filesIn(out_).empty());
}

// What stands where a rule's file would go and is no file to replace is
// refused before anything is written: the run neither waits for a FIFO's
// reader nor replaces a link, and the place is named.
TEST_F(Diagrams, NamesThatAreNoFilesAreRefusedBeforeAnyIsWritten) {
  ASSERT_TRUE(fs::create_directory(out_));
  ASSERT_EQ(::mkfifo((out_ / "S.svg").c_str(), 0644), 0);
  ProcessResult r = run({}, "A = \"x\" .\nS = \"x\" .\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "gramvik-check: " + (out_ / "S.svg").string() + ": это не обычный файл; диаграммы не записаны\n");
  EXPECT_TRUE(fs::is_fifo(out_ / "S.svg"));
  EXPECT_EQ(filesIn(out_), std::set<std::string>{"S.svg"});

  fs::remove(out_ / "S.svg");
  std::ofstream(scratch_ / "elsewhere.svg") << "mine";
  fs::create_symlink(scratch_ / "elsewhere.svg", out_ / "S.svg");
  r = run({}, "A = \"x\" .\nS = \"x\" .\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "gramvik-check: " + (out_ / "S.svg").string() +
                       ": это символическая ссылка, а не файл; диаграммы не записаны\n");
  EXPECT_TRUE(fs::is_symlink(out_ / "S.svg"));
  EXPECT_EQ(contentOf(scratch_ / "elsewhere.svg"), "mine");
  EXPECT_EQ(filesIn(out_), std::set<std::string>{"S.svg"});
}

// A file of two names is replaced under the one written to; the other
// name keeps what it had.
TEST_F(Diagrams, HardLinkIsNotWrittenThrough) {
  ASSERT_TRUE(fs::create_directory(out_));
  std::ofstream(scratch_ / "other.txt") << "mine";
  fs::create_hard_link(scratch_ / "other.txt", out_ / "S.svg");
  const ProcessResult r = run({}, "S = \"x\" .\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(contentOf(scratch_ / "other.txt"), "mine");
  EXPECT_EQ(readMarkup(contentOf(out_ / "S.svg")).boxes, (std::vector<ReadBox>{{true, "x", ""}}));
}

// S0 = "TOKEN" S1 . S1 = "TOKEN" S2 . ...
std::string chainOfRules(int rules, const std::string& token) {
  std::string grammar;
  for (int i = 0; i < rules; ++i) {
    grammar += 'S';
    grammar += std::to_string(i);
    grammar += " = \"";
    grammar += token;
    grammar += '"';
    if (i + 1 < rules) {
      grammar += " S";
      grammar += std::to_string(i + 1);
    }
    grammar += " .\n";
  }
  return grammar;
}

// Each file written whole: every file of the folder is one run's, whole,
// whichever run came last to it, and no temporary file is left.
TEST_F(Diagrams, TwoRunsAtOnceLeaveEveryFileWhole) {
  constexpr int Rules = 3000;
  std::vector<std::string> names;
  for (int i = 0; i < Rules; ++i) names.push_back('S' + std::to_string(i));
  ProcessResult first, second;
  std::thread other([&] { first = run({}, chainOfRules(Rules, "first")); });
  second = run({}, chainOfRules(Rules, "second"));
  other.join();
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(second.status, 0) << second.err;
  std::set<std::string> expected = {"index.html"};
  for (const std::string& name : names) expected.insert(name + ".svg");
  EXPECT_EQ(filesIn(out_), expected);
  for (const std::string& name : names) {
    const ReadMarkup svg = readMarkup(contentOf(out_ / (name + ".svg")));
    ASSERT_EQ(svg.error, "") << name;
    ASSERT_FALSE(svg.boxes.empty()) << name;
    ASSERT_TRUE(svg.boxes[0].label == "first" || svg.boxes[0].label == "second") << name;
  }
  expectFilesHangTogether(names);
}

class DiagramsStopped : public Diagrams {
 protected:
  // Runs with the write numbered `at` of the files failing on a full disk,
  // or preceded by SIGTERM. The first write is the head of index.html, the
  // next ones each rule's file, then the rest of index.html.
  ProcessResult runStopped(const char* how, int at, const std::string& grammar) {
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    ProcessOptions options;
    options.input = grammar;
    options.environment = {
        "LD_PRELOAD=" FAILING_WRITE_PRELOAD_PATH, std::string(how) + "=" + std::to_string(at),
        // The preloaded writev comes before the sanitizer's own library.
        std::string("ASAN_OPTIONS=") + (asanOptions ? asanOptions : "") + ":verify_asan_link_order=0"};
    return runProcess(GRAMVIK_CHECK_PATH, {"--diagrams", out_.string()}, options);
  }

  // The first `fresh` rules' files hold "new", the others "old".
  void expectNewUpTo(int fresh, int rules) {
    for (int i = 0; i < rules; ++i) {
      std::string file = "S";
      file += std::to_string(i);
      file += ".svg";
      const ReadMarkup svg = readMarkup(contentOf(out_ / file));
      ASSERT_EQ(svg.error, "") << file;
      EXPECT_EQ(svg.boxes.at(0).label, i < fresh ? "new" : "old") << file;
    }
  }

  std::set<std::string> temporaryFiles() {
    std::set<std::string> left;
    for (const std::string& file : filesIn(out_))
      if (file.rfind(".gramvik-", 0) == 0) left.insert(file);
    return left;
  }
};

TEST_F(DiagramsStopped, FullDiskLeavesEachFileOldOrNewAndTellsWhich) {
  constexpr int Rules = 5;
  ASSERT_EQ(run({}, chainOfRules(Rules, "old")).status, 0);
  const std::string oldIndex = contentOf(out_ / "index.html");
  const ProcessResult r = runStopped("GRAMVIK_TEST_FULL_DISK_AT", 4, chainOfRules(Rules, "new"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "gramvik-check: " + (out_ / "S2.svg").string() +
                       ": No space left on device\ngramvik-check: " + out_.string() +
                       ": новые файлы у первых 2 правил из 5, по «S1» включительно; остальные и index.html остались "
                       "прежними\n");
  expectNewUpTo(2, Rules);
  EXPECT_EQ(contentOf(out_ / "index.html"), oldIndex);
  EXPECT_TRUE(temporaryFiles().empty());

  const ProcessResult index = runStopped("GRAMVIK_TEST_FULL_DISK_AT", Rules + 2, chainOfRules(Rules, "new"));
  EXPECT_EQ(index.status, 2);
  EXPECT_EQ(index.err, "gramvik-check: " + (out_ / "index.html").string() +
                           ": No space left on device\ngramvik-check: " + out_.string() +
                           ": новые файлы у всех правил (5), а index.html остался прежним\n");
  expectNewUpTo(Rules, Rules);
  EXPECT_EQ(contentOf(out_ / "index.html"), oldIndex);
}

TEST_F(DiagramsStopped, StopBySignalLeavesNoTemporaryFile) {
  constexpr int Rules = 5;
  ASSERT_EQ(run({}, chainOfRules(Rules, "old")).status, 0);
  const ProcessResult r = runStopped("GRAMVIK_TEST_SIGNAL_AT", 4, chainOfRules(Rules, "new"));
  EXPECT_EQ(r.status, -1) << "ended by the signal";
  EXPECT_TRUE(temporaryFiles().empty());
  expectNewUpTo(2, Rules);
}

// --diagrams-page FILE writes the page alone, the same page as index.html.
TEST_F(Diagrams, PageAloneIsTheIndexAndNothingElse) {
  const std::string grammar = "S = A \"x\" | A \"y\" .\nA = [ \"a\" ] .\n";
  ASSERT_EQ(run({}, grammar).status, 0);
  const fs::path pages = scratch_ / "pages";
  ASSERT_TRUE(fs::create_directory(pages));
  const ProcessResult r = runProcess(GRAMVIK_CHECK_PATH, {"--diagrams-page", (pages / "all.html").string()}, grammar);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(filesIn(pages), std::set<std::string>{"all.html"});
  EXPECT_EQ(contentOf(pages / "all.html"), contentOf(out_ / "index.html"));

  fs::create_symlink(out_ / "index.html", pages / "link.html");
  const ProcessResult link =
      runProcess(GRAMVIK_CHECK_PATH, {"--diagrams-page", (pages / "link.html").string()}, grammar);
  EXPECT_EQ(link.status, 2);
  EXPECT_EQ(link.err, "gramvik-check: " + (pages / "link.html").string() +
                          ": это символическая ссылка, а не файл; диаграммы не записаны\n");
}

TEST(DiagramsOption, EmptyFolderNameIsAUsageError) {
  const ProcessResult r = runProcess(GRAMVIK_CHECK_PATH, {"--diagrams", ""}, "A = \"x\" .\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "gramvik-check: --diagrams: пустое имя папки\nСправка: gramvik-check --help\n");
}

TEST_F(Diagrams, MissingFoldersAreMadeAndOldFilesReplaced) {
  out_ = scratch_ / "new" / "folder";
  ASSERT_EQ(run({}, "A = \"old\" .\n").status, 0);
  std::ofstream(out_ / "notes.txt") << "mine";
  const ProcessResult r = run({}, "A = \"new\" .\nB = A .\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(filesIn(out_), (std::set<std::string>{"A.svg", "B.svg", "index.html", "notes.txt"}));
  EXPECT_EQ(readMarkup(contentOf(out_ / "A.svg")).boxes, (std::vector<ReadBox>{{true, "new", ""}}));
  EXPECT_EQ(contentOf(out_ / "notes.txt"), "mine");
}

// A name longer than a file name may be is cut and numbered; the links
// follow it.
TEST_F(Diagrams, NameTooLongForAFileIsCutAndNumbered) {
  const std::string longName(300, 'N');
  const ProcessResult r = run({}, "A = " + longName + " .\n" + longName + " = \"x\" .\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string stem = std::string(240, 'N') + "~2";
  EXPECT_EQ(filesIn(out_), (std::set<std::string>{"A.svg", stem + ".svg", "index.html"}));
  EXPECT_EQ(readMarkup(contentOf(out_ / "A.svg")).boxes, (std::vector<ReadBox>{{false, longName, stem + ".svg"}}));
  expectFilesHangTogether({"A", longName});
}

TEST_F(Diagrams, EmptyGrammarGetsAnIndexOnly) {
  const ProcessResult r = run({}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(filesIn(out_), (std::set<std::string>{"index.html"}));
  expectFilesHangTogether({});
}

}  // namespace
}  // namespace gramvik::test
