// One of the check's tables as its result holds it: texts in order, made of
// the pieces that the chunks of the grammar gave, in the encoding the
// grammar came in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "checker/symbol_segment.h"

namespace gramvik {

class SymbolList {
 public:
  void appendSegment(SymbolSegment segment);
  // Appends one text, to the last piece.
  void append(std::string_view text);

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const std::vector<SymbolSegment>& segments() const noexcept { return segments_; }

  // Hands `onEntry(std::string_view)` every entry, from the first to the last.
  template <class OnEntry>
  void forEach(OnEntry&& onEntry) const {
    for (const SymbolSegment& segment : segments_)
      for (std::size_t i = 0; i < segment.size(); ++i) onEntry(segment[i]);
  }

  std::vector<std::string> entries() const;

  // Equal when the entries are, however they are split into pieces.
  friend bool operator==(const SymbolList& a, const SymbolList& b);

 private:
  std::vector<SymbolSegment> segments_;
  std::size_t size_ = 0;
};

}  // namespace gramvik
