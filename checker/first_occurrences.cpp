/*
 * Keeps distinct texts in order of arrival and finds them by linear probing. A new text and its
 * hash are appended together, so entries_ and hashes_ stay parallel, and a slot refers to both by
 * position. With the index dropped, contains answers false whatever the entries are.
 */
#include "checker/first_occurrences.h"

namespace gramvik {

namespace {
// Storing position + 1 keeps a taken slot from being 0: hash 5 at position 0 gives
// 0x0000000500000001.
constexpr std::uint64_t slotOf(std::uint32_t hash, std::size_t position) noexcept {
  return (std::uint64_t{hash} << 32) | (position + 1);
}
}  // namespace

// The slot that holds an entry equal to `text`, or the free one where it
// would go.
std::size_t FirstOccurrences::find(std::string_view text, std::uint32_t hash) const noexcept {
  // The mask works because the slot count is a power of two, and the probe ends because free slots
  // remain.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint64_t s = slots_[slot];
    if (s == 0) return slot;
    if (static_cast<std::uint32_t>(s >> 32) == hash && equal_(entries_[(s & 0xFFFFFFFFu) - 1], text)) return slot;
  }
}

bool FirstOccurrences::addIfAbsent(std::string_view text, std::uint32_t hash) {
  // With 256 slots the 128th entry still fits; the 129th doubles the table first.
  if (2 * (entries_.size() + 1) > slots_.size()) grow();
  const std::size_t slot = find(text, hash);
  if (slots_[slot] != 0) return false;
  slots_[slot] = slotOf(hash, entries_.size());
  entries_.append(text);
  hashes_.push_back(hash);
  return true;
}

bool FirstOccurrences::contains(std::string_view text, std::uint32_t hash) const noexcept {
  return !slots_.empty() && slots_[find(text, hash)] != 0;
}

void FirstOccurrences::grow() {
  std::vector<std::uint64_t> slots(slots_.empty() ? 256 : 2 * slots_.size(), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t position = 0; position < hashes_.size(); ++position) {
    std::size_t slot = hashes_[position] & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = slotOf(hashes_[position], position);
  }
  slots_.swap(slots);
}

void FirstOccurrences::keepOnly(const std::vector<std::uint8_t>& kept) {
  // Entries are about to change position, which would leave the slots pointing at the wrong ones.
  dropIndex();
  entries_.keepOnly(kept);
  std::size_t count = 0;
  for (std::size_t p = 0; p < hashes_.size(); ++p)
    if (kept[p]) hashes_[count++] = hashes_[p];
  hashes_.resize(count);
}

void FirstOccurrences::shrinkToFit() {
  dropIndex();
  entries_.shrinkToFit();
  std::vector<std::uint32_t>(hashes_).swap(hashes_);
}

void FirstOccurrences::dropIndex() { std::vector<std::uint64_t>().swap(slots_); }

}  // namespace gramvik
