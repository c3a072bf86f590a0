#include "analysis/token_sets.h"

#include <stdexcept>

namespace gramvik::analysis {

SetPool::SetPool(std::uint32_t ids) : items_(ids) {
  for (std::uint32_t id = 0; id < ids; ++id) items_[id] = id;
}

TokenSet SetPool::add(std::span<const TokenId> sorted) {
  if (sorted.empty()) return {};
  if (sorted.size() >= None) throw std::length_error("token set too large");
  const TokenSet set{items_.size(), static_cast<std::uint32_t>(sorted.size())};
  items_.insert(items_.end(), sorted.begin(), sorted.end());
  return set;
}

bool SetUnion::addOne(TokenId id) {
  if (seen_[id] == round_) return false;
  seen_[id] = round_;
  ids_.push_back(id);
  return true;
}

void SetUnion::add(const SetPool& pool, TokenSet set) {
  if (set.empty()) return;
  const bool wasEmpty = ids_.empty();
  bool grew = false;
  for (TokenId id : pool[set]) grew = addOne(id) || grew;
  if (wasEmpty) {
    only_ = set;
    shared_ = true;
  } else if (grew) {
    shared_ = false;
  }
}

void SetUnion::addId(TokenId id) {
  if (addOne(id)) shared_ = false;
}

TokenSet SetUnion::take(SetPool& pool) {
  TokenSet set;
  if (shared_) {
    set = only_;
  } else if (!ids_.empty()) {
    std::sort(ids_.begin(), ids_.end());
    set = pool.add(ids_);
  }
  ids_.clear();
  shared_ = false;
  if (++round_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    round_ = 1;
  }
  return set;
}

}  // namespace gramvik::analysis
