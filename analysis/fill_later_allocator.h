// An allocator whose vectors grow without writing what they grow by, for
// the tree's node and child vectors: they are resized once to hold a whole
// grammar and then filled piece by piece on the threads of a pool, so that
// the memory is first touched by the threads that fill it, all at once,
// and not written twice. Elements added with a value are made as ever.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace gramvik::analysis {

template <class T>
class FillLaterAllocator : public std::allocator<T> {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  template <class U>
  struct rebind {
    using other = FillLaterAllocator<U>;
  };

  FillLaterAllocator() = default;
  template <class U>
  FillLaterAllocator(const FillLaterAllocator<U>&) noexcept {}

  // What a resize adds is left as the memory holds it, to be written later.
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    std::construct_at(p, std::forward<Args>(args)...);
  }
};

}  // namespace gramvik::analysis
