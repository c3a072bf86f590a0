/*
 * Runs posted jobs one by one on its own thread and hands each result to a callback. The posting
 * side and the loop share a map of jobs and a queue of their uris under one mutex; a uri is queued
 * exactly while the map holds its job.
 */
#include "lsp/analysis_worker.h"

#include <utility>

namespace gramvik::lsp {

AnalysisWorker::AnalysisWorker(OnAnalysed onAnalysed, unsigned threads)
    : onAnalysed_(std::move(onAnalysed)), pool_(threads), thread_([this] { run(); }) {}

AnalysisWorker::~AnalysisWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  posted_.notify_one();
  thread_.join();
}

void AnalysisWorker::post(AnalysisJob job) {
  {
    const std::lock_guard lock(mutex_);
    // A second job for a waiting uri replaces the first but keeps its place in the queue.
    const auto [slot, added] = waiting_.try_emplace(job.uri);
    if (added) order_.push_back(job.uri);
    slot->second = std::move(job);
  }
  posted_.notify_one();
}

void AnalysisWorker::forget(std::string_view uri) {
  const std::lock_guard lock(mutex_);
  if (waiting_.erase(std::string(uri)) == 0) return;
  std::erase(order_, uri);
}

void AnalysisWorker::run() {
  for (;;) {
    AnalysisJob job;
    {
      std::unique_lock lock(mutex_);
      posted_.wait(lock, [this] { return stopping_ || !order_.empty(); });
      if (stopping_) return;
      const auto slot = waiting_.find(order_.front());
      order_.pop_front();
      job = std::move(slot->second);
      waiting_.erase(slot);
    }
    onAnalysed_(std::make_shared<const Analysed>(analyseDocument(job, pool_)));
  }
}

}  // namespace gramvik::lsp
