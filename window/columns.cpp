#include "window/columns.h"

namespace gramvik::window {

qsizetype ColumnWalk::unitsOfCharacterAt(qsizetype offset) const noexcept {
  return offset + 1 < line_.size() && line_[offset].isHighSurrogate() && line_[offset + 1].isLowSurrogate() ? 2 : 1;
}

qsizetype ColumnWalk::offsetOf(std::size_t column) noexcept {
  if (column < column_) {
    column_ = 1;
    offset_ = 0;
  }
  for (; column_ < column && offset_ < line_.size(); ++column_) offset_ += unitsOfCharacterAt(offset_);
  return offset_;
}

}  // namespace gramvik::window
