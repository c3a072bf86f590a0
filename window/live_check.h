// Checks the grammar text off the user-interface thread: after each pause
// in typing while the check as you type is on, and whenever asked. One
// check for each revision of the text serves its marks, "Распознать" and
// the analysis view. Only the lines edited since the last check are
// scanned again (see line_checks.h). A check still running when the text
// changes again is dropped, never shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include "checker/check_result.h"
#include "checker/thread_pool.h"
#include "window/fault_marks.h"
#include "window/line_checks.h"
#include "window/line_splice.h"

class QTextDocument;

namespace gramvik::window {

// Names the thread it runs on as the one the checks and analyses run from.
void nameTheThread();

class LiveCheck : public QObject {
  Q_OBJECT

 public:
  static constexpr int IdleMilliseconds = 300;

  // What the check of one revision of the text found.
  struct TextCheck {
    CheckResult result;
    std::vector<Mark> marks;
  };
  using Checked = std::shared_ptr<const TextCheck>;

  // The checks run on `background`, one at a time, the lines of each on
  // `pool`.
  LiveCheck(const QTextDocument& document, ThreadPool& pool, QThreadPool& background, QObject* parent);
  ~LiveCheck() override;

  // On, the text is checked after each pause in typing; off, only when
  // asked to. Switched on, it checks after a pause.
  bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool on);

  // Checks now instead of after the pause.
  void checkNow();
  // The check of the text as it is now: the one made already, or one made
  // now and waited for, which is handed on before this returns. Throws
  // what the check threw.
  Checked checkAndWait();
  // The check of the text as it is now, if it has been made.
  Checked current() const { return currentGeneration_ == generation_ ? current_ : nullptr; }

  // Runs on the checking thread before each check: a test holds a check
  // back with it.
  void setBeforeCheck(std::function<void()> hook) { beforeCheck_ = std::move(hook); }

 public slots:
  // The text changed.
  void follow(const gramvik::window::LineSplice& splice);

 signals:
  // The check of the text as it is now.
  void checked(const gramvik::window::LiveCheck::Checked& checked);

 private:
  struct Job;
  struct Found {
    std::uint64_t job = 0;
    std::uint64_t generation = 0;
    bool awaited = false;
    bool linesLost = false;  // an earlier check failed half way: nothing was done
    Checked checked;
    std::exception_ptr failure;
  };

  Job takeJob();
  std::future<Found> start(bool awaited);
  Found run(Job& job);
  void take(const Found& found);
  void markAllLinesEdited();

  const QTextDocument& document_;
  ThreadPool& pool_;
  QThreadPool& background_;
  QTimer idle_;
  bool enabled_ = true;
  std::function<void()> beforeCheck_;

  // What has changed since the last check was started.
  std::uint64_t generation_ = 0;  // one more at each edit
  std::uint64_t latestJob_ = 0;
  std::vector<std::uint8_t> edited_;  // for each line
  std::size_t editedCount_ = 0;
  std::vector<LineSplice> splices_;
  bool checkAll_ = false;

  // The check of the latest revision checked, and which one it was.
  Checked current_;
  std::uint64_t currentGeneration_ = static_cast<std::uint64_t>(-1);

  // Used on the checking thread alone.
  LineChecks lines_;
  bool linesLost_ = false;  // a check failed half way
};

}  // namespace gramvik::window
