// Line ends, dropped CRs and the Ctrl-Z end of text, fed whole and fed in
// pieces split at every byte, and read from a real file.
#include "reading/line_reader.h"
#include "reading/file_lines.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "tests/support/test_support.h"

namespace gramvik::test {
namespace {

struct LinesCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> lines;
  // GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
  // bytes, which may hold NUL or Ctrl-Z.
  friend void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }
};

// Collects lines as copies, so that they outlast the reader and the pieces they were fed from.
std::vector<std::string> readAll(std::string_view bytes, std::size_t pieceSize) {
  std::vector<std::string> out;
  const auto collect = [&out](std::string_view line) { out.emplace_back(line); };
  LineReader reader;
  for (std::size_t i = 0; i < bytes.size(); i += pieceSize) reader.feed(bytes.substr(i, pieceSize), collect);
  // Has to follow the last feed: only here is it known that no line end will come, so a last line
  // such as the "b" of "a\nb" can be handed out.
  reader.finish(collect);
  return out;
}

class LineReaderTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineReaderTest, SplitsLinesWhateverThePieces) {
  const LinesCase& c = GetParam();
  // Going one past the size gives the empty text a round too, with pieces of 1.
  for (std::size_t piece = 1; piece <= c.bytes.size() + 1; ++piece)
    EXPECT_EQ(readAll(c.bytes, piece), c.lines) << "pieces of " << piece;
}

// A dropped CR still counts as a character of its line: after "\r" a Ctrl-Z no longer begins the
// line and is kept, and a lone "\r" after the last line end makes one more, empty line. The NUL
// case passes its length, 4, because a string built from the bare literal would stop at the NUL.
const LinesCase LineCases[] = {
    {"Empty", "", {}},
    {"OneCrLf", "\r\n", {""}},
    {"NoFinalLineEnd", "S = \"x\" .", {"S = \"x\" ."}},
    {"TwoCrLfLines", "a\r\nb\r\n", {"a", "b"}},
    {"LfAlone", "a\nb\n", {"a", "b"}},
    {"LoneCrsAreDropped", "A\rB\r\n", {"AB"}},
    {"CrCrLf", "a\r\r\nb", {"a", "b"}},
    {"CrAtTheEnd", "a\r", {"a"}},
    {"LineOfCrAfterTheLast", "a\n\r", {"a", ""}},
    {"EmptyLinesBetween", "a\n\n\nb", {"a", "", "", "b"}},
    {"CtrlZAtThirdLine",
     "a\r\nb\r\n\x1A"
     "c\r\n",
     {"a", "b"}},
    {"CtrlZAtTheStart",
     "\x1A"
     "a\n",
     {}},
    {"CtrlZInsideALine",
     "a\x1A"
     "b\n\x1A",
     {"a\x1A"
      "b"}},
    {"CtrlZAfterADroppedCr", "\r\x1A\n", {"\x1A"}},
    {"NulIsACharacter", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    {"ByteOrderMarkIsKept",
     "\xEF\xBB\xBF"
     "a",
     {"\xEF\xBB\xBF"
      "a"}},
};

INSTANTIATE_TEST_SUITE_P(Texts, LineReaderTest, ::testing::ValuesIn(LineCases), caseName<LinesCase>);

TEST(ReadLines, ReadsAFileWithLongLines) {
  const std::string path = ::testing::TempDir() + "gramvik_lines_" + std::to_string(::getpid()) + ".txt";
  const std::string longLine(700000, 'x');
  // The temporary stream closes here, so the file is complete before it is opened for reading.
  std::ofstream(path, std::ios::binary) << "a\r\n" << longLine << "\nb";
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::vector<std::string> got;
  // The result is 0 for success and otherwise the errno value of the read that failed.
  EXPECT_EQ(readLines(fd, [&got](std::string_view line) { got.emplace_back(line); }), 0);
  ::close(fd);
  std::remove(path.c_str());
  EXPECT_EQ(got, (std::vector<std::string>{"a", longLine, "b"}));
}

TEST(ReadLines, ReportsTheErrorOfAFailedRead) {
  // Opening a directory read-only succeeds, but reading from it fails with EISDIR, which gives a
  // failed read without any fake.
  const int fd = ::open("/", O_RDONLY);
  ASSERT_GE(fd, 0);
  int lines = 0;
  EXPECT_EQ(readLines(fd, [&lines](std::string_view) { ++lines; }), EISDIR);
  ::close(fd);
  // A failed read must not pass off an empty last line as text.
  EXPECT_EQ(lines, 0);
}

}  // namespace
}  // namespace gramvik::test
