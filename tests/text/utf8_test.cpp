// UTF-8: well-formed text kept, each malformed sequence made one U+FFFD,
// code points counted and read one at a time.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace gramvik {
namespace {

// The buffer starts non-empty, so a repairUtf8 that appended to it instead of replacing its
// contents would show in every malformed case.
std::string utf8(std::string_view bytes) {
  std::string out = "left over";
  if (isWellFormedUtf8(bytes))
    out.assign(bytes);
  else
    repairUtf8(bytes, out);
  return out;
}

struct Utf8Case {
  std::string name;
  std::string bytes;
  std::string expected;
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
};

class Utf8Input : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Input, KeepsWellFormedTextAndReplacesEachMalformedSequence) {
  const Utf8Case& c = GetParam();
  // Comparing the bytes with the expected text gives the verdict too: a row that comes back
  // unchanged must be reported well formed, and one with a U+FFFD put in must not.
  EXPECT_EQ(isWellFormedUtf8(c.bytes), c.bytes == c.expected);
  EXPECT_EQ(utf8(c.bytes), c.expected);
  // Read one code point at a time, the text is the same.
  std::string read;
  // The loop has no increment: nextCodePoint has to move i past what it read, or the loop would
  // not end.
  for (std::size_t i = 0; i < c.bytes.size();) appendUtf8(nextCodePoint(c.bytes, i), read);
  EXPECT_EQ(read, c.expected);
}

// "a\xFF" and "b" are separate literals because a hex escape swallows every hex digit after it. A
// cut-short E2 82 counts as one sequence, while in ED A0 80 each byte is replaced, since A0 cannot
// follow ED.
const Utf8Case Utf8Cases[] = {
    {"Ascii", "Prog = x .", "Prog = x ."},
    {"Cyrillic", "Жук", "Жук"},
    {"OutsideTheBasicPlane", "😀", "😀"},
    {"NulKept", std::string("a\0b", 3), std::string("a\0b", 3)},
    {"StrayByte",
     "a\xFF"
     "b",
     "a\uFFFD"
     "b"},
    {"TruncatedAtEnd", "\xD0", "\uFFFD"},
    {"TruncatedThreeBytes",
     "\xE2\x82"
     "x",
     "\uFFFD"
     "x"},
    {"EncodedSurrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
    {"Overlong", "\xC0\xAF", "\uFFFD\uFFFD"},
    {"LongAsciiThenBad", std::string(40, 'a') + "\x80", std::string(40, 'a') + "\uFFFD"},
};

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Input, ::testing::ValuesIn(Utf8Cases), test::caseName<Utf8Case>);

TEST(CodePoints, AreCountedNotBytes) {
  EXPECT_EQ(codePointCount(""), 0u);
  // The characters take 1, 2, 3 and 4 bytes: 10 bytes, 4 code points.
  EXPECT_EQ(codePointCount("aЖ€😀"), 4u);
  EXPECT_FALSE(longerThanOneCodePoint("😀"));
  EXPECT_FALSE(longerThanOneCodePoint(""));
  EXPECT_TRUE(longerThanOneCodePoint("aЖ"));
}

}  // namespace
}  // namespace gramvik
