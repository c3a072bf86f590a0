// Turns byte offsets into a UTF-8 line into 1-based columns, counted in
// code points. Offsets are asked for from left to right, so that counting
// the whole line costs one pass however many columns are asked for.
#pragma once

#include <cassert>
#include <cstddef>
#include <string_view>

#include "checker/text_encoding.h"

namespace gramvik {

class ColumnCounter {
 public:
  void reset(std::string_view line) noexcept {
    line_ = line;
    offset_ = 0;
    column_ = 1;
  }

  // `offset` is no smaller than the one asked for before.
  std::size_t columnAt(std::size_t offset) noexcept {
    assert(offset >= offset_ && offset <= line_.size());
    column_ += codePointCount(line_.substr(offset_, offset - offset_));
    offset_ = offset;
    return column_;
  }

 private:
  std::string_view line_;
  std::size_t offset_ = 0;
  std::size_t column_ = 1;
};

}  // namespace gramvik
