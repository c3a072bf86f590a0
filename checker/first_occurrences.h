// The distinct texts that one chunk of the grammar brought into a table,
// each as it first occurred, in order, with its folded hash. Texts equal
// ignoring case are one; the index that finds them is dropped once the
// chunk is scanned, while the hashes stay for the merge of the chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "checker/symbol_segment.h"

namespace gramvik {

class FirstOccurrences {
 public:
  using Equal = bool (*)(std::string_view, std::string_view) noexcept;

  explicit FirstOccurrences(Equal equal) : equal_(equal) {}

  // Appends `text` unless an equal one is in; says whether it did.
  bool addIfAbsent(std::string_view text, std::uint32_t hash);
  // Whether an entry equal to `text` is in, while the index is kept.
  bool contains(std::string_view text, std::uint32_t hash) const noexcept;
  void dropIndex();
  // Keeps the entries whose flag is set, in order; the index is dropped.
  void keepOnly(const std::vector<std::uint8_t>& kept);
  // Drops the index and gives back the room that growing left.
  void shrinkToFit();
  void dropHashes() { std::vector<std::uint32_t>().swap(hashes_); }

  const SymbolSegment& entries() const noexcept { return entries_; }
  SymbolSegment& entries() noexcept { return entries_; }
  const std::vector<std::uint32_t>& hashes() const noexcept { return hashes_; }
  std::size_t size() const noexcept { return entries_.size(); }

 private:
  void grow();
  std::size_t find(std::string_view text, std::uint32_t hash) const noexcept;

  Equal equal_;
  SymbolSegment entries_;
  std::vector<std::uint32_t> hashes_;
  // Open addressing, at most half full: the hash in the high half and the
  // entry position + 1 in the low half; 0 for a free slot. The hash beside
  // the position spares a second look into memory for each slot probed.
  std::vector<std::uint64_t> slots_;
};

}  // namespace gramvik
