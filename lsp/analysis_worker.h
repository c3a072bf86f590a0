// Analyses documents off the server's thread, one job after another on a
// thread of its own, each on all cores. Only the latest text of a document
// counts: a job that a newer one for the same document overtakes before it
// starts is dropped, and the server drops a result whose text has changed
// since. Results go back through a callback, called on the worker's thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "checker/thread_pool.h"
#include "lsp/document_analysis.h"

namespace gramvik::lsp {

class AnalysisWorker {
 public:
  using OnAnalysed = std::function<void(std::shared_ptr<const Analysed>)>;

  // 0 threads: as many as there are cores.
  explicit AnalysisWorker(OnAnalysed onAnalysed, unsigned threads = 0);
  AnalysisWorker(const AnalysisWorker&) = delete;
  AnalysisWorker& operator=(const AnalysisWorker&) = delete;
  // Waits for the job running; the others are dropped.
  ~AnalysisWorker();

  void post(AnalysisJob job);
  // The document was closed: its waiting job is dropped.
  void forget(std::string_view uri);

 private:
  void run();

  OnAnalysed onAnalysed_;
  ThreadPool pool_;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::string> order_;                         // documents with a job waiting, oldest first
  std::unordered_map<std::string, AnalysisJob> waiting_;  // the latest job of each
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace gramvik::lsp
