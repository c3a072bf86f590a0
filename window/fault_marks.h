// The marks of a check in the grammar text: each fault where it is, and
// each use of an undefined name. A mark speaks of one line in the check's
// own columns; it is put into Qt's units of the line only where it is
// shown (unitsOf). Marks are kept in line order, so that the lines on
// screen find theirs at once however many the text has.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QStringView>

#include "checker/fault.h"
#include "window/line_splice.h"

namespace gramvik::window {

struct Mark {
  int line = 0;              // 0-based
  std::optional<Span> span;  // columns of the line; none for the whole line
  FaultCode code = FaultCode::NoEndOfDefinition;
  friend bool operator==(const Mark&, const Mark&) = default;
};

// The UTF-16 units [begin, end) of `line` that a mark covers: what it
// names, the whole line for the balance counts, and the character before
// the place of a missing part.
std::pair<int, int> unitsOf(const Mark& mark, QStringView line);

class FaultMarks {
 public:
  // `marks` in line order.
  void replace(std::vector<Mark> marks) { marks_ = std::move(marks); }
  void clear() noexcept { marks_.clear(); }
  // Drops the marks of the lines an edit replaced and moves those below.
  void follow(const LineSplice& splice);

  bool empty() const noexcept { return marks_.empty(); }
  const std::vector<Mark>& all() const noexcept { return marks_; }
  // The marks of the lines from `first` to `last`, both included.
  std::span<const Mark> onLines(int first, int last) const noexcept;

 private:
  std::vector<Mark> marks_;
};

}  // namespace gramvik::window
