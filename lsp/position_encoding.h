// Where a place in a line is, as the client counts it and as the libraries
// do. The client counts characters from 0 in code units of the encoding
// agreed at start (UTF-16 unless it offered another); the libraries count
// columns from 1 in code points, and the document keeps bytes of UTF-8.
// Every conversion between them goes through LineColumns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gramvik::lsp {

enum class PositionEncoding : std::uint8_t { Utf8, Utf16, Utf32 };

// "utf-8", "utf-16", "utf-32", as the protocol names them.
std::string_view encodingName(PositionEncoding encoding) noexcept;
std::optional<PositionEncoding> encodingNamed(std::string_view name) noexcept;

// One line of well-formed UTF-8. A walk along it: places asked for from
// left to right cost, together, one pass over the line.
class LineColumns {
 public:
  LineColumns(std::string_view line, PositionEncoding encoding) noexcept;

  // The client's character offset of a column; a column past the end is
  // the end of the line.
  std::size_t characterOf(std::size_t column) noexcept;
  // The column of a client's character offset: one inside a character is
  // that character's, one past the end is the end of the line, as the
  // protocol says.
  std::size_t columnOf(std::size_t character) noexcept;
  // The byte offset of a column in the line.
  std::size_t byteOf(std::size_t column) noexcept;

 private:
  struct Place {
    std::size_t byte = 0, column = 1, character = 0;
  };
  // Moves to the last place whose `member` is at most `value`.
  void walkTo(std::size_t Place::*member, std::size_t value) noexcept;
  std::size_t unitsOf(char32_t c) const noexcept;

  std::string_view line_;
  PositionEncoding encoding_;
  bool ascii_;
  Place at_;
};

}  // namespace gramvik::lsp
