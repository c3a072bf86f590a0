// Bytes in memory that starts at a page boundary: reads of whole pages into
// such memory run several times faster than into memory that does not.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace gramvik {

class PageBuffer {
 public:
  static constexpr std::size_t PageSize = 4096;

  static constexpr std::size_t roundUp(std::size_t bytes) noexcept {
    return (bytes + PageSize - 1) / PageSize * PageSize;
  }

  char* data() noexcept { return bytes_.get(); }
  const char* data() const noexcept { return bytes_.get(); }
  std::size_t capacity() const noexcept { return capacity_; }

  // Makes room for at least `bytes`, keeping the first `kept` bytes.
  void reserve(std::size_t bytes, std::size_t kept = 0) {
    if (bytes <= capacity_) return;
    const std::size_t capacity = roundUp(bytes);
    std::unique_ptr<char, Free> grown(static_cast<char*>(std::aligned_alloc(PageSize, capacity)));
    if (!grown) throw std::bad_alloc();
    if (kept > 0) std::memcpy(grown.get(), bytes_.get(), kept);
    bytes_ = std::move(grown);
    capacity_ = capacity;
  }

 private:
  struct Free {
    void operator()(char* bytes) const noexcept { std::free(bytes); }
  };
  std::unique_ptr<char, Free> bytes_;
  std::size_t capacity_ = 0;
};

}  // namespace gramvik
