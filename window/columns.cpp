/*
 * Turns column numbers into UTF-16 offsets by keeping the column and offset last reached, so a
 * request further on resumes there and only an earlier column starts the line afresh.
 */
#include "window/columns.h"

#include "window/stand_ins.h"

namespace gramvik::window {

qsizetype ColumnWalk::unitsOfCharacterAt(qsizetype offset) const noexcept {
  return offset + 1 < line_.size() && line_[offset].isHighSurrogate() && line_[offset + 1].isLowSurrogate() ? 2 : 1;
}

// At the start of a character, a carriage return's stand-in is no half of
// a pair.
qsizetype ColumnWalk::pastDroppedUnits(qsizetype offset) const noexcept {
  while (offset < line_.size() && line_[offset] == QChar(CarriageReturnStandIn)) ++offset;
  return offset;
}

qsizetype ColumnWalk::offsetOf(std::size_t column) noexcept {
  if (column < column_) {
    column_ = 1;
    offset_ = 0;
  }
  offset_ = pastDroppedUnits(offset_);
  for (; column_ < column && offset_ < line_.size(); ++column_)
    offset_ = pastDroppedUnits(offset_ + unitsOfCharacterAt(offset_));
  return offset_;
}

qsizetype ColumnWalk::endOffsetOf(std::size_t column) noexcept {
  if (column <= 1) return 0;
  // In a line of "a", a dropped unit and "b", column 2 starts at offset 2, but a span that ends
  // before it stops at 1.
  const qsizetype start = offsetOf(column - 1);
  return start < line_.size() ? start + unitsOfCharacterAt(start) : start;
}

}  // namespace gramvik::window
