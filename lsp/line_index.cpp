/*
 * Keeps one entry of symbols per line in step with the text by replacing the entries an edit
 * touched and scanning just those lines again. The entries are made first and filled afterwards,
 * on the calling thread or on the pool.
 */
#include "lsp/line_index.h"

#include <algorithm>

namespace gramvik::lsp {

void LineIndex::follow(const LineSplice& splice, const DocumentText& text, ThreadPool& pool, std::size_t linesATask) {
  const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(splice.first);
  const auto after = lines_.erase(first, first + static_cast<std::ptrdiff_t>(splice.removed));
  lines_.insert(after, splice.added, LineSymbols{});

  const auto scan = [&](std::size_t task) {
    const std::size_t begin = splice.first + task * linesATask;
    const std::size_t end = std::min(splice.first + splice.added, begin + linesATask);
    // Tasks cover separate lines and the vector no longer changes size, so they write without a
    // lock.
    for (std::size_t i = begin; i < end; ++i) lines_[i] = symbolsOf(text.line(i));
  };
  // Rounds up: 1025 added lines at 512 a task give 3 tasks, the last with one line. A pure
  // deletion gives 0, and nothing is scanned. `linesATask` must not be 0.
  const std::size_t tasks = (splice.added + linesATask - 1) / linesATask;
  if (tasks == 1)
    scan(0);
  else if (tasks > 1)
    pool.forEach(tasks, scan);
}

}  // namespace gramvik::lsp
