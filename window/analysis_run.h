// Analyses the grammar text off the user-interface thread, from the check
// of the same revision of the text that "Распознать" and the marks show,
// one job after the other on the thread the checks run on. Only the latest
// job asked for counts: one overtaken by a later job is dropped before it
// starts, and a result whose text has been edited since is dropped, never
// handed on. The window never waits for a job.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QString>
#include <QThreadPool>

#include "analysis/analysis_result.h"
#include "checker/check_result.h"
#include "checker/thread_pool.h"
#include "window/rule_index.h"

namespace gramvik::window {

// What one job found. Held in place: the index points into the tree.
struct GrammarAnalysis {
  std::shared_ptr<const CheckResult> check;
  analysis::AnalysisResult result;
  RuleIndex rules;
  QString failure;  // why the job found nothing, when it failed

  GrammarAnalysis() = default;
  GrammarAnalysis(const GrammarAnalysis&) = delete;
  GrammarAnalysis& operator=(const GrammarAnalysis&) = delete;
};

class AnalysisRun : public QObject {
  Q_OBJECT

 public:
  using Result = std::shared_ptr<const GrammarAnalysis>;

  // The jobs run on `background`, one at a time, each on `pool`.
  AnalysisRun(ThreadPool& pool, QThreadPool& background, QObject* parent);
  ~AnalysisRun() override;

  // Analyses the text of a document, its lines parted by U+2029 as the
  // document keeps them, whose check is `check`, with `start` as the start
  // symbol, or the first rule's name when none is given or no rule has it.
  void start(QString text, std::shared_ptr<const CheckResult> check, std::optional<std::string> start);
  // Lets go of a result on the analysing thread, where a large one takes
  // its time to be freed.
  void release(Result result);
  // The text changed: what is running or waiting is dropped.
  void textChanged() noexcept { ++generation_; }
  // A job has been asked for and its result not yet handed on or dropped.
  bool busy() const noexcept { return busy_; }

  // Runs on the analysing thread before each job: a test holds a job back
  // with it.
  void setBeforeJob(std::function<void()> hook) { beforeJob_ = std::move(hook); }

 signals:
  void analysed(const gramvik::window::AnalysisRun::Result& result);
  // A job was asked for while none was pending, or the latest was done.
  void busyChanged(bool busy);

 private:
  struct Job {
    std::uint64_t id = 0;
    std::uint64_t generation = 0;
    QString text;
    std::shared_ptr<const CheckResult> check;
    std::optional<std::string> start;
    std::function<void()> beforeJob;
  };

  std::shared_ptr<GrammarAnalysis> analyse(const Job& job);
  void take(std::uint64_t id, std::uint64_t generation, const Result& result);

  std::uint64_t generation_ = 0;
  std::uint64_t latestJob_ = 0;
  bool busy_ = false;
  std::function<void()> beforeJob_;
  // The latest job asked for, read on the analysing thread.
  std::atomic<std::uint64_t> latestAsked_{0};

  ThreadPool& pool_;
  QThreadPool& background_;
};

}  // namespace gramvik::window
