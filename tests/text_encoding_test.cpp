// Windows-1251 and UTF-8 input to well-formed UTF-8, and counting code points.
#include "checker/text_encoding.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace gramvik {
namespace {

// The old contents of the buffer must be gone after toUtf8, also when the input is empty, so each
// test that uses this helper checks replacement as well as conversion.
std::string utf8(std::string_view bytes, Encoding encoding) {
  std::string out = "left over";
  toUtf8(bytes, encoding, out);
  return out;
}

TEST(Windows1251, EachByteIsOneCharacter) {
  // A8 and B8 are the letters Ё and ё, which lie outside the run from C0 to FF that holds the rest
  // of the Russian alphabet.
  EXPECT_EQ(utf8("\xC0\xFF\xA8\xB8", Encoding::Windows1251), "\u0410\u044F\u0401\u0451");
  EXPECT_EQ(utf8(std::string_view("a\0\x1A\x98", 4), Encoding::Windows1251), std::string("a\0\x1A\xC2\x98", 5));
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string text = utf8(all, Encoding::Windows1251);
  EXPECT_TRUE(isWellFormedUtf8(text));
  // 256 bytes give 256 code points, though bytes from 80 up take two or three bytes each in UTF-8.
  EXPECT_EQ(codePointCount(text), 256u);
  EXPECT_EQ(utf8("", Encoding::Windows1251), "");
}

// PrintTo makes a failure show the name of the case instead of its raw bytes.
struct Utf8Case {
  std::string name;
  std::string bytes;
  std::string expected;
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
};

class Utf8Input : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Input, KeepsWellFormedTextAndReplacesEachMalformedSequence) {
  const Utf8Case& c = GetParam();
  // A case is well formed exactly when its expected text equals its bytes, so the table needs no
  // separate flag.
  EXPECT_EQ(isWellFormedUtf8(c.bytes), c.bytes == c.expected);
  EXPECT_EQ(utf8(c.bytes, Encoding::Utf8), c.expected);
}

// The two NulKept strings carry a length, as a plain literal would stop at the NUL.
// LongAsciiThenBad puts the bad byte after 40 plain ones, so a scan that takes ASCII in larger
// steps must still find it.
const Utf8Case kUtf8Cases[] = {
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

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Input, ::testing::ValuesIn(kUtf8Cases), test::caseName<Utf8Case>);

TEST(CodePoints, AreCountedNotBytes) {
  EXPECT_EQ(codePointCount(""), 0u);
  EXPECT_EQ(codePointCount("aЖ€😀"), 4u);
}

}  // namespace
}  // namespace gramvik
