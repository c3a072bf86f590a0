/*
 * Finds marks by binary search over their line order, and turns a mark's columns into units of its
 * line.
 */
#include "window/fault_marks.h"

#include <algorithm>

#include "window/columns.h"

namespace gramvik::window {
namespace {

auto firstOnOrAfter(const std::vector<Mark>& marks, int line) {
  return std::lower_bound(marks.begin(), marks.end(), line, [](const Mark& m, int l) { return m.line < l; });
}

}  // namespace

std::pair<int, int> unitsOf(const Mark& mark, QStringView line) {
  if (!mark.span) return {0, static_cast<int>(line.size())};
  ColumnWalk columns(line);
  const Span span = *mark.span;
  // Nothing stands where a missing part belongs: the character before it.
  const std::size_t begin = span.begin < span.end ? span.begin : std::max<std::size_t>(span.begin, 2) - 1;
  // An empty span at column 5 covers column 4, as [4, 5); at column 1, with nothing before it,
  // column 1 itself.
  const std::size_t end = span.begin < span.end ? span.end : begin + 1;
  const auto first = static_cast<int>(columns.offsetOf(begin));
  return {first, static_cast<int>(columns.endOffsetOf(end))};
}

void FaultMarks::follow(const LineSplice& splice) {
  const auto from = firstOnOrAfter(marks_, splice.first);
  const auto to = firstOnOrAfter(marks_, splice.first + splice.removed);
  const auto below = marks_.erase(from, to);
  if (splice.shift() != 0)
    for (auto m = below; m != marks_.end(); ++m) m->line += splice.shift();
}

// The span points into marks_, and holds only until the marks are next changed.
std::span<const Mark> FaultMarks::onLines(int first, int last) const noexcept {
  const auto from = firstOnOrAfter(marks_, first);
  const auto to = firstOnOrAfter(marks_, last + 1);
  return {from, to};
}

}  // namespace gramvik::window
