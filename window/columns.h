// Columns count characters (code points) from 1; Qt's positions in a line
// count UTF-16 units from 0. A character outside the Basic Multilingual
// Plane is one column and two units; half of a pair, alone, is one of each,
// as it is one character in the text the checker is given. A carriage
// return's stand-in is a unit and no column, since the check drops it.
#pragma once

#include <cstddef>

#include <QStringView>

namespace gramvik::window {

// Walks a line forward, column by column, so that ascending columns of one
// line are found in one pass.
class ColumnWalk {
 public:
  explicit ColumnWalk(QStringView line) : line_(line) {}

  // The position of the first unit of `column`; the end of the line for a
  // column past its last character.
  qsizetype offsetOf(std::size_t column) noexcept;
  // The position past the last unit of the character before `column`: the
  // end of a span that ends before `column`.
  qsizetype endOffsetOf(std::size_t column) noexcept;

 private:
  qsizetype unitsOfCharacterAt(qsizetype offset) const noexcept;
  qsizetype pastDroppedUnits(qsizetype offset) const noexcept;

  QStringView line_;
  std::size_t column_ = 1;
  qsizetype offset_ = 0;
};

inline qsizetype utf16Offset(QStringView line, std::size_t column) noexcept {
  return ColumnWalk(line).offsetOf(column);
}

}  // namespace gramvik::window
