/*
 * Keeps the entries back to back in one string and finds them through a hash index that may lag
 * behind the list. Plain appends touch only the list; a look-up or conditional add first indexes
 * what is new, then probes. Removal compacts the list in place and drops the index, which the next
 * look-up rebuilds.
 */
#include "checker/symbol_table.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "checker/case_fold.h"

namespace gramvik {

std::size_t SymbolTable::add(std::string_view text) {
  append(text);
  return size() - 1;
}

bool SymbolTable::addIfAbsent(std::string_view text) {
  catchUp();
  // Room is made before the probe, since growing moves the slots and would make a slot number
  // found earlier stale.
  reserveSlots(distinct_ + 1);
  const std::uint32_t hash = foldedHash(text);
  const std::size_t slot = findSlot(text, hash);
  if (slots_[slot].entry != 0) return false;
  append(text);
  fillSlot(slot, hash, size() - 1);
  indexedTo_ = size();
  return true;
}

std::size_t SymbolTable::indexOf(std::string_view key) const {
  catchUp();
  if (slots_.empty()) return npos;
  const Slot& slot = slots_[findSlot(key, foldedHash(key))];
  return slot.entry == 0 ? npos : slot.entry - 1;
}

void SymbolTable::removeIf(const std::function<bool(std::size_t)>& isRemoved) {
  std::size_t kept = 0, keptEnd = 0;
  for (std::size_t position = 0; position < size(); ++position) {
    if (isRemoved(position)) continue;
    const std::string_view entry = (*this)[position];
    // Kept bytes only move towards the front and may overlap their old place, hence memmove.
    std::memmove(chars_.data() + keptEnd, entry.data(), entry.size());
    keptEnd += entry.size();
    ends_[kept] = keptEnd;
    if (keepsPositions_) where_[kept] = where_[position];
    ++kept;
  }
  chars_.resize(keptEnd);
  ends_.resize(kept);
  if (keepsPositions_) where_.resize(kept);
  slots_.clear();
  distinct_ = indexedTo_ = 0;
}

std::string_view SymbolTable::operator[](std::size_t position) const noexcept {
  const std::size_t begin = position == 0 ? 0 : ends_[position - 1];
  return std::string_view(chars_).substr(begin, ends_[position] - begin);
}

std::vector<std::string> SymbolTable::entries() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::size_t position = 0; position < size(); ++position) out.emplace_back((*this)[position]);
  return out;
}

void SymbolTable::append(std::string_view text) {
  // A slot holds the position plus one in 32 bits, so the count is capped before that could wrap
  // to 0, the free mark.
  if (size() >= std::numeric_limits<std::uint32_t>::max() - 1) throw std::length_error("too many entries in a table");
  chars_.append(text);
  ends_.push_back(chars_.size());
  if (keepsPositions_) where_.emplace_back();
}

// Indexes the entries appended since the last look-up; of equal ones the
// first stays the one found.
void SymbolTable::catchUp() const {
  if (indexedTo_ == size()) return;
  // Counts each new entry as distinct, so the array need not grow inside the loop.
  reserveSlots(distinct_ + (size() - indexedTo_));
  for (; indexedTo_ < size(); ++indexedTo_) {
    const std::string_view entry = (*this)[indexedTo_];
    const std::uint32_t hash = foldedHash(entry);
    const std::size_t slot = findSlot(entry, hash);
    if (slots_[slot].entry == 0) fillSlot(slot, hash, indexedTo_);
  }
}

void SymbolTable::reserveSlots(std::size_t distinct) const {
  // 16 slots take 12 entries (48 <= 48); a 13th gives 52 > 48 and doubles the array to 32.
  if (4 * distinct <= 3 * slots_.size()) return;
  std::size_t capacity = slots_.empty() ? 16 : slots_.size();
  while (3 * capacity < 4 * distinct) capacity *= 2;
  std::vector<Slot> old(capacity);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.entry == 0) continue;
    // The stored hash suffices to place an entry again, and no texts are compared because the
    // indexed ones all differ.
    std::size_t slot = s.hash & mask;
    while (slots_[slot].entry != 0) slot = (slot + 1) & mask;
    slots_[slot] = s;
  }
}

void SymbolTable::fillSlot(std::size_t slot, std::uint32_t hash, std::size_t position) const {
  slots_[slot] = Slot{hash, static_cast<std::uint32_t>(position + 1)};
  ++distinct_;
}

// The slot that holds an entry equal to `key`, or the free slot where it
// would go.
std::size_t SymbolTable::findSlot(std::string_view key, std::uint32_t hash) const noexcept {
  // The mask works because the capacity is a power of two; the probe ends because a quarter of the
  // slots stay free.
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash & mask;
  while (slots_[slot].entry != 0) {
    const Slot& s = slots_[slot];
    if (s.hash == hash && equalIgnoringCase(key, (*this)[s.entry - 1])) return slot;
    slot = (slot + 1) & mask;
  }
  return slot;
}

}  // namespace gramvik
