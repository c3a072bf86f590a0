// The checker under input no grammar writer would type: lines of any length
// and depth, every byte value, millions of lines, and memory running out.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <new>

#include "reading/chunk_reader.h"
#include "tests/support/allocation_hook.h"
#include "tests/support/test_support.h"
#include "text/windows1251.h"

namespace gramvik::test {
namespace {

using enum FaultCode;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

TEST(HardInput, LineOf100MegabytesIsScannedToItsEnd) {
  const std::size_t groups = (std::size_t{100} << 20) / 6;
  const std::string line = "A = " + repeated("{ x } ", groups) + "1 .";
  EXPECT_EQ(shown(checkLines({line})), faults({fault(1, 5 + 6 * groups, BadRightCharacter)}));
  EXPECT_EQ(shown(checkLines({line + "\n" + line}, 2, 1 << 16)),
            faults({fault(1, 5 + 6 * groups, BadRightCharacter), fault(2, 5 + 6 * groups, BadRightCharacter)}));
}

// The open groups are a stack of data, not of calls: any depth fits.
TEST(HardInput, MillionNestedGroupsAreFollowedToTheInnermost) {
  const std::size_t depth = 1'000'000;
  const std::string opened = "A = " + std::string(depth, '{');
  EXPECT_EQ(check({opened + std::string(depth, '}') + " ."}), tables({}, {"A"}, {}));
  // The innermost group is a bracket closed by a brace: only a scan that
  // kept all million groups finds it, after the last "{".
  EXPECT_EQ(check({opened + "[" + std::string(depth, '}') + "] ."}), faults({fault(1, 4 + depth + 2, BadGrouping)}));
}

// Every Windows-1251 byte is one character, of the class of its Unicode
// counterpart: inside a terminal it is kept as it is, and in a right part
// the letters continue a name while all others but ASCII punctuation are
// faults. NUL, CR and Ctrl-Z are characters like any other. The bytes
// checked as they are give what their UTF-8 gives.
TEST(HardInput, EveryByteIsOneCharacterOfItsClass) {
  ThreadPool oneThread(1);
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    if (byte == '"' || byte == '\n') continue;
    std::string character;
    windows1251ToUtf8(std::string_view(&byte, 1), character);
    const std::string terminalBytes = std::string("S = \"x") + byte + "y\" .";
    const std::string nameBytes = std::string("S = \"t\" B") + byte + "C .";
    std::string terminalLine, nameLine;
    windows1251ToUtf8(terminalBytes, terminalLine);
    windows1251ToUtf8(nameBytes, nameLine);
    SCOPED_TRACE("byte " + std::to_string(value));

    const Shown terminal = check({terminalLine});
    EXPECT_EQ(shown(checkText(terminalBytes, Encoding::Windows1251, LineEnds::AsGiven, oneThread)), terminal);
    if (byte != '{' && byte != '}' && byte != '[' && byte != ']') {
      ASSERT_TRUE(terminal.tablesShown);
      EXPECT_EQ(terminal.terminals, std::vector<std::string>{"x" + character + "y"});
    }

    const Shown name = check({nameLine});
    EXPECT_EQ(shown(checkText(nameBytes, Encoding::Windows1251, LineEnds::AsGiven, oneThread)), name);
    if (value < 0x20 || value >= 0x7F) {  // the controls, DEL and the upper half
      const Shown expected = value >= 0xC0 ? tables({"t"}, {"S"}, {}, {undefinedName("B" + character + "C", 9)})
                                           : faults({fault(1, 10, BadRightCharacter)});
      EXPECT_EQ(name, expected);
    }
  }
}

// A file of ten million empty lines is read and checked with the memory of
// one chunk: no line is kept.
TEST(HardInput, TenMillionEmptyLinesHoldNoMemory) {
  const std::string path = ::testing::TempDir() + "gramvik_empty_lines_" + std::to_string(::getpid()) + ".txt";
  std::ofstream(path, std::ios::binary) << std::string(10'000'000, '\n');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ThreadPool oneThread(1);
  const std::size_t before = bytesHeld();
  resetPeak();
  ChunkReader reader(fd, DefaultChunkBytes);
  const CheckResult result = checkGrammar(reader, Encoding::Windows1251, LineEnds::TextFile, oneThread);
  const std::size_t peak = peakBytesHeld() - before;
  ::close(fd);
  std::remove(path.c_str());

  EXPECT_EQ(result.lineCount, 10'000'000u);
  EXPECT_EQ(shown(result), tables({}, {}, {}));
  EXPECT_LT(peak, std::size_t{1} << 20) << "held " << peak << " bytes";
}

// Memory may run out at any allocation of a check. The check then ends with
// std::bad_alloc, and the next one starts afresh and gives the full result.
TEST(HardInput, MemoryRunningOutEndsOnlyTheRun) {
  const std::vector<std::string> grammar = lines({"S = A \"if\" B .", "A = { \"x\" | [ C ] } .", "", "B = \"Б\" C ."});
  const std::vector<std::string> faulty = lines({"S = A .", "T = ( ."});
  for (const auto* text : {&grammar, &faulty}) {
    const Shown expected = check(*text);
    const long allocations = allocationsOf([&] { checkLines(*text); });
    ASSERT_GT(allocations, 0);
    for (long k = 0; k < allocations; ++k) {
      failAllocationAfter(k);
      EXPECT_THROW(checkLines(*text), std::bad_alloc) << "allocation " << k;
      failAllocationAfter(-1);
      ASSERT_EQ(shown(checkLines(*text)), expected) << "after allocation " << k << " failed";
    }
  }
}

}  // namespace
}  // namespace gramvik::test
