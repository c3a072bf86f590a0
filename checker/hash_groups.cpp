/*
 * Groups hashes by their top bits, remembering where each came from, and carries flags made in
 * grouped order back to the original positions.
 */
#include "checker/hash_groups.h"

namespace gramvik {

// A counting sort by group, which keeps the order within each group.
HashGroups::HashGroups(const std::vector<std::uint32_t>& hashes) {
  if (hashes.empty()) return;
  starts_.assign(HashGroupCount + 1, 0);
  // Counting one place up lets the running sum turn starts_[g] into the number of entries before
  // group g: counts 2, 0, 3 become starts 0, 2, 2, 5.
  for (std::uint32_t hash : hashes) ++starts_[hashGroupOf(hash) + 1];
  for (std::size_t g = 0; g < HashGroupCount; ++g) starts_[g + 1] += starts_[g];
  std::vector<std::uint32_t> at(starts_.begin(), starts_.end() - 1);
  entries_.resize(hashes.size());
  for (std::size_t position = 0; position < hashes.size(); ++position)
    entries_[at[hashGroupOf(hashes[position])]++] = {hashes[position], static_cast<std::uint32_t>(position)};
}

std::vector<std::uint8_t> HashGroups::byPosition(const std::vector<std::uint8_t>& grouped) const {
  std::vector<std::uint8_t> flags(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) flags[entries_[i].position] = grouped[i];
  return flags;
}

}  // namespace gramvik
