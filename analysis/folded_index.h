// Ids of UTF-8 texts compared ignoring letter case, hashed on their case
// folding: the look-up behind every table of names and tokens. The texts
// themselves stay with the caller, which hands them in by id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/case_fold.h"

namespace gramvik::analysis {

class FoldedIndex {
 public:
  static constexpr std::uint32_t Absent = 0xFFFFFFFFu;

  // Texts in UTF-8, unless the caller compares otherwise.
  struct Utf8Equality {
    bool operator()(std::string_view a, std::string_view b) const noexcept { return equalIgnoringCase(a, b); }
  };

  // The id of the text equal to `text` ignoring case, or Absent.
  // `textOf(id)` gives the text of an id already in.
  template <class TextOf, class Equal = Utf8Equality>
  std::uint32_t find(std::string_view text, std::uint32_t hash, TextOf&& textOf, Equal&& equal = {}) const noexcept {
    if (slots_.empty()) return Absent;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      const std::uint64_t slot = slots_[s];
      if (slot == 0) return Absent;
      const auto id = static_cast<std::uint32_t>(slot) - 1;
      if (static_cast<std::uint32_t>(slot >> 32) == hash && equal(textOf(id), text)) return id;
    }
  }

  // Files `id` under `hash`; the caller has found no equal text in.
  void insert(std::uint32_t id, std::uint32_t hash) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(id, hash);
    ++count_;
  }

 private:
  void place(std::uint32_t id, std::uint32_t hash) noexcept {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hash & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = (std::uint64_t{hash} << 32) | (std::uint64_t{id} + 1);
  }
  void grow() {
    std::vector<std::uint64_t> old(slots_.empty() ? 16 : 2 * slots_.size(), 0);
    old.swap(slots_);
    for (std::uint64_t slot : old)
      if (slot != 0) place(static_cast<std::uint32_t>(slot) - 1, static_cast<std::uint32_t>(slot >> 32));
  }

  // At most half full: the hash in the high half, the id + 1 in the low
  // half, 0 for a free slot.
  std::vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
};

}  // namespace gramvik::analysis
