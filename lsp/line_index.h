// The symbols of every line of a document, kept from one edit to the next:
// an edit scans again only the lines it replaced, many at once on a pool
// when there are many of them.
#pragma once

#include <cstddef>
#include <vector>

#include "checker/thread_pool.h"
#include "lsp/document_text.h"
#include "lsp/line_symbols.h"

namespace gramvik::lsp {

inline constexpr std::size_t LinesATask = 512;

class LineIndex {
 public:
  std::size_t lineCount() const noexcept { return lines_.size(); }
  const LineSymbols& line(std::size_t index) const noexcept { return lines_[index]; }

  // Follows an edit of `text`, which is the text after it. A new document
  // is the splice of its lines over none.
  void follow(const LineSplice& splice, const DocumentText& text, ThreadPool& pool,
              std::size_t linesATask = LinesATask);

 private:
  std::vector<LineSymbols> lines_;
};

}  // namespace gramvik::lsp
