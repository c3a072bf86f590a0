// Checks the grammar text in the background once the user stops typing,
// and hands on the marks of the text as it is. Only the lines edited since
// the last check are scanned again; the undefined names are found again
// from what each line defines and uses. A check still running when the
// text changes again is dropped, never shown.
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

#include "checker/thread_pool.h"
#include "window/fault_marks.h"
#include "window/grammar_lines.h"
#include "window/line_splice.h"

class QTextDocument;

namespace gramvik::window {

class LiveCheck : public QObject {
  Q_OBJECT

 public:
  static constexpr int IdleMilliseconds = 300;
  using Marks = std::shared_ptr<const std::vector<Mark>>;

  LiveCheck(const QTextDocument& document, QObject* parent);
  ~LiveCheck() override;

  // On, the text is checked after each pause in typing; off, only when
  // asked to. Switched on, it checks after a pause.
  bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool on);

  // Checks now instead of after the pause.
  void checkNow();
  // Checks now and waits for the marks, which are then handed on before it
  // returns. Throws what the check threw.
  void checkAndWait();

  // Runs on the checking thread before each check: a test holds a check
  // back with it.
  void setBeforeCheck(std::function<void()> hook) { beforeCheck_ = std::move(hook); }

 public slots:
  // The text changed.
  void follow(const gramvik::window::LineSplice& splice);

 signals:
  // The marks of the text as it is now.
  void marksFound(const gramvik::window::LiveCheck::Marks& marks);

 private:
  struct Job;
  struct Found {
    std::uint64_t job = 0;
    std::uint64_t generation = 0;
    bool awaited = false;
    bool linesLost = false;  // an earlier check failed half way: nothing was done
    Marks marks;
    std::exception_ptr failure;
  };

  Job takeJob();
  std::future<Found> start(bool awaited);
  Found run(Job& job);
  void take(const Found& found);
  void markAllLinesEdited();

  const QTextDocument& document_;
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

  // Used on the checking thread alone.
  GrammarLines lines_;
  bool linesLost_ = false;  // a check failed half way
  ThreadPool scanPool_{0};
  // One thread, so that the checks run one after the other, in order.
  // Declared last: it is ended, and the running check waited for, first.
  QThreadPool checking_;
};

}  // namespace gramvik::window
