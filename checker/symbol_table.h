// One of the checker's four tables: an ordered list of texts, repeats
// allowed, with a look-up that ignores letter case. A hash index of the
// case-folded texts beside the list keeps every look-up constant in time.
// The index is brought up to date at the next look-up, so that a table
// that is only appended to costs no hashing at all.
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

  // Whether the table remembers where each entry stood; only the used names
  // need it, for the report of undefined ones.
  enum class Positions { Dropped, Kept };
  SymbolTable() = default;
  explicit SymbolTable(Positions positions) : keepsPositions_(positions == Positions::Kept) {}

  // Texts are UTF-8. Appends `text` as the new last entry, also when an
  // equal one exists.
  std::size_t add(std::string_view text);
  // Appends `text` only when indexOf finds no equal entry; says whether it did.
  bool addIfAbsent(std::string_view text);
  // The position of the first entry equal to `key` ignoring case, or npos.
  std::size_t indexOf(std::string_view key) const;

  // Records where the last entry stood, for a table that keeps positions;
  // until then it stands nowhere, at line 0.
  void placeLast(SourcePosition where) noexcept {
    if (keepsPositions_) where_.back() = where;
  }

  // Removes every entry for which `isRemoved(position)` holds, keeping the
  // order of the others.
  void removeIf(const std::function<bool(std::size_t)>& isRemoved);

  std::size_t size() const noexcept { return ends_.size(); }
  bool empty() const noexcept { return ends_.empty(); }
  // The entry in UTF-8.
  std::string_view operator[](std::size_t position) const noexcept;
  // Where the entry stood, when the table keeps positions.
  SourcePosition where(std::size_t position) const noexcept {
    return keepsPositions_ ? where_[position] : SourcePosition{};
  }
  std::vector<std::string> entries() const;

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;  // entry position + 1; 0 marks a free slot
  };

  void append(std::string_view text);
  void catchUp() const;
  void reserveSlots(std::size_t distinct) const;
  void fillSlot(std::size_t slot, std::uint32_t hash, std::size_t position) const;
  std::size_t findSlot(std::string_view key, std::uint32_t hash) const noexcept;

  std::string chars_;                  // all entries, back to back
  std::vector<std::size_t> ends_;      // where each entry ends in chars_
  std::vector<SourcePosition> where_;  // empty unless keepsPositions_
  bool keepsPositions_ = false;

  // The index: the first entry of each folded text, by open addressing in a
  // power-of-two array kept at most three quarters full. A look-up on a const table
  // may bring it up to date, so a table is for one thread at a time.
  mutable std::vector<Slot> slots_;
  mutable std::size_t distinct_ = 0;   // filled slots
  mutable std::size_t indexedTo_ = 0;  // entries below this are indexed
};

}  // namespace gramvik
