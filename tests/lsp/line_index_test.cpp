// The symbols of a document's lines: what the check's scan of a line
// finds, kept through edits exactly as a scan of the whole text finds it,
// on any number of threads and in tasks of any size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/line_index.h"
#include "lsp/symbol_queries.h"
#include "text/case_fold.h"

namespace gramvik::lsp {
namespace {

std::vector<LineSymbols> symbolsOf(const LineIndex& index) {
  std::vector<LineSymbols> lines;
  for (std::size_t i = 0; i < index.lineCount(); ++i) lines.push_back(index.line(i));
  return lines;
}

// Builds an index from nothing: the splice removes no lines and inserts all of the text's, so the
// first build takes the same path as an edit.
LineIndex indexOf(const DocumentText& text, ThreadPool& pool, std::size_t linesATask = LinesATask) {
  LineIndex index;
  index.follow({0, 0, text.lineCount()}, text, pool, linesATask);
  return index;
}

TEST(LineSymbols, HoldWhatTheScanOfTheLineFinds) {
  const std::string line = "Жук = \"if\" B { \"ё\" Жук } .";
  // The qualification is needed: the helper of the same name above, which takes an index, hides
  // the library's function from a plain call.
  const LineSymbols symbols = gramvik::lsp::symbolsOf(line);
  std::vector<std::string> seen;
  for (const Occurrence& o : symbols.occurrences) {
    // Columns count code points from 1, with the end exclusive, and a terminal's span includes its
    // quotes while its text does not: "if" is 7-11. The kinds seen are 0 for a defined name, 1 for
    // a used one and 2 for a terminal.
    seen.push_back(std::to_string(static_cast<int>(o.kind)) + ":" + std::string(o.textIn(line)) + "@" +
                   std::to_string(o.columns.begin) + "-" + std::to_string(o.columns.end));
    // The key is a hash of the case-folded text, so that spellings differing only in case share
    // it.
    EXPECT_EQ(o.key, foldedHash(o.textIn(line)));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0:Жук@1-4", "2:if@7-11", "1:B@12-13", "2:ё@16-19", "1:Жук@20-23"}));
}

TEST(LineSymbols, StopAtTheFaultThatStopsTheScan) {
  // The name stays defined although its right part has a fault.
  const std::string line = "A = B # C .";
  std::vector<std::string> seen;
  for (const Occurrence& o : gramvik::lsp::symbolsOf(line).occurrences) seen.emplace_back(o.textIn(line));
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
}

// Line i defines Ri with one terminal and uses the next rule. Every fifth line also has a faulty
// "(" and ends in CR LF, so both faults and mixed line ends are spread over the tasks. The text
// ends in a line end, which adds one empty line.
std::string grammarOf(std::size_t lines) {
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    text.append("R").append(std::to_string(i)).append(" = \"kw").append(std::to_string(i % 7));
    text.append("\" R").append(std::to_string(i + 1)).append(i % 5 == 0 ? " ( .\r\n" : " .\n");
  }
  return text;
}

TEST(LineIndex, IsTheSameOnEveryPoolAndTaskSize) {
  const DocumentText text(grammarOf(3000));
  ThreadPool one(1);
  // The yardstick is one thread with all 3001 lines in a single task.
  const std::vector<LineSymbols> sequential = symbolsOf(indexOf(text, one, text.lineCount()));
  for (unsigned threads : {1u, 2u, 8u}) {
    ThreadPool pool(threads);
    // One line a task gives the most tasks, 7 and 512 leave a shorter last task, and 5000 exceeds
    // the text, so that one task takes it all.
    for (std::size_t linesATask : {std::size_t{1}, std::size_t{7}, std::size_t{512}, std::size_t{5000}})
      EXPECT_EQ(symbolsOf(indexOf(text, pool, linesATask)), sequential)
          << threads << " threads, " << linesATask << " lines a task";
  }
}

TEST(LineIndex, FollowsEditsAsAScanOfTheWholeText) {
  ThreadPool pool(4);
  DocumentText text(grammarOf(2000));
  LineIndex index = indexOf(text, pool);
  // Applied in turn to the same text: a line inserted, some 900 lines merged into one, 1500 empty
  // lines put in front, and 900 lines replaced by 1200. Places are those of the text as the edits
  // before left it.
  const struct {
    TextPoint from, to;
    std::string replacement;
  } edits[] = {
      {{10, 0}, {10, 0}, "X = Y .\n"},
      {{5, 3}, {900, 2}, "Q"},
      {{0, 0}, {0, 0}, std::string(1500, '\n')},
      {{700, 0}, {1600, 0}, grammarOf(1200)},
  };
  for (const auto& edit : edits) {
    // The index must follow every splice in order, with the text that splice produced. A skipped
    // one would leave it with symbols of the wrong lines.
    index.follow(text.replace(edit.from, edit.to, edit.replacement), text, pool, 64);
    EXPECT_EQ(symbolsOf(index), symbolsOf(indexOf(text, pool)));
  }
}

TEST(SymbolQueries, FindWhatStandsAtAPlaceAndWhatIsLikeIt) {
  const DocumentText text("Expr = Term { \"+\" Term } .\nterm = \"x\" | \"+\" .\nTerm = .");
  ThreadPool pool(1);
  const LineIndex index = indexOf(text, pool);
  const SymbolQueries symbols(text, index);
  const std::optional<Found> term = symbols.at(0, 9);
  ASSERT_TRUE(term);
  EXPECT_EQ(term->text, "Term");
  EXPECT_EQ(symbols.at(0, 12)->text, "Term");  // the caret right after it
  // Column 12 is the end of Term's span and still finds it. Column 13 is the brace, and a line
  // past the last is answered with nothing as well.
  EXPECT_FALSE(symbols.at(0, 13));
  EXPECT_FALSE(symbols.at(7, 1));
  std::vector<std::pair<std::size_t, std::size_t>> places;
  symbols.forEachLike(*term, [&](const Found& f) { places.emplace_back(f.line, f.occurrence.columns.begin); });
  EXPECT_EQ(places, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 8}, {0, 19}, {1, 1}, {2, 1}}));
  places.clear();
  // Column 16 is inside the first "+". Only terminals of the same text are like a terminal.
  symbols.forEachLike(*symbols.at(0, 16),
                      [&](const Found& f) { places.emplace_back(f.line, f.occurrence.columns.begin); });
  EXPECT_EQ(places, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 15}, {1, 14}}));
  std::vector<std::string_view> rules;
  for (const Found& rule : symbols.firstDefinitions()) rules.push_back(rule.text);
  EXPECT_EQ(rules, (std::vector<std::string_view>{"Expr", "term"}));
  EXPECT_TRUE(symbols.isDefined({"TERM", foldedHash("TERM")}));
  EXPECT_FALSE(symbols.isDefined({"x", foldedHash("x")}));
}

TEST(SymbolQueries, TellNamesAsTheLeftPartSpellsThem) {
  for (std::string_view name : {"A", "a1", "_x", "Имя_1", "Жук"}) EXPECT_TRUE(isName(name)) << name;
  // Ё lies outside the range А to я in Unicode, and a name may not begin with it.
  for (std::string_view text : {"", "1a", "a b", "a-b", "Ёж", "\"a\"", "a."}) EXPECT_FALSE(isName(text)) << text;
}

}  // namespace
}  // namespace gramvik::lsp
