/*
 * Remembers one default break, and a break for each line only when the file mixes them; edits then
 * splice that list.
 */
#include "window/line_ends.h"

#include <algorithm>

namespace gramvik::window {

FileLineEnds::FileLineEnds(const std::vector<std::uint8_t>& crLf) {
  if (crLf.size() < 2) return;  // no break
  byDefault_ = crLf.front() != 0;
  // The last entry is left out, since no break follows it: {1, 1, 0} is not mixed.
  const auto breaks = crLf.end() - 1;
  if (std::any_of(crLf.begin(), breaks, [this](std::uint8_t c) { return (c != 0) != byDefault_; })) lines_ = crLf;
}

bool FileLineEnds::crLfAfter(std::size_t line) const noexcept {
  return line < lines_.size() ? lines_[line] != 0 : byDefault_;
}

void FileLineEnds::follow(const LineSplice& splice) {
  if (lines_.empty()) return;
  const auto size = static_cast<int>(lines_.size());
  const int first = std::clamp(splice.first, 0, size);
  const int removed = std::clamp(splice.removed, 0, size - first);
  const auto from = lines_.begin() + first;
  // Read before the erase destroys it. With {1, 0, 1}, replacing the first two lines by one gives
  // {0, 1}.
  const std::uint8_t lastBreak = removed > 0 ? *(from + removed - 1) : byDefault_;
  const auto at = lines_.erase(from, from + removed);
  const auto made = lines_.insert(at, static_cast<std::size_t>(std::max(splice.added, 0)), byDefault_);
  if (removed > 0 && splice.added > 0) *(made + splice.added - 1) = lastBreak;
}

}  // namespace gramvik::window
