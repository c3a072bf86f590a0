/*
 * Turns a column into a client's character offset or a byte offset, and a character offset into a
 * column, by stepping a remembered place along the line's code points. The conversions share that
 * place, so growing arguments go on from where the last call stopped. An ASCII line needs no walk,
 * since its counts differ only in the column's starting at 1.
 */
#include "lsp/position_encoding.h"

#include <algorithm>
#include <array>

#include "text/utf8.h"

namespace gramvik::lsp {
namespace {

constexpr std::array<std::string_view, 3> Names = {"utf-8", "utf-16", "utf-32"};  // ORDER PositionEncoding

}  // namespace

std::string_view encodingName(PositionEncoding encoding) noexcept { return Names[static_cast<std::size_t>(encoding)]; }

std::optional<PositionEncoding> encodingNamed(std::string_view name) noexcept {
  const auto found = std::find(Names.begin(), Names.end(), name);
  if (found == Names.end()) return std::nullopt;
  return static_cast<PositionEncoding>(found - Names.begin());
}

LineColumns::LineColumns(std::string_view line, PositionEncoding encoding) noexcept
    : line_(line), encoding_(encoding), ascii_(asciiPrefix(line) == line.size()) {}

std::size_t LineColumns::characterOf(std::size_t column) noexcept {
  // Column 0 counts as 1, and in a line of 5 bytes column 9 becomes 6, so the offset is 5.
  if (ascii_) return std::min(std::max<std::size_t>(column, 1), line_.size() + 1) - 1;
  walkTo(&Place::column, column);
  return at_.character;
}

std::size_t LineColumns::columnOf(std::size_t character) noexcept {
  if (ascii_) return std::min(character, line_.size()) + 1;
  walkTo(&Place::character, character);
  return at_.column;
}

std::size_t LineColumns::byteOf(std::size_t column) noexcept {
  if (ascii_) return std::min(std::max<std::size_t>(column, 1), line_.size() + 1) - 1;
  walkTo(&Place::column, column);
  return at_.byte;
}

void LineColumns::walkTo(std::size_t Place::*member, std::size_t value) noexcept {
  // The walk below goes forward only, so a smaller value starts again from the front.
  if (at_.*member > value) at_ = Place{};
  while (at_.byte < line_.size()) {
    std::size_t next = at_.byte;
    const char32_t c = nextCodePoint(line_, next);
    const Place after{next, at_.column + 1, at_.character + unitsOf(c)};
    // Stopping before the step that would pass `value` keeps the place at the start of a
    // character: in UTF-16, U+1F600 at the front of a line takes units 0 and 1, so character 1
    // gives column 1.
    if (after.*member > value) return;
    at_ = after;
  }
}

std::size_t LineColumns::unitsOf(char32_t c) const noexcept {
  switch (encoding_) {
    case PositionEncoding::Utf8: return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    case PositionEncoding::Utf16: return c < 0x10000 ? 1 : 2;
    case PositionEncoding::Utf32: return 1;
  }
  return 1;
}

}  // namespace gramvik::lsp
