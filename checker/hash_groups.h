// The entries of a table piece grouped by the top bits of their folded
// hashes, each with its hash. Equal texts hash alike, so the merge of the
// chunks can take one group of every chunk at a time, each group apart from
// the others, and read the hashes in order rather than by position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gramvik {

inline constexpr unsigned HashGroupBits = 10;
inline constexpr std::size_t HashGroupCount = std::size_t{1} << HashGroupBits;

constexpr std::size_t hashGroupOf(std::uint32_t hash) noexcept { return hash >> (32 - HashGroupBits); }

struct HashedEntry {
  std::uint32_t hash = 0;
  std::uint32_t position = 0;
};

class HashGroups {
 public:
  HashGroups() = default;
  explicit HashGroups(const std::vector<std::uint32_t>& hashes);

  // The entries in group g, in order of position, and the index of the
  // first of them among all the grouped entries.
  std::span<const HashedEntry> group(std::size_t g) const noexcept {
    if (entries_.empty()) return {};
    return std::span<const HashedEntry>(entries_).subspan(starts_[g], starts_[g + 1] - starts_[g]);
  }
  std::size_t groupStart(std::size_t g) const noexcept { return entries_.empty() ? 0 : starts_[g]; }
  // The number of entries in groups [first, last).
  std::size_t countIn(std::size_t first, std::size_t last) const noexcept {
    return entries_.empty() ? 0 : starts_[last] - starts_[first];
  }

  // Flags kept in grouped order, so that the groups' threads write apart,
  // turned into flags by position.
  std::vector<std::uint8_t> byPosition(const std::vector<std::uint8_t>& grouped) const;

 private:
  std::vector<HashedEntry> entries_;
  std::vector<std::uint32_t> starts_;  // HashGroupCount + 1, when there are entries
};

}  // namespace gramvik
