// The analysing thread: while it works on one text, the texts posted for a
// document after it are overtaken by the latest, which alone is analysed;
// other documents wait their turn, and a document closed is dropped.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "lsp/analysis_worker.h"

namespace gramvik::lsp {
namespace {

TEST(AnalysisWorker, AnalysesOnlyTheLatestTextOfEachDocument) {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = true;
  std::vector<std::string> done;
  {
    AnalysisWorker worker(
        [&](std::shared_ptr<const Analysed> result) {
          std::unique_lock lock(mutex);
          done.push_back(result->uri + "#" + std::to_string(result->generation) + ":" +
                         std::to_string(result->check.faults.size()));
          changed.notify_all();
          // The first result holds the thread, as a long analysis would.
          changed.wait(lock, [&] { return !held; });
        },
        2);
    worker.post({"a", 1, "A = ."});
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return done.size() == 1; });
    }
    worker.post({"a", 2, "A = B"});
    worker.post({"b", 3, "B = ."});
    worker.post({"a", 4, "A = 1 ."});
    worker.post({"c", 5, "C = ."});
    worker.forget("c");
    {
      const std::lock_guard lock(mutex);
      held = false;
    }
    changed.notify_all();
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return done.size() == 3; });
  }
  EXPECT_EQ(done, (std::vector<std::string>{"a#1:0", "a#4:1", "b#3:0"}));
}

}  // namespace
}  // namespace gramvik::lsp
