#include "window/live_check.h"

#include <pthread.h>

#include <algorithm>

#include <QTextBlock>
#include <QTextDocument>

namespace gramvik::window {
namespace {

// Past these, the whole text goes to the check at once, which is cheaper
// than a look at each edited line; so does any text after a failed check.
constexpr std::size_t ManyEditedLines = 4096;
constexpr std::size_t ManySplices = 4096;

}  // namespace

// The thread the checks and analyses run from, named so in a list of the
// process's threads, whatever Qt's pool named it.
void nameTheThread() { ::pthread_setname_np(::pthread_self(), "gramvik check"); }

struct LiveCheck::Job {
  std::uint64_t id = 0;
  std::uint64_t generation = 0;
  int lineCount = 0;
  std::function<void()> beforeCheck;
  // Either the whole text, its lines parted by U+2029 as the document
  // keeps them, or the edits since the last check and the lines they left.
  bool wholeText = false;
  QString text;
  std::vector<LineSplice> splices;
  std::vector<int> editedLines;
  std::vector<QString> editedTexts;
};

LiveCheck::LiveCheck(const QTextDocument& document, ThreadPool& pool, QThreadPool& background, QObject* parent)
    : QObject(parent),
      document_(document),
      pool_(pool),
      background_(background),
      edited_(static_cast<std::size_t>(document.blockCount()), document.isEmpty() ? 0 : 1),
      editedCount_(document.isEmpty() ? 0 : edited_.size()),
      lines_(document.blockCount()) {
  setObjectName("LiveCheck");
  idle_.setSingleShot(true);
  idle_.setInterval(IdleMilliseconds);
  connect(&idle_, &QTimer::timeout, this, &LiveCheck::checkNow);
}

// The checks running or waiting write into this one.
LiveCheck::~LiveCheck() { background_.waitForDone(); }

void LiveCheck::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on)
    idle_.start();
  else
    idle_.stop();
}

void LiveCheck::follow(const LineSplice& splice) {
  ++generation_;
  const auto first = edited_.begin() + splice.first;
  editedCount_ -= static_cast<std::size_t>(std::count(first, first + splice.removed, 1));
  const int kept = std::min(splice.removed, splice.added);
  std::fill(first, first + kept, 1);
  if (splice.removed > kept)
    edited_.erase(first + kept, first + splice.removed);
  else
    edited_.insert(first + kept, static_cast<std::size_t>(splice.added - kept), 1);
  editedCount_ += static_cast<std::size_t>(splice.added);
  if (!checkAll_) splices_.push_back(splice);
  if (splices_.size() > ManySplices) {
    checkAll_ = true;
    splices_.clear();
  }
  if (enabled_) idle_.start();
}

void LiveCheck::markAllLinesEdited() {
  checkAll_ = true;
  std::fill(edited_.begin(), edited_.end(), 1);
  editedCount_ = edited_.size();
}

LiveCheck::Job LiveCheck::takeJob() {
  Job job;
  job.id = ++latestJob_;
  job.generation = generation_;
  job.lineCount = document_.blockCount();
  job.beforeCheck = beforeCheck_;
  if (checkAll_ || (editedCount_ > ManyEditedLines && editedCount_ > edited_.size() / 8)) {
    job.wholeText = true;
    job.text = document_.toRawText();
  } else {
    job.splices = std::move(splices_);
    QTextBlock block;
    int previous = -2;
    for (std::size_t line = 0; editedCount_ > job.editedLines.size() && line < edited_.size(); ++line) {
      if (!edited_[line]) continue;
      const int number = static_cast<int>(line);
      block = previous + 1 == number ? block.next() : document_.findBlockByNumber(number);
      previous = number;
      job.editedLines.push_back(number);
      job.editedTexts.push_back(block.text());
    }
  }
  splices_.clear();
  std::fill(edited_.begin(), edited_.end(), 0);
  editedCount_ = 0;
  checkAll_ = false;
  return job;
}

void LiveCheck::checkNow() {
  idle_.stop();
  start(false);
}

LiveCheck::Checked LiveCheck::checkAndWait() {
  if (Checked checked = current()) return checked;
  idle_.stop();
  Found found = start(true).get();
  // A check that failed before this one lost what the lines held: this
  // one then found nothing to build on, and the whole text is checked.
  if (found.linesLost) {
    markAllLinesEdited();
    found = start(true).get();
  }
  take(found);
  return found.checked;
}

std::future<LiveCheck::Found> LiveCheck::start(bool awaited) {
  auto job = std::make_shared<Job>(takeJob());
  auto promise = std::make_shared<std::promise<Found>>();
  std::future<Found> found = promise->get_future();
  background_.start([this, job, promise, awaited] {
    nameTheThread();
    Found result = run(*job);
    result.awaited = awaited;
    if (awaited)
      promise->set_value(std::move(result));
    else
      QMetaObject::invokeMethod(
          this, [this, result] { take(result); }, Qt::QueuedConnection);
  });
  return found;
}

// On the checking thread.
LiveCheck::Found LiveCheck::run(Job& job) {
  Found found{job.id, job.generation, false, false, nullptr, nullptr};
  if (linesLost_ && !job.wholeText) {
    found.linesLost = true;
    return found;
  }
  try {
    // Until the check is through, what the lines hold is in between.
    linesLost_ = true;
    if (job.beforeCheck) job.beforeCheck();
    std::vector<LineToCheck> lines;
    if (job.wholeText) {
      // Every line is checked again, each result taking the place of the
      // last on the pool's threads, where it is freed.
      lines_.resize(job.lineCount);
      lines.reserve(static_cast<std::size_t>(job.lineCount));
      const QStringView text(job.text);
      for (qsizetype at = 0;;) {
        const qsizetype end = text.indexOf(QChar::ParagraphSeparator, at);
        lines.push_back({static_cast<int>(lines.size()), text.sliced(at, (end < 0 ? text.size() : end) - at)});
        if (end < 0) break;
        at = end + 1;
      }
    } else {
      for (const LineSplice& splice : job.splices) lines_.follow(splice);
      for (std::size_t i = 0; i < job.editedLines.size(); ++i)
        lines.push_back({job.editedLines[i], job.editedTexts[i]});
    }
    lines_.check(lines, pool_);
    auto checked = std::make_shared<TextCheck>();
    checked->result = lines_.result(pool_);
    checked->marks = lines_.marks(checked->result);
    found.checked = std::move(checked);
    linesLost_ = false;
  } catch (...) {
    found.failure = std::current_exception();
  }
  return found;
}

void LiveCheck::take(const Found& found) {
  if (found.linesLost || found.failure) {
    // The next check takes the whole text.
    markAllLinesEdited();
    if (found.failure && found.awaited) std::rethrow_exception(found.failure);
    return;
  }
  if (found.job != latestJob_ || found.generation != generation_) return;
  current_ = found.checked;
  currentGeneration_ = found.generation;
  emit checked(current_);
}

}  // namespace gramvik::window
