/*
 * Joins pieces into one ordered list under a running entry count, and compares two lists entry by
 * entry however each is split.
 */
#include "checker/symbol_list.h"

namespace gramvik {

void SymbolList::appendSegment(SymbolSegment segment) {
  if (segment.empty()) return;
  size_ += segment.size();
  segments_.push_back(std::move(segment));
}

void SymbolList::append(std::string_view text) {
  if (segments_.empty()) segments_.emplace_back();
  segments_.back().append(text);
  ++size_;
}

std::vector<std::string> SymbolList::entries() const {
  std::vector<std::string> out;
  out.reserve(size_);
  forEach([&out](std::string_view entry) { out.emplace_back(entry); });
  return out;
}

bool operator==(const SymbolList& a, const SymbolList& b) {
  if (a.size() != b.size()) return false;
  auto segment = b.segments_.begin();
  std::size_t i = 0;
  bool equal = true;
  a.forEach([&](std::string_view entry) {
    // Equal sizes guarantee that b still has an entry here, so this cannot run past its last
    // piece; after a mismatch i stands still.
    while (i == segment->size()) {
      ++segment;
      i = 0;
    }
    equal = equal && entry == (*segment)[i++];
  });
  return equal;
}

}  // namespace gramvik
