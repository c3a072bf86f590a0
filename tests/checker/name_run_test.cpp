// Where a run of name characters ends, found sixteen bytes at a time, is
// where reading the line one character at a time by its class ends it: for
// every start in random lines of name characters and the characters that
// stand next to them in the code tables, in runs long and short enough to
// end in every place of a block and across blocks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "checker/line_characters.h"

namespace gramvik::test {
namespace {

template <class Characters>
std::size_t endOneByOne(std::string_view line, std::size_t from) {
  while (from < line.size()) {
    std::size_t next = 0;
    const CharClass k = Characters::classAt(line, from, next);
    if (k != CharClass::Letter && k != CharClass::Digit) break;
    from = next;
  }
  return from;
}

// Each piece is one character of the line.
template <class Characters>
void expectRunsEndAsOneByOne(const std::vector<std::string>& pieces, std::uint32_t seed) {
  std::mt19937 random(seed);
  for (int round = 0; round < 2000; ++round) {
    std::string line;
    std::vector<std::size_t> starts;
    // Mostly name characters, so that runs cross blocks of sixteen bytes.
    const std::size_t count = random() % 60;
    for (std::size_t c = 0; c < count; ++c) {
      starts.push_back(line.size());
      const bool nameCharacter = random() % 8 != 0;
      line += pieces[nameCharacter ? random() % 6 : 6 + random() % (pieces.size() - 6)];
    }
    for (std::size_t from : starts)
      ASSERT_EQ(Characters::endOfNameRun(line, from), endOneByOne<Characters>(line, from))
          << "from " << from << " in a line of " << line.size() << " bytes, round " << round;
  }
}

TEST(NameRun, EndsInUtf8WhereItsCharactersSayItEnds) {
  // Six name characters first: a, Z, _, 7, П (D0 9F), я (D1 8F); then their
  // neighbours: Ё (D0 81), Џ (D0 8F) and Ѐ (D0 80) below А, ѐ (D1 90) and ё
  // (D1 91) above я, the Arabic ٠ (D9 A0), space, dot, €, 😀, DEL and the
  // ASCII beside letters and digits.
  const std::vector<std::string> pieces = {
      "a",        "Z",        "_",        "7", "\xD0\x9F", "\xD1\x8F",     "\xD0\x81",         "\xD1\x91", "\xD1\x90",
      "\xD0\x8F", "\xD0\x80", "\xD9\xA0", " ", ".",        "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x7F",     "`",
      "{",        "@",        "[",        "/", ":"};
  expectRunsEndAsOneByOne<Utf8Characters>(pieces, 1);
}

TEST(NameRun, EndsInWindows1251WhereItsCharactersSayItEnds) {
  std::vector<std::string> pieces = {"a", "Z", "_", "7", "\xCF", "\xFF"};
  for (int byte = 0x80; byte < 0xC0; ++byte) pieces.push_back(std::string(1, static_cast<char>(byte)));
  for (const char* c : {" ", ".", "\x7F", "`", "{", "@", "[", "/", ":"}) pieces.push_back(c);
  expectRunsEndAsOneByOne<Windows1251Characters>(pieces, 2);
}

}  // namespace
}  // namespace gramvik::test
