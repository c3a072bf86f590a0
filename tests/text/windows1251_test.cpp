// Windows-1251 to UTF-8 and back, with the table of its characters held
// against ICU's converter.
#include "text/windows1251.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include "text/utf8.h"

namespace gramvik {
namespace {

TEST(Windows1251, TableIsIcus) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("windows-1251", &status);
  ASSERT_TRUE(U_SUCCESS(status));
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    // The second unit leaves room for the terminating zero that ICU writes when it fits.
    UChar units[2] = {};
    // ICU functions return at once when the status passed in is already a failure, so it is reset
    // for each byte.
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, units, 2, &in, 1, &status);
    ASSERT_TRUE(U_SUCCESS(status) && length == 1) << byte;
    EXPECT_EQ(Windows1251CodePoints[byte], static_cast<char32_t>(units[0])) << "byte " << byte;
  }
  ucnv_close(converter);
}

TEST(Windows1251, EachByteIsOneCharacter) {
  std::string out = "left over";
  windows1251ToUtf8("\xC0\xFF\xA8\xB8", out);
  EXPECT_EQ(out, "\u0410\u044F\u0401\u0451");
  windows1251ToUtf8(std::string_view("a\0\x1A\x98", 4), out);
  // Byte 98 becomes U+0098, which takes two bytes in UTF-8, so 4 bytes in give 5 out. The explicit
  // lengths keep the text from ending at the NUL.
  EXPECT_EQ(out, std::string("a\0\x1A\xC2\x98", 5));
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  windows1251ToUtf8(all, out);
  EXPECT_TRUE(isWellFormedUtf8(out));
  EXPECT_EQ(codePointCount(out), 256u);
  // The round trip also shows that no two bytes share a character, for one character could not go
  // back to both.
  EXPECT_EQ(utf8ToWindows1251(out), all) << "every character goes back to its byte";
  windows1251ToUtf8("", out);
  EXPECT_EQ(out, "");
}

TEST(Windows1251, HoldsNoCharacterOutsideItsTable) {
  EXPECT_EQ(utf8ToWindows1251("Жук = \"x\" ."), "\xC6\xF3\xEA = \"x\" .");
  // One character without a byte makes the whole result nullopt, though the rest of the text could
  // be converted.
  EXPECT_EQ(utf8ToWindows1251("A = \"😀\" ."), std::nullopt);
  EXPECT_EQ(utf8ToWindows1251("\u00DF"), std::nullopt);
  // Empty text converts to an empty string, which is distinct from nullopt.
  EXPECT_EQ(utf8ToWindows1251(""), "");
}

}  // namespace
}  // namespace gramvik
