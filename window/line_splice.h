// How an edit changed the lines of a text: the lines from `first` on, as
// many as `removed`, were replaced by `added` new ones. Whatever belongs to
// a line (its marks, what its last check found) follows its line through
// the lines added or removed above it, and is dropped when the line itself
// is edited.
#pragma once

#include <cstddef>
#include <optional>

#include "text/position.h"

namespace gramvik::window {

struct LineSplice {
  int first = 0;  // 0-based
  int removed = 0;
  int added = 0;
  friend bool operator==(const LineSplice&, const LineSplice&) = default;

  int shift() const noexcept { return added - removed; }
};

// Where a line before the edit stands after it; nothing for a line the edit
// replaced.
inline std::optional<int> lineAfter(int line, const LineSplice& splice) noexcept {
  if (line < splice.first) return line;
  if (line < splice.first + splice.removed) return std::nullopt;
  return line + splice.shift();
}

// A place in the text follows its line; a place on a line the edit
// replaced goes to the first of the lines that took its place.
inline void followSplice(Position& place, const LineSplice& splice) noexcept {
  const int line = static_cast<int>(place.line) - 1;
  place.line = static_cast<std::size_t>(lineAfter(line, splice).value_or(splice.first)) + 1;
}

// The splice behind a change of a document that has `blocksBefore` lines
// before it and `blocksAfter` after it: the lines from `firstLine` to
// `lastLine` (0-based, both included) are the ones the change left new.
inline LineSplice spliceOf(int firstLine, int lastLine, int blocksBefore, int blocksAfter) noexcept {
  const int added = lastLine - firstLine + 1;
  return {firstLine, added - (blocksAfter - blocksBefore), added};
}

}  // namespace gramvik::window
