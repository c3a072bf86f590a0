// Letter case ignored alike in both encodings, with the folding table held
// against ICU's for every code point there is.
#include "text/case_fold.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "tests/support/test_support.h"
#include "text/windows1251.h"

namespace gramvik {
namespace {

TEST(CaseFolding, IsIcusForEveryCodePoint) {
  for (UChar32 c = 0; c <= 0x10FFFF; ++c)
    ASSERT_EQ(foldCase(static_cast<char32_t>(c)), static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)))
        << "U+" << std::hex << c;
}

struct FoldCase {
  const char* name;
  const char* stored;
  const char* key;
  bool equal;
  friend void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }
};

class IgnoringCase : public ::testing::TestWithParam<FoldCase> {};

// Equal texts hash alike, in UTF-8 and, where the text has Windows-1251
// bytes, in Windows-1251.
TEST_P(IgnoringCase, TextsAreEqualWhenOnlyTheirCaseDiffers) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(equalIgnoringCase(c.stored, c.key), c.equal);
  if (c.equal) {
    EXPECT_EQ(foldedHash(c.stored), foldedHash(c.key));
  }
  std::string storedKey, keyKey;
  appendFolded(c.stored, storedKey);
  appendFolded(c.key, keyKey);
  EXPECT_EQ(storedKey == keyKey, c.equal);

  const auto stored = utf8ToWindows1251(c.stored), key = utf8ToWindows1251(c.key);
  if (!stored || !key) return;
  EXPECT_EQ(equalIgnoringCaseWindows1251(*stored, *key), c.equal);
  if (c.equal) {
    EXPECT_EQ(foldedHashWindows1251(*stored), foldedHashWindows1251(*key));
  }
}

const FoldCase FoldCases[] = {
    {"Latin", "Stmt", "sTMT", true},
    {"Cyrillic", "Жук", "жУК", true},
    {"CyrillicYo", "Ёж", "ёж", true},
    {"Greek", "Σίσυφος", "ΣΊΣΥΦΟΣ", true},
    {"Armenian", "Բ", "բ", true},
    {"BeyondTheDirectTable", "Ꭰ𐐀", "ꭰ𐐨", true},
    {"LatinIsNotCyrillic", "a", "а", false},
    {"Prefix", "ab", "a", false},
    {"Longer", "a", "ab", false},
    {"LongerThanAWord", "Правило_номер_двенадцать", "ПРАВИЛО_НОМЕР_ДВЕНАДЦАТЬ", true},
    {"DigitsAndSigns", "x1+", "X1+", true},
    {"MicroSign", "µ", "Μ", true},
    {"KelvinSignIsLongerInBytes", "K1", "\u212A1", true},
    {"EmptyIsEmpty", "", "", true},
    {"EmptyIsNotABlank", "", " ", false},
};

INSTANTIATE_TEST_SUITE_P(Scripts, IgnoringCase, ::testing::ValuesIn(FoldCases), test::caseName<FoldCase>);

// Two Windows-1251 bytes are of one fold class exactly when their
// characters fold alike.
TEST(CaseFolding, Windows1251FoldClassesFollowTheCharacters) {
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned b = 0; b < 256; ++b)
      ASSERT_EQ(
          windows1251FoldClass(static_cast<unsigned char>(a)) == windows1251FoldClass(static_cast<unsigned char>(b)),
          foldCase(Windows1251CodePoints[a]) == foldCase(Windows1251CodePoints[b]))
          << a << " " << b;
}

}  // namespace
}  // namespace gramvik
