// A fixed set of threads that run tasks in the order they come. With one
// thread the tasks run at once on the caller's, so that one thread is the
// same engine with nothing beside it. The threads start with the first task
// and end when the pool does. Callers that share a pool each wait for
// their own tasks, a batch, and get their own failures.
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
  // The tasks one caller hands the pool, waited for apart from those of
  // any other caller. It waits for its tasks when it ends, so that none
  // outlives what it writes into.
  class Batch {
   public:
    explicit Batch(ThreadPool& pool) : pool_(pool) {}
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch();

    void submit(std::function<void()> task);
    // Waits until every task of the batch has run, then rethrows the first
    // failure of one, if any.
    void wait();

   private:
    friend class ThreadPool;
    ThreadPool& pool_;
    std::size_t unfinished_ = 0;  // guarded by the pool's mutex
    std::exception_ptr failure_;
  };

  // 0 threads: as many as there are cores.
  explicit ThreadPool(unsigned threads);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool();

  unsigned size() const noexcept { return size_; }

  // The pool's own batch, for a caller that has the pool to itself.
  void submit(std::function<void()> task) { own_.submit(std::move(task)); }
  void wait() { own_.wait(); }
  // Runs body(i) for every i in [0, n) and waits, in a batch of its own.
  void forEach(std::size_t n, const std::function<void(std::size_t)>& body);

 private:
  struct Task {
    std::function<void()> run;
    Batch* batch;
  };

  void startThreads();
  void work();
  static void fail(Batch& batch, std::exception_ptr failure);

  unsigned size_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable finished_;  // a task of some batch has run
  std::deque<Task> tasks_;
  bool stopping_ = false;
  Batch own_{*this};  // declared last: its tasks are waited for before the threads end
};

}  // namespace gramvik
