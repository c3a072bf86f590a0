// The test program's own operator new: it counts the memory held through it,
// and can make one chosen allocation fail as if memory had run out.
#pragma once

#include <cstddef>

namespace gramvik::test {

// Makes the allocation `k` allocations from now on this thread throw
// std::bad_alloc (the next one when `k` is 0); every other allocation goes
// through. A negative `k` fails none.
void failAllocationAfter(long k);
// Makes every allocation of at least `bytes` on this thread throw
// std::bad_alloc, as when memory is too short for any large block, until
// called again with 0.
void failAllocationsOfAtLeast(std::size_t bytes);
// Whether an allocation has failed since failAllocationAfter or
// failAllocationsOfAtLeast.
bool allocationFailed();

// How many allocations `step` makes on this thread.
template <class Step>
long allocationsOf(Step&& step);

// Bytes held through operator new, on all threads, now and at most since
// the last resetPeak.
std::size_t bytesHeld();
std::size_t peakBytesHeld();
void resetPeak();

namespace detail {
long allocationsMade();
}

template <class Step>
long allocationsOf(Step&& step) {
  const long before = detail::allocationsMade();
  step();
  return detail::allocationsMade() - before;
}

}  // namespace gramvik::test
