// The checker under input no grammar writer would type: lines of any length
// and depth, every byte value, millions of lines, and memory running out.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <new>

#include "checker/line_reader.h"
#include "checker/messages.h"
#include "checker/text_encoding.h"
#include "tests/allocation_hook.h"
#include "tests/test_support.h"

namespace gramvik::test {
namespace {

namespace m = messages;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

TEST(HardInput, LineOf100MegabytesIsScannedToItsEnd) {
  const std::size_t groups = (std::size_t{100} << 20) / 6;
  const std::string line = "A = " + repeated("{ x } ", groups) + "1 .";
  Checker checker;
  checker.run({line});
  EXPECT_EQ(shown(checker), faults({fault(1, 5 + 6 * groups, m::BadRightCharacter)}));
  EXPECT_EQ(checker.tables().RightNames.entries(), std::vector<std::string>{"x"});
}

// The open groups are a stack of data, not of calls: any depth fits.
TEST(HardInput, MillionNestedGroupsAreFollowedToTheInnermost) {
  const std::size_t depth = 1'000'000;
  const std::string opened = "A = " + std::string(depth, '{');
  EXPECT_EQ(check({opened + std::string(depth, '}') + " ."}), tables({}, {"A"}, {}));
  // The innermost group is a bracket closed by a brace: only a scan that
  // kept all million groups finds it, after the last "{".
  EXPECT_EQ(check({opened + "[" + std::string(depth, '}') + "] ."}), faults({fault(1, 4 + depth + 2, m::BadGrouping)}));
}

// Every Windows-1251 byte is one character, of the class of its Unicode
// counterpart: inside a terminal it is kept as it is, and in a right part
// the letters continue a name while all others but ASCII punctuation are
// faults. NUL, CR and Ctrl-Z are characters like any other.
TEST(HardInput, EveryByteIsOneCharacterOfItsClass) {
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    if (byte == '"') continue;
    std::string character;
    toUtf8(std::string_view(&byte, 1), Encoding::Windows1251, character);
    std::string terminalLine, nameLine;
    toUtf8(std::string("S = \"x") + byte + "y\" .", Encoding::Windows1251, terminalLine);
    toUtf8(std::string("S = \"t\" B") + byte + "C .", Encoding::Windows1251, nameLine);
    SCOPED_TRACE("byte " + std::to_string(value));

    const Shown terminal = check({terminalLine});
    if (byte != '{' && byte != '}' && byte != '[' && byte != ']') {
      ASSERT_TRUE(terminal.tablesShown);
      EXPECT_EQ(terminal.terminals, std::vector<std::string>{"x" + character + "y"});
    }

    if (value < 0x20 || value >= 0x7F) {  // the controls, DEL and the upper half
      const Shown expected = value >= 0xC0 ? tables({"t"}, {"S"}, {}, {undefinedName("B" + character + "C", 9)})
                                           : faults({fault(1, 10, m::BadRightCharacter)});
      EXPECT_EQ(check({nameLine}), expected);
    }
  }
}

// A file of ten million empty lines is read and checked with the memory of
// one buffer: no line is kept.
TEST(HardInput, TenMillionEmptyLinesHoldNoMemory) {
  const std::string path = ::testing::TempDir() + "gramvik_empty_lines.txt";
  std::ofstream(path, std::ios::binary) << std::string(10'000'000, '\n');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  Checker checker;
  const std::size_t before = bytesHeld();
  resetPeak();
  checker.start();
  std::size_t lines = 0;
  const int error = readLines(fd, [&](std::string_view line) {
    ++lines;
    checker.checkLine(line);
  });
  checker.finish();
  const std::size_t peak = peakBytesHeld() - before;
  ::close(fd);
  std::remove(path.c_str());

  EXPECT_EQ(error, 0);
  EXPECT_EQ(lines, 10'000'000u);
  EXPECT_EQ(shown(checker), tables({}, {}, {}));
  EXPECT_LT(peak, std::size_t{1} << 20) << "held " << peak << " bytes";
}

// Memory may run out at any allocation of a run. The run then ends with
// std::bad_alloc, and the next run starts afresh and gives the full result.
TEST(HardInput, MemoryRunningOutEndsOnlyTheRun) {
  const std::vector<std::string> grammar = lines({"S = A \"if\" B .", "A = { \"x\" | [ C ] } .", "", "B = \"Б\" C ."});
  const std::vector<std::string> faulty = lines({"S = A .", "T = ( ."});
  for (const auto* text : {&grammar, &faulty}) {
    const Shown expected = check(*text);
    Checker checker;
    checker.run(*text);  // so that every later run allocates alike
    const long allocations = allocationsOf([&] { checker.run(*text); });
    ASSERT_GT(allocations, 0);
    for (long k = 0; k < allocations; ++k) {
      failAllocationAfter(k);
      EXPECT_THROW(checker.run(*text), std::bad_alloc) << "allocation " << k;
      failAllocationAfter(-1);
      checker.run(*text);
      ASSERT_EQ(shown(checker), expected) << "after allocation " << k << " failed";
    }
  }
}

}  // namespace
}  // namespace gramvik::test
