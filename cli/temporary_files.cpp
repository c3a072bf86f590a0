#include "cli/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

namespace gramvik::cli {
namespace {

// A signal's handler can only read memory that was there before it came,
// with atomics that need no lock: the list is a few fixed slots, each
// filled before it is marked listed. A run writes one file at a time, and
// a page beside it.
enum SlotState : int { Free, Filling, Listed };

struct Slot {
  std::atomic<int> state{Free};
  pthread_t writer{};  // the thread that makes the file and renames it
  int folderFd = -1;
  char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<Slot, 4> slots;

// The signal is handled on the thread that writes the files, which then
// cannot make another while the listed ones are removed: a signal that
// comes to another thread is passed on to it.
extern "C" void removeAndEnd(int signal) {
  const pthread_t self = ::pthread_self();
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) != Listed || ::pthread_equal(slot.writer, self)) continue;
    ::pthread_kill(slot.writer, signal);
    return;
  }
  for (Slot& slot : slots)
    if (slot.state.load(std::memory_order_acquire) == Listed) ::unlinkat(slot.folderFd, slot.name, 0);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void removeTemporaryFilesOnSignals() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
  });
}

ListedTemporaryFile::ListedTemporaryFile(int folderFd, const std::string& name) noexcept : slot_(-1) {
  if (name.size() > NAME_MAX) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    int expected = Free;
    if (!slots[i].state.compare_exchange_strong(expected, Filling, std::memory_order_acquire)) continue;
    slots[i].writer = ::pthread_self();
    slots[i].folderFd = folderFd;
    std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
    slots[i].state.store(Listed, std::memory_order_release);
    slot_ = static_cast<int>(i);
    return;
  }
}

ListedTemporaryFile::~ListedTemporaryFile() {
  if (slot_ >= 0) slots[static_cast<std::size_t>(slot_)].state.store(Free, std::memory_order_release);
}

}  // namespace gramvik::cli
