/*
 * Takes an analysis to a background thread and brings its result back through a queued call. What
 * the job needs is copied into it; two numbers then decide its fate: the job id tells whether a
 * later one was asked for, the generation whether the text has changed.
 */
#include "window/analysis_run.h"

#include <new>
#include <utility>

#include "analysis/analyse.h"
#include "window/captions.h"
#include "window/checked_text.h"
#include "window/live_check.h"

namespace gramvik::window {

AnalysisRun::AnalysisRun(ThreadPool& pool, QThreadPool& background, QObject* parent)
    : QObject(parent), pool_(pool), background_(background) {
  setObjectName("AnalysisRun");
}

AnalysisRun::~AnalysisRun() {
  // Job ids start at 1, so 0 matches none of them. The wait then keeps this object alive for the
  // running job.
  latestAsked_ = 0;  // what still waits is dropped at once
  background_.waitForDone();
}

void AnalysisRun::start(QString text, std::shared_ptr<const CheckResult> check, std::optional<std::string> start) {
  auto job = std::make_shared<Job>(
      Job{++latestJob_, generation_, std::move(text), std::move(check), std::move(start), beforeJob_});
  latestAsked_ = job->id;
  if (!std::exchange(busy_, true)) emit busyChanged(true);
  background_.start([this, job] {
    nameTheThread();
    if (latestAsked_ != job->id) return;
    Result result = analyse(*job);
    QMetaObject::invokeMethod(
        this, [this, id = job->id, generation = job->generation, result] { take(id, generation, result); },
        Qt::QueuedConnection);
  });
}

void AnalysisRun::release(Result result) {
  // The empty task frees the result when its capture held the last reference.
  if (result) background_.start([result = std::move(result)] {});
}

// On the analysing thread.
std::shared_ptr<GrammarAnalysis> AnalysisRun::analyse(const Job& job) {
  auto found = std::make_shared<GrammarAnalysis>();
  try {
    if (job.beforeJob) job.beforeJob();
    const QByteArray utf8 = endedLinesUtf8(job.text);
    const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    found->check = job.check;
    found->result = analysis::analyseText(text, Encoding::Utf8, LineEnds::AsGiven, *job.check, pool_, job.start);
    if (found->result.status == analysis::AnalysisStatus::UnknownStart)
      found->result = analysis::analyseText(text, Encoding::Utf8, LineEnds::AsGiven, *job.check, pool_);
    // Built once the tree is where it will stay, since the index points into it.
    found->rules = RuleIndex(found->result.tree);
  } catch (const std::bad_alloc&) {
    found->failure = captions::OutOfMemory.toString();
  } catch (const std::exception& failure) {
    found->failure = QString::fromUtf8(failure.what());
  }
  return found;
}

void AnalysisRun::take(std::uint64_t id, std::uint64_t generation, const Result& result) {
  // A later job is still pending, so busy_ stays true.
  if (id != latestJob_) return;
  busy_ = false;
  // An edited text ends the busy state without a result.
  if (generation == generation_) emit analysed(result);
  emit busyChanged(false);
}

}  // namespace gramvik::window
