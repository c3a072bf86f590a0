// A fixed set of threads that run tasks in the order they come. With one
// thread the tasks run at once on the caller's, so that one thread is the
// same engine with nothing beside it. The threads start with the first task
// and end when the pool does.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gramvik {

class ThreadPool {
 public:
  // 0 threads: as many as there are cores.
  explicit ThreadPool(unsigned threads);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool();

  unsigned size() const noexcept { return size_; }

  void submit(std::function<void()> task);
  // Waits until every task submitted has run, then rethrows the first
  // failure of one, if any.
  void wait();
  // Runs body(i) for every i in [0, n) and waits.
  void forEach(std::size_t n, const std::function<void(std::size_t)>& body);

 private:
  void startThreads();
  void work();
  void fail(std::exception_ptr failure);

  unsigned size_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace gramvik
