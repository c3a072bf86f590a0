// One of the checker's four tables: an ordered list of texts, repeats
// allowed, with a look-up that ignores letter case. A hash index of the
// case-folded texts beside the list keeps every look-up constant in time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gramvik {

// Where a text stands in the grammar: 1-based line and column.
struct SourcePosition {
  std::size_t line = 0;
  std::size_t column = 0;
  friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

class SymbolTable {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Appends `text` as the new last entry, also when an equal one exists.
  std::size_t add(std::u32string_view text, SourcePosition where);
  // Appends `text` only when indexOf finds no equal entry; says whether it did.
  bool addIfAbsent(std::u32string_view text, SourcePosition where);
  // The position of the first entry equal to `key` ignoring case, or npos.
  std::size_t indexOf(std::u32string_view key) const noexcept;

  // Removes every entry for which `isRemoved(position)` holds, keeping the
  // order of the others.
  void removeIf(const std::function<bool(std::size_t)>& isRemoved);

  std::size_t size() const noexcept { return ends_.size(); }
  bool empty() const noexcept { return ends_.empty(); }
  // The entry in UTF-8.
  std::string_view operator[](std::size_t position) const noexcept;
  SourcePosition where(std::size_t position) const noexcept { return where_[position]; }
  std::vector<std::string> entries() const;

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;  // entry position + 1; 0 marks a free slot
  };

  std::size_t append(std::u32string_view text, SourcePosition where);
  void indexEntry(std::uint32_t hash, std::size_t position);
  void growIndex();
  std::size_t findSlot(std::u32string_view key, std::uint32_t hash) const noexcept;

  std::string chars_;              // all entries, back to back, in UTF-8
  std::vector<std::size_t> ends_;  // where each entry ends in chars_
  std::vector<SourcePosition> where_;
  std::vector<Slot> slots_;  // open addressing; size a power of two
  std::size_t indexed_ = 0;  // distinct folded texts in slots_
};

}  // namespace gramvik
