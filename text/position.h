// A place in a grammar text or a sentence, as every library and the window
// speak of it: the 1-based line and the 1-based column, the column counted
// in characters (code points). 0 stands for no place known. Conversion to
// UTF-16 units or to bytes happens at the edge that needs it.
#pragma once

#include <compare>
#include <cstddef>

namespace gramvik {

struct Position {
  std::size_t line = 0;
  std::size_t column = 0;
  friend auto operator<=>(const Position&, const Position&) = default;
};

}  // namespace gramvik
