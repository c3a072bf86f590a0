#include "tests/support/allocation_hook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace gramvik::test {
namespace {

// Each block starts with its size, so that delete knows what it gives back;
// the header keeps the block aligned for any type.
constexpr std::size_t HeaderBytes = alignof(std::max_align_t);

thread_local long allocationsBeforeFailure = -1;
thread_local std::size_t smallestFailing = 0;  // 0: none fails for its size
thread_local bool failed = false;
thread_local long made = 0;
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void noteHeld(std::size_t now) {
  std::size_t before = peak.load(std::memory_order_relaxed);
  while (now > before && !peak.compare_exchange_weak(before, now, std::memory_order_relaxed)) {
  }
}

}  // namespace

void failAllocationAfter(long k) {
  allocationsBeforeFailure = k;
  failed = false;
}

void failAllocationsOfAtLeast(std::size_t bytes) {
  smallestFailing = bytes;
  failed = false;
}

bool allocationFailed() { return failed; }

std::size_t bytesHeld() { return held.load(); }
std::size_t peakBytesHeld() { return peak.load(); }
void resetPeak() { peak.store(held.load()); }

namespace detail {
long allocationsMade() { return made; }
}  // namespace detail

}  // namespace gramvik::test

void* operator new(std::size_t size) {
  using namespace gramvik::test;
  ++made;
  if ((allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0) ||
      (smallestFailing != 0 && size >= smallestFailing)) {
    failed = true;
    throw std::bad_alloc();
  }
  auto* block = static_cast<unsigned char*>(std::malloc(size + HeaderBytes));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  noteHeld(held.fetch_add(size, std::memory_order_relaxed) + size);
  return block + HeaderBytes;
}

void operator delete(void* p) noexcept {
  using namespace gramvik::test;
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - HeaderBytes;
  held.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
  std::free(block);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

// The library's own forms that do not throw (std::stable_partition's
// buffer, among others) must take their blocks from here too, or the
// delete above would free what it did not hand out.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
