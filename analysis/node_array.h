// Values kept for every node of a tree, made without a pass over them: each
// block of rules writes the values of its own nodes, so that the memory is
// first touched by the threads that fill it, all at once. A value is read
// only after some block wrote it; nodes of no rule have none.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace gramvik::analysis {

template <class T>
class NodeArray {
  // Such values live in any memory given them, with nothing to construct.
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  NodeArray() = default;
  explicit NodeArray(std::size_t size)
      : values_(static_cast<T*>(::operator new (size * sizeof(T), std::align_val_t{alignof(T)}))), size_(size) {}

  T& operator[](std::size_t node) noexcept { return values_.get()[node]; }
  const T& operator[](std::size_t node) const noexcept { return values_.get()[node]; }
  std::size_t size() const noexcept { return size_; }
  T* data() noexcept { return values_.get(); }
  const T* data() const noexcept { return values_.get(); }

 private:
  struct Free {
    void operator()(T* values) const noexcept { ::operator delete (values, std::align_val_t{alignof(T)}); }
  };
  std::unique_ptr<T, Free> values_;
  std::size_t size_ = 0;
};

}  // namespace gramvik::analysis
