// Places in a line as the client counts them in each encoding, and as
// columns in code points: Latin, Cyrillic, and a character beyond the
// Basic Multilingual Plane, which UTF-16 writes as two units.
#include <gtest/gtest.h>

#include <vector>

#include "lsp/position_encoding.h"

namespace gramvik::lsp {
namespace {

// "A" (1 byte), "Ж" (2 bytes), "😀" (4 bytes, 2 UTF-16 units), "b".
constexpr std::string_view Mixed =
    "A\xD0\x96\xF0\x9F\x98\x80"
    "b";

struct Case {
  PositionEncoding encoding;
  std::vector<std::size_t> characters;  // of columns 1 to 5
};

TEST(LineColumns, CountsEachColumnInTheUnitsOfItsEncoding) {
  const std::vector<Case> cases = {
      {PositionEncoding::Utf8, {0, 1, 3, 7, 8}},
      {PositionEncoding::Utf16, {0, 1, 2, 4, 5}},
      {PositionEncoding::Utf32, {0, 1, 2, 3, 4}},
  };
  const std::vector<std::size_t> bytes = {0, 1, 3, 7, 8};
  for (const Case& c : cases) {
    SCOPED_TRACE(encodingName(c.encoding));
    LineColumns columns(Mixed, c.encoding);
    for (std::size_t column = 1; column <= 5; ++column) {
      EXPECT_EQ(columns.characterOf(column), c.characters[column - 1]) << "column " << column;
      EXPECT_EQ(columns.byteOf(column), bytes[column - 1]) << "column " << column;
    }
    // Asked backwards, the walk starts again.
    for (std::size_t column = 5; column >= 1; --column)
      EXPECT_EQ(columns.columnOf(c.characters[column - 1]), column) << "character " << c.characters[column - 1];
  }
}

TEST(LineColumns, TakesAPlaceInsideACharacterToItsStart) {
  LineColumns utf16(Mixed, PositionEncoding::Utf16);
  EXPECT_EQ(utf16.columnOf(3), 3u);  // between the two units of 😀
  LineColumns utf8(Mixed, PositionEncoding::Utf8);
  EXPECT_EQ(utf8.columnOf(2), 2u);  // inside Ж
  EXPECT_EQ(utf8.columnOf(5), 3u);  // inside 😀
}

TEST(LineColumns, TakesAPlacePastTheEndToTheEnd) {
  for (std::string_view line : {Mixed, std::string_view("ab"), std::string_view()}) {
    LineColumns columns(line, PositionEncoding::Utf16);
    const std::size_t end = columns.characterOf(100);
    EXPECT_EQ(columns.columnOf(end + 5), columns.columnOf(end));
    EXPECT_EQ(columns.byteOf(100), line.size());
  }
}

TEST(PositionEncoding, NamesAsTheProtocolDoes) {
  for (PositionEncoding e : {PositionEncoding::Utf8, PositionEncoding::Utf16, PositionEncoding::Utf32})
    EXPECT_EQ(encodingNamed(encodingName(e)), e);
  EXPECT_EQ(encodingName(PositionEncoding::Utf16), "utf-16");
  EXPECT_FALSE(encodingNamed("utf-7"));
}

}  // namespace
}  // namespace gramvik::lsp
