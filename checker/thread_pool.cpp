#include "checker/thread_pool.h"

#include <pthread.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace gramvik {

ThreadPool::ThreadPool(unsigned threads)
    : size_(threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency())) {}

ThreadPool::~ThreadPool() {
  try {
    own_.wait();
  } catch (...) {
  }
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

ThreadPool::Batch::~Batch() {
  try {
    wait();
  } catch (...) {
  }
}

void ThreadPool::Batch::submit(std::function<void()> task) {
  ThreadPool& pool = pool_;
  if (pool.size_ > 1) {
    std::unique_lock lock(pool.mutex_);
    if (pool.threads_.empty()) pool.startThreads();
    if (!pool.threads_.empty()) {
      pool.tasks_.push_back({std::move(task), this});
      ++unfinished_;
      lock.unlock();
      pool.ready_.notify_one();
      return;
    }
  }
  try {
    task();
  } catch (...) {
    std::lock_guard lock(pool.mutex_);
    fail(*this, std::current_exception());
  }
}

void ThreadPool::Batch::wait() {
  std::unique_lock lock(pool_.mutex_);
  pool_.finished_.wait(lock, [this] { return unfinished_ == 0; });
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// A system that will not start another thread leaves the pool with those
// it started; with none, the tasks run on the caller, as with one thread.
void ThreadPool::startThreads() {
  threads_.reserve(size_);
  try {
    for (unsigned i = 0; i < size_; ++i) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
  }
}

// One task runs on the caller, which waits anyway, so that a small job
// starts no thread.
void ThreadPool::forEach(std::size_t n, const std::function<void(std::size_t)>& body) {
  if (n == 1) {
    body(0);
    return;
  }
  // The tasks hold `body`: the batch waits for them however this ends.
  Batch batch(*this);
  for (std::size_t i = 0; i < n; ++i) batch.submit([&body, i] { body(i); });
  batch.wait();
}

void ThreadPool::work() {
  // The name tells the pool's threads from any other in a list of them.
  ::pthread_setname_np(::pthread_self(), "gramvik pool");
  std::unique_lock lock(mutex_);
  for (;;) {
    ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    std::exception_ptr failure;
    try {
      task.run();
    } catch (...) {
      failure = std::current_exception();
    }
    task.run = nullptr;
    lock.lock();
    if (failure) fail(*task.batch, std::move(failure));
    if (--task.batch->unfinished_ == 0) finished_.notify_all();
  }
}

// Under the pool's mutex.
void ThreadPool::fail(Batch& batch, std::exception_ptr failure) {
  if (!batch.failure_) batch.failure_ = std::move(failure);
}

}  // namespace gramvik
