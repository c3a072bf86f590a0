// The marks of a check in the grammar text: each fault where it is, and
// each use of an undefined name. A mark covers units of one line; marks are
// kept in line order, so that the lines on screen find theirs at once
// however many the text has.
#pragma once

#include <span>
#include <vector>

#include "checker/fault.h"
#include "window/line_splice.h"

namespace gramvik::window {

struct Mark {
  int line = 0;   // 0-based
  int begin = 0;  // UTF-16 units of the line, [begin, end)
  int end = 0;
  FaultCode code = FaultCode::NoEndOfDefinition;
  friend bool operator==(const Mark&, const Mark&) = default;
};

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
