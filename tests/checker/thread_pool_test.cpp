// The thread pool shared by callers: each waits for its own batch of
// tasks, apart from the others', and gets its own failures; the pool's
// own batch and forEach work as they do for one caller.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "checker/thread_pool.h"

namespace gramvik {
namespace {

TEST(ThreadPool, EachBatchWaitsForItsOwnTasksAlone) {
  ThreadPool pool(2);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> heldDone{false};
  ThreadPool::Batch held(pool);
  held.submit([&] {
    released.wait();
    heldDone = true;
  });
  std::atomic<int> ran{0};
  {
    ThreadPool::Batch other(pool);
    for (int i = 0; i < 8; ++i) other.submit([&] { ++ran; });
    other.wait();
  }
  EXPECT_EQ(ran, 8);
  EXPECT_FALSE(heldDone);
  release.set_value();
  held.wait();
  EXPECT_TRUE(heldDone);
}

TEST(ThreadPool, AFailureGoesToItsOwnBatch) {
  for (unsigned threads : {1u, 3u}) {
    ThreadPool pool(threads);
    ThreadPool::Batch failing(pool), sound(pool);
    failing.submit([] { throw std::runtime_error("mine"); });
    sound.submit([] {});
    EXPECT_NO_THROW(sound.wait()) << threads << " threads";
    EXPECT_THROW(failing.wait(), std::runtime_error) << threads << " threads";
    EXPECT_NO_THROW(failing.wait()) << "the failure is told once";
    EXPECT_NO_THROW(pool.wait());
  }
}

// Callers on threads of their own share one pool, each with its own sums.
TEST(ThreadPool, CallersShareOnePool) {
  for (unsigned threads : {1u, 2u, 8u}) {
    ThreadPool pool(threads);
    std::vector<std::thread> callers;
    std::vector<long> sums(4, 0);
    for (std::size_t c = 0; c < sums.size(); ++c) {
      callers.emplace_back([&, c] {
        for (int round = 0; round < 20; ++round) {
          std::vector<long> parts(64, 0);
          pool.forEach(parts.size(), [&](std::size_t i) { parts[i] = static_cast<long>(i + c); });
          sums[c] += std::accumulate(parts.begin(), parts.end(), 0L);
        }
      });
    }
    for (std::thread& caller : callers) caller.join();
    for (std::size_t c = 0; c < sums.size(); ++c)
      EXPECT_EQ(sums[c], 20 * (64 * 63 / 2 + 64 * static_cast<long>(c))) << threads << " threads, caller " << c;
  }
}

TEST(ThreadPool, ThePoolsOwnBatchWaitsForEverySubmit) {
  ThreadPool pool(4);
  std::atomic<int> ran{0};
  for (int i = 0; i < 100; ++i) pool.submit([&] { ++ran; });
  pool.wait();
  EXPECT_EQ(ran, 100);
  pool.submit([] { throw std::runtime_error("failed"); });
  EXPECT_THROW(pool.wait(), std::runtime_error);
}

}  // namespace
}  // namespace gramvik
