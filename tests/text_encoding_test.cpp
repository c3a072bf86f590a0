// Windows-1251 and UTF-8 to code points, and code points to UTF-8.
#include "checker/text_encoding.h"

#include <gtest/gtest.h>

#include "checker/character_class.h"

namespace gramvik {
namespace {

std::u32string decoded(std::string_view bytes, Encoding encoding) {
  std::u32string out = U"left over";
  decode(bytes, encoding, out);
  return out;
}

TEST(Windows1251, EachByteIsOneCharacter) {
  EXPECT_EQ(decoded("\xC0\xFF\xA8\xB8", Encoding::Windows1251), U"\u0410\u044F\u0401\u0451");
  EXPECT_EQ(decoded(std::string_view("a\0\x1A\x98", 4), Encoding::Windows1251), std::u32string(U"a\0\x1A\x98", 4));
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(decoded(all, Encoding::Windows1251).size(), 256u);
}

TEST(Windows1251, LettersAreExactlyTheBytesOfTheLetterClass) {
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b >= 192;
    EXPECT_EQ(classOf(decoded(std::string_view(&byte, 1), Encoding::Windows1251)[0]) == CharClass::Letter, letter)
        << "byte " << b;
  }
}

TEST(Utf8, MalformedSequencesBecomeReplacementCharacters) {
  EXPECT_EQ(decoded("Жук", Encoding::Utf8), U"Жук");
  EXPECT_EQ(decoded("a\xFF"
                    "b",
                    Encoding::Utf8),
            U"a\uFFFD"
            "b");
  EXPECT_EQ(decoded("\xD0", Encoding::Utf8), U"\uFFFD");
  EXPECT_EQ(decoded("\xED\xA0\x80", Encoding::Utf8).find(char32_t{0xD800}), std::u32string::npos) << "no surrogates";
  EXPECT_EQ(classOf(U'\uFFFD'), CharClass::Other);
}

TEST(Utf8, EncodesEveryCodePointOrAReplacement) {
  EXPECT_EQ(toUtf8(U"Жук😀"), "Жук😀");
  EXPECT_EQ(toUtf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
  EXPECT_EQ(toUtf8(std::u32string(1, char32_t{0x110000})), "\xEF\xBF\xBD");
  EXPECT_EQ(fromUtf8(toUtf8(std::u32string(U"\0\x7F\x80\u07FF\u0800\uFFFF\U00010000\U0010FFFF", 8))),
            std::u32string(U"\0\x7F\x80\u07FF\u0800\uFFFF\U00010000\U0010FFFF", 8));
}

}  // namespace
}  // namespace gramvik
