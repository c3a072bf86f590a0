// The positions of a table piece's entries grouped by the top bits of their
// folded hashes. Equal texts hash alike, so the merge of the chunks can take
// one group of every chunk at a time, each group apart from the others.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gramvik {

inline constexpr std::size_t HashGroupCount = 256;

constexpr std::size_t hashGroupOf(std::uint32_t hash) noexcept { return hash >> 24; }

class HashGroups {
 public:
  HashGroups() = default;
  explicit HashGroups(const std::vector<std::uint32_t>& hashes);

  // The positions in group g, in order, and the index of the first of them
  // among all the grouped positions.
  std::span<const std::uint32_t> group(std::size_t g) const noexcept {
    if (positions_.empty()) return {};
    return std::span<const std::uint32_t>(positions_).subspan(starts_[g], starts_[g + 1] - starts_[g]);
  }
  std::size_t groupStart(std::size_t g) const noexcept { return positions_.empty() ? 0 : starts_[g]; }
  std::size_t size() const noexcept { return positions_.size(); }

  // Flags kept in grouped order, so that the groups' threads write apart,
  // turned into flags by position.
  std::vector<std::uint8_t> byPosition(const std::vector<std::uint8_t>& grouped) const;
  // The number of entries in groups [first, last).
  std::size_t countIn(std::size_t first, std::size_t last) const noexcept {
    return positions_.empty() ? 0 : starts_[last] - starts_[first];
  }

 private:
  std::vector<std::uint32_t> positions_;
  std::array<std::uint32_t, HashGroupCount + 1> starts_{};
};

}  // namespace gramvik
