// What the server's thread handles, in the order it came: the messages the
// reading thread read, the faults of those it could not read, the end of
// the input, and the results of the analysing thread. The reading thread
// waits while many messages wait, so that a client that writes faster than
// the server answers cannot make it hold more and more.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "lsp/document_analysis.h"
#include "lsp/json_rpc.h"

namespace gramvik::lsp {

struct UnreadMessage {
  std::string why;
};
struct InputEnded {};

using Event = std::variant<Json, UnreadMessage, InputEnded, std::shared_ptr<const Analysed>>;

class EventQueue {
 public:
  static constexpr std::size_t MaxWaitingMessages = 1024;

  // From the reading thread: waits while the queue is full of messages.
  void pushRead(Event event) {
    std::unique_lock lock(mutex_);
    roomLeft_.wait(lock, [this] { return readWaiting_ < MaxWaitingMessages; });
    ++readWaiting_;
    events_.push_back({std::move(event), true});
    lock.unlock();
    added_.notify_one();
  }
  // From any thread, at once.
  void push(Event event) {
    {
      const std::lock_guard lock(mutex_);
      events_.push_back({std::move(event), false});
    }
    added_.notify_one();
  }

  Event pop() {
    std::unique_lock lock(mutex_);
    added_.wait(lock, [this] { return !events_.empty(); });
    return take(lock);
  }
  std::optional<Event> tryPop() {
    std::unique_lock lock(mutex_);
    if (events_.empty()) return std::nullopt;
    return take(lock);
  }

 private:
  struct Entry {
    Event event;
    bool read;
  };

  Event take(std::unique_lock<std::mutex>& lock) {
    Entry entry = std::move(events_.front());
    events_.pop_front();
    if (entry.read) --readWaiting_;
    lock.unlock();
    if (entry.read) roomLeft_.notify_one();
    return std::move(entry.event);
  }

  std::mutex mutex_;
  std::condition_variable added_, roomLeft_;
  std::deque<Entry> events_;
  std::size_t readWaiting_ = 0;
};

}  // namespace gramvik::lsp
