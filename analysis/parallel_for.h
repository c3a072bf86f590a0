// Many small jobs on the threads of a pool. Handing each job to the pool
// costs more than many of them do, so each thread of the pool takes one
// task that claims jobs until none is left, and an uneven job holds up only
// the thread that has it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "checker/thread_pool.h"

namespace gramvik::analysis {

// What one job keeps for itself while others run beside it, on a cache line
// of its own, so that no other job's writes take the line away from it.
template <class T>
struct alignas(64) Apart {
  T value;
};

// Runs job(i) for every i in [0, n) and waits; the first failure of a job
// is rethrown once every task has stopped.
template <class Job>
void parallelFor(ThreadPool& pool, std::size_t n, Job&& job) {
  if (n == 0) return;
  const std::size_t tasks = std::min<std::size_t>(n, pool.size());
  if (tasks == 1) {
    for (std::size_t i = 0; i < n; ++i) job(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  pool.forEach(tasks, [&](std::size_t) {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) job(i);
  });
}

}  // namespace gramvik::analysis
