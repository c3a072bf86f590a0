#include "checker/symbol_table.h"

#include <limits>
#include <stdexcept>

#include "checker/case_fold.h"
#include "checker/text_encoding.h"

namespace gramvik {

std::size_t SymbolTable::add(std::u32string_view text, SourcePosition where) {
  const std::uint32_t hash = foldedHash(text);
  growIndex();
  const std::size_t slot = findSlot(text, hash);
  const std::size_t position = append(text, where);
  if (slots_[slot].entry == 0) indexEntry(hash, position);
  return position;
}

bool SymbolTable::addIfAbsent(std::u32string_view text, SourcePosition where) {
  const std::uint32_t hash = foldedHash(text);
  growIndex();
  if (slots_[findSlot(text, hash)].entry != 0) return false;
  indexEntry(hash, append(text, where));
  return true;
}

std::size_t SymbolTable::indexOf(std::u32string_view key) const noexcept {
  if (slots_.empty()) return npos;
  const Slot& slot = slots_[findSlot(key, foldedHash(key))];
  return slot.entry == 0 ? npos : slot.entry - 1;
}

void SymbolTable::removeIf(const std::function<bool(std::size_t)>& isRemoved) {
  SymbolTable kept;
  std::u32string text;
  for (std::size_t position = 0; position < size(); ++position) {
    if (isRemoved(position)) continue;
    text = fromUtf8((*this)[position]);
    kept.add(text, where_[position]);
  }
  *this = std::move(kept);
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

std::size_t SymbolTable::append(std::u32string_view text, SourcePosition where) {
  if (ends_.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
    throw std::length_error("too many entries in a table");
  appendUtf8(text, chars_);
  ends_.push_back(chars_.size());
  where_.push_back(where);
  return ends_.size() - 1;
}

void SymbolTable::indexEntry(std::uint32_t hash, std::size_t position) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash & mask;
  while (slots_[slot].entry != 0) slot = (slot + 1) & mask;
  slots_[slot] = Slot{hash, static_cast<std::uint32_t>(position + 1)};
  ++indexed_;
}

// Keeps the index at most half full, so that probes stay short.
void SymbolTable::growIndex() {
  if (2 * (indexed_ + 1) <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
  indexed_ = 0;
  for (const Slot& slot : old)
    if (slot.entry != 0) indexEntry(slot.hash, slot.entry - 1);
}

std::size_t SymbolTable::findSlot(std::u32string_view key, std::uint32_t hash) const noexcept {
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
