/*
 * Stores token sets in pools and forms unions of them. SetUnion::take sorts the loose ids, hands
 * back a lone set of the pool as it is, and otherwise merges or gathers the parts into `buffer_`,
 * which stored() turns into a set. The parts hold spans into the pool's items, so the pool must
 * not grow between adding a set and taking the union.
 */
#include "analysis/token_sets.h"

#include <stdexcept>

namespace gramvik::analysis {

SetPool::SetPool(std::uint32_t ids) : items_(ids) {
  for (std::uint32_t id = 0; id < ids; ++id) items_[id] = id;
}

SetPool SetPool::after(const SetPool& base) {
  SetPool pool;
  pool.base_ = &base;
  pool.firstOffset_ = base.items();
  return pool;
}

TokenSet SetPool::add(std::span<const TokenId> sorted) {
  if (sorted.empty()) return {};
  if (sorted.size() >= None) throw std::length_error("token set too large");
  const TokenSet set{items(), static_cast<std::uint32_t>(sorted.size())};
  items_.insert(items_.end(), sorted.begin(), sorted.end());
  return set;
}

std::size_t SetPool::append(const SetPool& part) {
  // A part begun when this pool held 100 items, and appended when it holds 130, has its own sets
  // moved by 30.
  const std::size_t shift = items() - part.firstOffset_;
  items_.insert(items_.end(), part.items_.begin(), part.items_.end());
  return shift;
}

TokenSet SetUnion::take() {
  if (!ids_.empty()) {
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
  }
  TokenSet set;
  if (parts_.size() == 1 && ids_.empty() && parts_.front().set)
    set = *parts_.front().set;
  else if (!parts_.empty() || !ids_.empty())
    set = parts_.size() <= 4 ? merged() : gathered();
  parts_.clear();
  ids_.clear();
  return set;
}

TokenSet SetUnion::merged() {
  buffer_.assign(ids_.begin(), ids_.end());
  for (const Part& part : parts_) {
    other_.clear();
    std::set_union(buffer_.begin(), buffer_.end(), part.ids.begin(), part.ids.end(), std::back_inserter(other_));
    buffer_.swap(other_);
  }
  return stored(buffer_);
}

TokenSet SetUnion::gathered() {
  if (seen_.empty()) seen_.assign(idCount_, 0);
  // Raising the round voids all earlier marks at once. When the counter wraps to 0, old marks
  // could match a later round, so they are wiped, and 0 is left to mean not seen.
  if (++round_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    round_ = 1;
  }
  buffer_.clear();
  const auto gather = [this](TokenId id) {
    if (seen_[id] == round_) return;
    seen_[id] = round_;
    buffer_.push_back(id);
  };
  for (TokenId id : ids_) gather(id);
  for (const Part& part : parts_)
    for (TokenId id : part.ids) gather(id);
  std::sort(buffer_.begin(), buffer_.end());
  return stored(buffer_);
}

// A union as large as one of its sets is that set.
TokenSet SetUnion::stored(const std::vector<TokenId>& sorted) {
  // Each part is a subset of the union, so equal size means equal sets.
  for (const Part& part : parts_)
    if (part.set && part.set->size == sorted.size()) return *part.set;
  return pool_.add(sorted);
}

}  // namespace gramvik::analysis
