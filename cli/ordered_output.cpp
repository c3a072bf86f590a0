/*
 * Formats pieces of output, on pool threads when parallel, and writes them in the order added. add
 * queues a piece and submits its task; the thread that calls add and finish does the writing,
 * through writeReady. mutex_ guards the queue and its pieces. The destructor only waits for tasks,
 * so finish must be called to write what is still queued.
 */
#include "cli/ordered_output.h"

namespace gramvik::cli {

namespace {
constexpr std::string_view ItemSeparator = ", ";
}

OrderedOutput::OrderedOutput(std::FILE* out, ThreadPool& pool, bool parallel)
    : out_(out),
      pool_(pool),
      parallel_(parallel && pool.size() > 1),
      maxInFlight_(2 * static_cast<std::size_t>(pool.size()) + 2) {}

OrderedOutput::~OrderedOutput() {
  // The pool's tasks write into pieces_; none may be left running.
  try {
    pool_.wait();
  } catch (...) {
  }
}

void OrderedOutput::add(Format format) { add(Kind::Text, std::move(format)); }

void OrderedOutput::add(std::string_view text) {
  // Only the view is captured: the characters must live until the piece is formatted, perhaps
  // after add returns.
  add(Kind::Text, [text](std::string& out) { out += text; });
}

void OrderedOutput::startList() {
  add(Kind::ListStart, [](std::string&) {});
}

void OrderedOutput::addItems(Format format) { add(Kind::Items, std::move(format)); }

void OrderedOutput::add(Kind kind, Format format) {
  if (!parallel_) {
    std::string text;
    format(text);
    write(kind, text);
    return;
  }
  // Leaves room for the new piece: with 4 threads the limit is 10, so this waits until 9 remain.
  writeReady(maxInFlight_ - 1);
  Piece* piece;
  {
    std::lock_guard lock(mutex_);
    // A deque's emplace_back and pop_front leave references to its other elements valid, so the
    // task can keep this pointer.
    piece = &pieces_.emplace_back(Piece{kind, {}, false, false});
  }
  pool_.submit([this, piece, format = std::move(format)] {
    std::string text;
    bool failed = true;
    // The destructor also runs when format throws, so the writer is woken with failed still true
    // instead of waiting forever.
    struct Ready {
      OrderedOutput& output;
      Piece& piece;
      std::string& text;
      bool& failed;
      ~Ready() {
        {
          std::lock_guard lock(output.mutex_);
          piece.text = std::move(text);
          piece.ready = true;
          piece.failed = failed;
        }
        output.ready_.notify_all();
      }
    } ready{*this, *piece, text, failed};
    format(text);
    failed = false;
  });
}

void OrderedOutput::finish() {
  writeReady(0);
  pool_.wait();
}

void OrderedOutput::write(Kind kind, std::string_view text) {
  switch (kind) {
    case Kind::ListStart: listEmpty_ = true; return;
    case Kind::Items:
      // An empty piece leaves listEmpty_ true: "", ", a" and ", b" come out as "a, b".
      if (text.empty()) return;
      if (listEmpty_) text.remove_prefix(ItemSeparator.size());
      listEmpty_ = false;
      break;
    case Kind::Text: break;
  }
  std::fwrite(text.data(), 1, text.size(), out_);
}

// Writes pieces from the front until at most `keepInFlight` remain. A piece
// whose formatting failed ends the output with that failure.
void OrderedOutput::writeReady(std::size_t keepInFlight) {
  std::unique_lock lock(mutex_);
  while (pieces_.size() > keepInFlight) {
    ready_.wait(lock, [this] { return pieces_.front().ready; });
    if (pieces_.front().failed) {
      // Unfinished tasks need mutex_ to store their text; waiting with it held would deadlock.
      lock.unlock();
      pool_.wait();
      return;
    }
    Piece piece = std::move(pieces_.front());
    pieces_.pop_front();
    lock.unlock();
    write(piece.kind, piece.text);
    lock.lock();
  }
}

}  // namespace gramvik::cli
