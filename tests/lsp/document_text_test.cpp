// A document's text under the client's edits: the text and its lines as a
// text built afresh has them, line ends LF, CR LF and CR alike, an edit
// that joins a CR and a LF into one line end, and the lines each edit
// replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/document_text.h"

namespace gramvik::lsp {
namespace {

// Goes through lineCount and line, so a wrong table of lines shows even where the text itself is
// right.
std::vector<std::string> linesOf(const DocumentText& text) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < text.lineCount(); ++i) lines.emplace_back(text.line(i));
  return lines;
}

// Replaces what lies from `from` up to but not including `to`. Both count lines from 0 and places
// in a line in bytes: "Жук" ends at 6.
struct Edit {
  TextPoint from, to;
  std::string_view replacement;
};

struct Case {
  const char* name;
  std::string_view text;
  Edit edit;
  std::string_view expected;
  LineSplice splice;
};

TEST(DocumentText, EditsAsATextBuiltAfresh) {
  const std::vector<Case> cases = {
      {"TypeInALine", "A = B .\nB = \"x\" .", {{0, 4}, {0, 4}, "C "}, "A = C B .\nB = \"x\" .", {0, 1, 1}},
      {"BreakALine", "A = B .\nC = D .", {{0, 5}, {0, 5}, "\n"}, "A = B\n .\nC = D .", {0, 1, 2}},
      {"JoinLines", "A = B .\nC = D .\nE = F .", {{0, 7}, {1, 0}, ""}, "A = B .C = D .\nE = F .", {0, 2, 1}},
      {"DeleteAcrossLines", "a\nb\nc\nd", {{1, 0}, {2, 1}, "x"}, "a\nx\nd", {1, 2, 1}},
      {"KeepCrLf", "a\r\nb\r\nc", {{1, 1}, {1, 1}, "!"}, "a\r\nb!\r\nc", {1, 1, 1}},
      {"InsertCrLf", "ab", {{0, 1}, {0, 1}, "\r\n"}, "a\r\nb", {0, 1, 2}},
      {"LoneCarriageReturns", "a\rb\rc", {{1, 0}, {1, 1}, "x\ry"}, "a\rx\ry\rc", {1, 1, 2}},
      {"LineFeedJoinsTheCarriageReturnBefore", "a\rb", {{1, 0}, {1, 0}, "\n"}, "a\r\nb", {0, 2, 2}},
      {"DeletedLineJoinsCrAndLf", "a\rx\nb", {{1, 0}, {1, 1}, ""}, "a\r\nb", {0, 2, 1}},
      {"CarriageReturnJoinsTheLineFeedAfter", "a\nb", {{0, 1}, {0, 1}, "\r"}, "a\r\nb", {0, 1, 1}},
      {"AfterTheLastLineEnd", "a\n", {{1, 0}, {1, 0}, "b"}, "a\nb", {1, 1, 1}},
      {"LineEndAtTheEnd", "a", {{0, 1}, {0, 1}, "\n"}, "a\n", {0, 1, 2}},
      {"EmptyDocument", "", {{0, 0}, {0, 0}, "A = B .\r\nB = ."}, "A = B .\r\nB = .", {0, 1, 2}},
      {"DeleteEverything", "a\nb\r\nc", {{0, 0}, {2, 1}, ""}, "", {0, 3, 1}},
      {"Cyrillic", "Жук = \"ё\" .", {{0, 0}, {0, 6}, "Ёж"}, "Ёж = \"ё\" .", {0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentText text{std::string(c.text)};
    EXPECT_EQ(text.replace(c.edit.from, c.edit.to, c.edit.replacement), c.splice);
    EXPECT_EQ(text.text(), c.expected);
    EXPECT_EQ(linesOf(text), linesOf(DocumentText(std::string(c.expected))));
  }
}

TEST(DocumentText, CountsLinesAsTheProtocolDoes) {
  EXPECT_EQ(linesOf(DocumentText("")), (std::vector<std::string>{""}));
  EXPECT_EQ(linesOf(DocumentText("a\nb\r\nc\rd\n")), (std::vector<std::string>{"a", "b", "c", "d", ""}));
  // Three line ends, CR, CR LF and LF, make four empty lines. The CR LF pair must not count twice.
  EXPECT_EQ(linesOf(DocumentText("\r\r\n\n")), (std::vector<std::string>{"", "", "", ""}));
}

TEST(DocumentText, ReplacedWholeSplicesOnlyTheLinesThatDiffer) {
  // The calls build on each other, each compared with the text the one before it left. Lines alike
  // at the start and at the end stay out of the splice.
  DocumentText text("a\nb\nc\nd");
  EXPECT_EQ(text.replaceAll("a\nx\ny\nd"), (LineSplice{1, 2, 2}));
  // With nothing changed the splice is empty and stands after the last of the four lines.
  EXPECT_EQ(text.replaceAll("a\nx\ny\nd"), (LineSplice{4, 0, 0}));
  EXPECT_EQ(text.replaceAll("a\nd"), (LineSplice{1, 2, 0}));
  EXPECT_EQ(text.replaceAll("a\na\nd"), (LineSplice{1, 0, 1}));
  // An empty text still has one empty line, so three lines give way to one.
  EXPECT_EQ(text.replaceAll(""), (LineSplice{0, 3, 1}));
  EXPECT_EQ(linesOf(text), (std::vector<std::string>{""}));
}

TEST(DocumentText, GivesTheCheckEveryLineEndedByALineFeed) {
  // Only line ends are rewritten. A last line without one gets none added.
  EXPECT_EQ(DocumentText("a\r\nb\rc\nd").checkedText(), "a\nb\nc\nd");
  EXPECT_EQ(DocumentText("a\nb\n").checkedText(), "a\nb\n");
}

}  // namespace
}  // namespace gramvik::lsp
