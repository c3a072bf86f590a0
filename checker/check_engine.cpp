/*
 * Checks a grammar in chunks on a thread pool and joins the parts into one result. The calling
 * thread reads chunks into a fixed set of buffers and hands them to pool tasks, though it may
 * check a lone chunk itself. A task fills its own slot in a list kept in reading order, then frees
 * its buffer; reading blocks while no buffer is free. Once the tasks are done the slots are joined
 * in order: line numbers are shifted and, if there is no fault, tables are merged and undefined
 * names gathered.
 */
#include "checker/check_engine.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "checker/line_characters.h"
#include "checker/table_merge.h"
#include "reading/text_chunks.h"

namespace gramvik {
namespace {

void addUndefinedNames(const ChunkTables& t, std::size_t firstLine, CheckResult& result) {
  for (std::size_t p = 0; p < t.RightNames.size(); ++p) {
    if (!t.rightKept[p] || t.rightDefined[p]) continue;
    const std::string_view name = t.RightNames.entries()[p];
    const Position& place = t.rightPlaces[p];
    const std::size_t length = result.encoding == Encoding::Utf8 ? codePointCount(name) : name.size();
    result.undefinedNames.push_back({std::string(name), firstLine + place.line, {place.column, place.column + length}});
  }
}

// The buffers that chunks are read into, each back to the reader once its
// chunk is checked.
class BufferRing {
 public:
  explicit BufferRing(std::size_t count) : buffers_(count) {
    for (std::size_t b = 0; b < count; ++b) free_.push_back(b);
  }
  std::size_t take() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !free_.empty(); });
    const std::size_t b = free_.back();
    free_.pop_back();
    return b;
  }
  void giveBack(std::size_t b) {
    {
      std::lock_guard lock(mutex_);
      // The list held every index after construction, so this needs no new room as long as a
      // buffer is given back once per take.
      free_.push_back(b);
    }
    returned_.notify_one();
  }
  // Needs no lock: the vector keeps its size, and a buffer is used only by whoever took its index.
  PageBuffer& operator[](std::size_t b) { return buffers_[b]; }

 private:
  std::vector<PageBuffer> buffers_;
  std::vector<std::size_t> free_;
  std::mutex mutex_;
  std::condition_variable returned_;
};

// The state of a single check. Tasks refer to its buffers, flag and slots, so it must stay in
// place until the pool has been waited for.
class CheckRun {
 public:
  CheckRun(Encoding encoding, LineEnds lineEnds, ThreadPool& pool)
      : encoding_(encoding), lineEnds_(lineEnds), pool_(pool), buffers_(pool.size() + 2) {}

  CheckResult run(ChunkSource& source) {
    try {
      readAndCheck(source);
    } catch (...) {
      // No task may outlive the run it writes into.
      try {
        // Whatever this throws is dropped, so that the first exception is the one passed on.
        pool_.wait();
      } catch (...) {
      }
      throw;
    }
    std::vector<ChunkResult> chunks(std::make_move_iterator(results_.begin()), std::make_move_iterator(results_.end()));
    results_.clear();
    return joinChunks(chunks, encoding_, pool_);
  }

 private:
  // The first chunk is checked on this thread when it is the only one, so
  // that a small grammar starts no thread at all.
  void readAndCheck(ChunkSource& source) {
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::size_t firstBuffer = None;
    std::string_view firstChunk;
    for (;;) {
      const std::size_t b = buffers_.take();
      std::string_view chunk;
      const ChunkSource::Status status = source.next(buffers_[b], chunk);
      if (status != ChunkSource::Status::Chunk) {
        buffers_.giveBack(b);
        if (status == ChunkSource::Status::Failed) {
          pool_.wait();
          throw std::system_error(source.error(), std::generic_category());
        }
        break;
      }
      // Held back until a second chunk shows that there is more. Its buffer stays taken meanwhile,
      // which cannot stall the reader: more than one thread means at least four buffers.
      if (results_.empty() && firstBuffer == None && pool_.size() > 1) {
        firstBuffer = b;
        firstChunk = chunk;
        continue;
      }
      if (firstBuffer != None) {
        // The held chunk goes ahead of the current one, because slots must follow the reading
        // order.
        submit(std::exchange(firstBuffer, None), firstChunk);
      }
      submit(b, chunk);
    }
    if (firstBuffer != None) {
      results_.push_back(checkChunk(firstChunk, encoding_, lineEnds_, faultSeen_));
      buffers_.giveBack(firstBuffer);
    }
    pool_.wait();
  }

  void submit(std::size_t b, std::string_view chunk) {
    // Growing a deque at its end leaves references to its elements valid, so running tasks keep
    // their slots.
    ChunkResult& slot = results_.emplace_back(encoding_);
    pool_.submit([this, b, chunk, &slot] {
      // Gives the buffer back even when the check throws; otherwise the reader could wait for it
      // forever.
      struct GiveBack {
        BufferRing& ring;
        std::size_t b;
        ~GiveBack() { ring.giveBack(b); }
      } giveBack{buffers_, b};
      slot = checkChunk(chunk, encoding_, lineEnds_, faultSeen_);
    });
  }

  Encoding encoding_;
  LineEnds lineEnds_;
  ThreadPool& pool_;
  BufferRing buffers_;
  std::atomic<bool> faultSeen_{false};
  std::deque<ChunkResult> results_;  // grows while earlier ones are being filled
};

}  // namespace

CheckResult joinChunks(std::vector<ChunkResult>& chunks, Encoding encoding, ThreadPool& pool) {
  CheckResult result;
  result.encoding = encoding;
  std::vector<std::size_t> firstLine(chunks.size());
  for (std::size_t c = 0; c < chunks.size(); ++c) {
    firstLine[c] = result.lineCount;
    result.lineCount += chunks[c].lineCount;
    for (Fault fault : chunks[c].faults) {
      fault.line += firstLine[c];
      result.faults.push_back(fault);
    }
  }
  // After a fault, chunks may have stopped filling their tables at any line, so there is nothing
  // complete to merge.
  if (!result.faults.empty()) return result;

  mergeTables(chunks, encoding, pool);
  pool.forEach(chunks.size(), [&](std::size_t c) {
    ChunkTables& t = chunks[c].tables;
    t.Terminals.entries().keepOnly(t.terminalKept);
  });
  // Runs in sequence, since appending chunk by chunk is what puts the lists in grammar order.
  for (std::size_t c = 0; c < chunks.size(); ++c) {
    ChunkTables& t = chunks[c].tables;
    result.LeftNames.appendSegment(std::move(t.LeftNames));
    result.Terminals.appendSegment(std::move(t.Terminals.entries()));
    addUndefinedNames(t, firstLine[c], result);
  }
  return result;
}

CheckResult checkGrammar(ChunkSource& source, Encoding encoding, LineEnds lineEnds, ThreadPool& pool) {
  return CheckRun(encoding, lineEnds, pool).run(source);
}

CheckResult checkText(std::string_view text, Encoding encoding, LineEnds lineEnds, ThreadPool& pool,
                      std::size_t chunkBytes) {
  TextChunks chunks(text, chunkBytes,
                    lineEnds == LineEnds::TextFile ? TextChunks::CtrlZ::EndsText : TextChunks::CtrlZ::IsACharacter);
  return checkGrammar(chunks, encoding, lineEnds, pool);
}

}  // namespace gramvik
