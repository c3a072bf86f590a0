#include "checker/hash_groups.h"

namespace gramvik {

// A counting sort by group, which keeps the order within each group.
HashGroups::HashGroups(const std::vector<std::uint32_t>& hashes) {
  if (hashes.empty()) return;
  std::array<std::uint32_t, HashGroupCount> counts{};
  for (std::uint32_t hash : hashes) ++counts[hashGroupOf(hash)];
  std::uint32_t sum = 0;
  for (std::size_t g = 0; g < HashGroupCount; ++g) {
    starts_[g] = sum;
    sum += counts[g];
  }
  starts_[HashGroupCount] = sum;
  positions_.resize(hashes.size());
  std::array<std::uint32_t, HashGroupCount> at{};
  for (std::size_t g = 0; g < HashGroupCount; ++g) at[g] = starts_[g];
  for (std::size_t position = 0; position < hashes.size(); ++position)
    positions_[at[hashGroupOf(hashes[position])]++] = static_cast<std::uint32_t>(position);
}

std::vector<std::uint8_t> HashGroups::byPosition(const std::vector<std::uint8_t>& grouped) const {
  std::vector<std::uint8_t> flags(positions_.size());
  for (std::size_t i = 0; i < positions_.size(); ++i) flags[positions_[i]] = grouped[i];
  return flags;
}

}  // namespace gramvik
