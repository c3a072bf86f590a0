// Sets of tokens as sorted runs of token ids in one pool, so that a set is
// two numbers and a node whose set is another's shares it. End of input,
// where a set may hold it, is the id one past the last token, and so sorts
// last.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

  TokenSet singleton(TokenId id) const noexcept { return {id, 1}; }
  std::span<const TokenId> operator[](TokenSet set) const noexcept { return {items_.data() + set.offset, set.size}; }
  TokenSet add(std::span<const TokenId> sorted);
  std::size_t items() const noexcept { return items_.size(); }

 private:
  std::vector<TokenId> items_;
};

// The union of sets, built by adding them: a set that alone holds anything
// is shared, and only a union of two or more is stored anew.
class SetUnion {
 public:
  explicit SetUnion(std::uint32_t ids) : seen_(ids, 0) {}

  void add(const SetPool& pool, TokenSet set);
  void addId(TokenId id);
  // The union, stored in `pool` when it must be; the union starts again empty.
  TokenSet take(SetPool& pool);

 private:
  bool addOne(TokenId id);

  std::vector<std::uint32_t> seen_;  // the round in which each id was added
  std::uint32_t round_ = 1;
  std::vector<TokenId> ids_;
  TokenSet only_;  // the one set added so far, while ids_ holds just its ids
  bool shared_ = false;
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
