// Sets of tokens as sorted runs of token ids in one pool, so that a set is
// two numbers and a node whose set is another's shares it. End of input,
// where a set may hold it, is the id one past the last token, and so sorts
// last.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/grammar_tree.h"

namespace gramvik::analysis {

struct TokenSet {
  std::size_t offset = 0;
  std::uint32_t size = 0;
  bool empty() const noexcept { return size == 0; }
  friend bool operator==(const TokenSet&, const TokenSet&) = default;
};

class SetPool {
 public:
  SetPool() = default;
  // The first items are every id from 0 to `ids` - 1 once, each the set of
  // that one id.
  explicit SetPool(std::uint32_t ids);
  // A pool whose sets come after those of `base`, which must not change
  // while this one is in use; the sets of both read alike through it.
  static SetPool after(const SetPool& base);

  TokenSet singleton(TokenId id) const noexcept { return {id, 1}; }
  std::span<const TokenId> operator[](TokenSet set) const noexcept {
    if (set.offset < firstOffset_) return (*base_)[set];
    return {items_.data() + (set.offset - firstOffset_), set.size};
  }
  TokenSet add(std::span<const TokenId> sorted);
  std::size_t items() const noexcept { return firstOffset_ + items_.size(); }
  // Takes the sets of `part`, a pool after this one as it was: a set of
  // the part moves by the number returned.
  std::size_t append(const SetPool& part);

 private:
  const SetPool* base_ = nullptr;
  std::size_t firstOffset_ = 0;
  std::vector<TokenId> items_;
};

// The union of sets, built by adding them: a set of the union's pool that
// holds all the others is shared, and only a union that is none of them is
// stored anew, in the pool. A few sets are merged as the sorted runs they
// are; many are gathered with a mark for each id seen, and sorted.
class SetUnion {
 public:
  SetUnion(SetPool& pool, std::uint32_t ids) : pool_(pool), idCount_(ids) {}

  // A set of the union's pool.
  void add(TokenSet set) {
    if (!set.empty()) parts_.push_back(Part{pool_[set], set});
  }
  // The ids of a set of another pool, sorted.
  void addSorted(std::span<const TokenId> ids) {
    if (!ids.empty()) parts_.push_back(Part{ids, std::nullopt});
  }
  void addId(TokenId id) { ids_.push_back(id); }
  // The union; it starts again empty.
  TokenSet take();

 private:
  struct Part {
    std::span<const TokenId> ids;
    std::optional<TokenSet> set;  // when it is one of the pool's
  };

  TokenSet merged();
  TokenSet gathered();
  TokenSet stored(const std::vector<TokenId>& sorted);

  SetPool& pool_;
  std::uint32_t idCount_;
  std::vector<std::uint32_t> seen_;  // the round in which each id was gathered, made when first needed
  std::uint32_t round_ = 0;
  std::vector<Part> parts_;
  std::vector<TokenId> ids_;
  std::vector<TokenId> buffer_, other_;
};

// The ids in both sorted runs, in order.
template <class OnId>
void forEachCommon(std::span<const TokenId> a, std::span<const TokenId> b, OnId&& onId) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] < b[j]) {
      ++i;
    } else if (b[j] < a[i]) {
      ++j;
    } else {
      onId(a[i]);
      ++i;
      ++j;
    }
  }
}

inline bool intersects(std::span<const TokenId> a, std::span<const TokenId> b) {
  bool found = false;
  forEachCommon(a, b, [&found](TokenId) { found = true; });
  return found;
}

inline bool contains(std::span<const TokenId> set, TokenId id) {
  return std::binary_search(set.begin(), set.end(), id);
}

}  // namespace gramvik::analysis
