// Output made of pieces that are formatted on the threads of a pool, many
// at once, and written in their order as each is ready. A few pieces are
// in flight at a time, so a large report is never held whole.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "checker/thread_pool.h"

namespace gramvik::cli {

class OrderedOutput {
 public:
  using Format = std::function<void(std::string& out)>;

  // Pieces are formatted on the pool only when `parallel`; else on the
  // caller, as they come.
  OrderedOutput(std::FILE* out, ThreadPool& pool, bool parallel);
  OrderedOutput(const OrderedOutput&) = delete;
  OrderedOutput& operator=(const OrderedOutput&) = delete;
  ~OrderedOutput();

  // The piece that `format` appends comes after all pieces added before it.
  void add(Format format);
  // Text that needs no formatting.
  void add(std::string_view text);
  // Starts a list whose items are written ", " before each: the items'
  // pieces are added with addItems, and the first of them all is written
  // without its ", ".
  void startList();
  void addItems(Format format);
  // Writes every piece still pending.
  void finish();

 private:
  enum class Kind { Text, ListStart, Items };
  struct Piece {
    Kind kind = Kind::Text;
    std::string text;
    bool ready = false;
    bool failed = false;
  };
  void add(Kind kind, Format format);
  void write(Kind kind, std::string_view text);
  void writeReady(std::size_t keepInFlight);

  std::FILE* out_;
  ThreadPool& pool_;
  bool parallel_;
  std::size_t maxInFlight_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Piece> pieces_;  // in order; the front is the next to write
  bool listEmpty_ = false;    // no item of the list has been written yet
};

}  // namespace gramvik::cli
