// What the check of each line of the grammar text found, kept from one
// check to the next, so that a check after an edit scans only the lines the
// edit left new. Each line is the check library's own result for it
// (checkRuleLine), and the whole text's check is their join (joinLines):
// the same scanner and the same cross-check as the check of a file.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <QStringView>

#include "checker/check_result.h"
#include "checker/line_result.h"
#include "checker/thread_pool.h"
#include "window/fault_marks.h"
#include "window/line_splice.h"

namespace gramvik::window {

struct LineToCheck {
  int line = 0;      // 0-based
  QStringView text;  // the block's text, stand-ins and all
};

class LineChecks {
 public:
  // Lines that hold nothing, as empty lines do.
  explicit LineChecks(int lineCount = 1) : lines_(static_cast<std::size_t>(lineCount)) {}

  int lineCount() const noexcept { return static_cast<int>(lines_.size()); }

  // So many lines, the first as they were, any more holding nothing.
  void resize(int lineCount) { lines_.resize(static_cast<std::size_t>(lineCount)); }
  // The lines an edit added hold nothing until checked.
  void follow(const LineSplice& splice);
  // Checks the lines given, many at once on the pool, each read as the
  // check reads the text (checked_text.h).
  void check(std::span<const LineToCheck> lines, ThreadPool& pool);

  // The check of the whole text.
  CheckResult result(ThreadPool& pool) const { return joinLines(lines_, pool); }
  // The marks of the whole text, of which `result` is the check: every
  // fault, and, when no line has a fault, every use of a name that no line
  // defines.
  std::vector<Mark> marks(const CheckResult& result) const;

 private:
  std::vector<LineResult> lines_;
};

}  // namespace gramvik::window
