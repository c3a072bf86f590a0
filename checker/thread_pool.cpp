#include "checker/thread_pool.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace gramvik {

ThreadPool::ThreadPool(unsigned threads)
    : size_(threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency())) {}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ThreadPool::submit(std::function<void()> task) {
  if (size_ > 1) {
    std::unique_lock lock(mutex_);
    if (threads_.empty()) startThreads();
    if (!threads_.empty()) {
      tasks_.push_back(std::move(task));
      lock.unlock();
      ready_.notify_one();
      return;
    }
  }
  try {
    task();
  } catch (...) {
    fail(std::current_exception());
  }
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

void ThreadPool::wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// One task runs on the caller, which waits anyway, so that a small job
// starts no thread.
void ThreadPool::forEach(std::size_t n, const std::function<void(std::size_t)>& body) {
  if (n == 1) {
    body(0);
    return;
  }
  // The tasks hold `body`: none may outlive this call, whatever fails.
  try {
    for (std::size_t i = 0; i < n; ++i) submit([&body, i] { body(i); });
  } catch (...) {
    try {
      wait();
    } catch (...) {
    }
    throw;
  }
  wait();
}

void ThreadPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    ++running_;
    lock.unlock();
    try {
      task();
    } catch (...) {
      fail(std::current_exception());
    }
    task = nullptr;
    lock.lock();
    if (--running_ == 0 && tasks_.empty()) idle_.notify_all();
  }
}

void ThreadPool::fail(std::exception_ptr failure) {
  std::lock_guard lock(mutex_);
  if (!failure_) failure_ = std::move(failure);
}

}  // namespace gramvik
