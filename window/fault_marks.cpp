#include "window/fault_marks.h"

#include <algorithm>

namespace gramvik::window {
namespace {

auto firstOnOrAfter(const std::vector<Mark>& marks, int line) {
  return std::lower_bound(marks.begin(), marks.end(), line, [](const Mark& m, int l) { return m.line < l; });
}

}  // namespace

void FaultMarks::follow(const LineSplice& splice) {
  const auto from = firstOnOrAfter(marks_, splice.first);
  const auto to = firstOnOrAfter(marks_, splice.first + splice.removed);
  const auto below = marks_.erase(from, to);
  if (splice.shift() != 0)
    for (auto m = below; m != marks_.end(); ++m) m->line += splice.shift();
}

std::span<const Mark> FaultMarks::onLines(int first, int last) const noexcept {
  const auto from = firstOnOrAfter(marks_, first);
  const auto to = firstOnOrAfter(marks_, last + 1);
  return {from, to};
}

}  // namespace gramvik::window
