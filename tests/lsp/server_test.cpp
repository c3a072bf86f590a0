// The server in the order things happen to it, with the analysing thread
// played by the test: a result the text has overtaken is dropped, a
// request that needs the analysis waits for it and is answered when the
// text changes, is cancelled or is closed, and the shutdown waits for the
// analyses asked for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "lsp/server.h"

namespace gramvik::lsp {
namespace {

// Drives a Server with JSON messages on one thread and checks what it sends back and in what
// order. Harness catches both outputs: messages are parsed into `sent`, while analysis jobs pile
// up in `jobs` and do not run by themselves. A test feeds a message in, looks at what came out,
// then calls analyse with a job's index to hand the result back at the moment it picks. Each
// Harness starts with one document open and job 0 still pending.
constexpr std::string_view Uri = "file:///a.gramvik";

class Harness {
 public:
  Harness() {
    receive(request("initialize", Json{{"capabilities", Json::object()}}));
    // Drops the reply to initialize, so that the first message a test takes belongs to the test's
    // own steps.
    sent.clear();
    receive(
        notification("textDocument/didOpen",
                     {{"textDocument", {{"uri", Uri}, {"version", 1}, {"text", "S = A \"x\" .\nA = \"a\" | .\n"}}}}));
  }

  Json request(std::string_view method, Json params) {
    return Json{{"jsonrpc", "2.0"}, {"id", nextId_++}, {"method", method}, {"params", std::move(params)}};
  }
  // Settles after every message, so the opening and one change make two jobs. To have several
  // messages taken together, call server.receive directly and settle once.
  void receive(Json message) {
    server.receive(std::move(message));
    server.settle();
  }
  void change(int version, std::string_view text) {
    receive(notification("textDocument/didChange", {{"textDocument", {{"uri", Uri}, {"version", version}}},
                                                    {"contentChanges", Json::array({{{"text", text}}})}}));
  }
  Json hoverOverS() {
    return request("textDocument/hover",
                   {{"textDocument", {{"uri", Uri}}}, {"position", {{"line", 0}, {"character", 0}}}});
  }
  // Plays the analysing thread: job `i` runs and its result comes back.
  void analyse(std::size_t i) { server.analysed(std::make_shared<const Analysed>(analyseDocument(jobs.at(i), pool))); }

  // Empties `sent` as it returns it, so each check sees only what was sent since the last one.
  std::vector<Json> taken() { return std::exchange(sent, {}); }
  std::vector<std::string> kindsSent() {
    std::vector<std::string> kinds;
    // A notification is named by its method; a reply has none and counts as "error" or "result".
    for (const Json& m : taken()) kinds.push_back(m.value("method", m.contains("error") ? "error" : "result"));
    return kinds;
  }

  std::vector<Json> sent;
  std::vector<AnalysisJob> jobs;
  ThreadPool pool{1};
  // Declared after the vectors its callbacks fill and the pool it is given, so it is destroyed
  // before them.
  Server server{{[this](std::string_view m) { sent.push_back(Json::parse(m)); },
                 [this](AnalysisJob job) { jobs.push_back(std::move(job)); }, [](std::string_view) {}},
                pool};

 private:
  int nextId_ = 1;
};

TEST(Server, DropsTheResultOfATextOvertaken) {
  Harness h;
  h.change(2, "S = \"y\" .");
  ASSERT_EQ(h.jobs.size(), 2u);
  // Job 0 carries version 1 while the text is already at version 2, so nothing may be published.
  h.analyse(0);
  EXPECT_TRUE(h.taken().empty());
  h.analyse(1);
  const std::vector<Json> sent = h.taken();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["method"], "textDocument/publishDiagnostics");
  EXPECT_EQ(sent[0]["params"]["version"], 2);
  EXPECT_EQ(h.jobs[1].text, "S = \"y\" .");
}

TEST(Server, ChangesThatComeTogetherAreAnalysedOnce) {
  Harness h;
  // No settle between the two changes: only the last text becomes a job, which with job 0 makes
  // two.
  for (const char* text : {"S = .", "S = \"z\" ."})
    h.server.receive(notification("textDocument/didChange", {{"textDocument", {{"uri", Uri}, {"version", 2}}},
                                                             {"contentChanges", Json::array({{{"text", text}}})}}));
  h.server.settle();
  ASSERT_EQ(h.jobs.size(), 2u);
  EXPECT_EQ(h.jobs[1].text, "S = \"z\" .");
}

TEST(Server, ARequestThatNeedsTheAnalysisWaitsForIt) {
  Harness h;
  h.receive(h.hoverOverS());
  EXPECT_TRUE(h.taken().empty());
  h.analyse(0);
  const std::vector<Json> sent = h.taken();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["method"], "textDocument/publishDiagnostics");
  // "a" is in FIRST because S begins with A, and "x" because A may also be empty.
  EXPECT_EQ(sent[1]["result"]["contents"]["value"],
            "«S»\nВыводит пустую цепочку: нет\nFIRST: \"x\", \"a\"\nFOLLOW: «конец текста»");
  // With the analysis there, the answer comes at once.
  h.receive(h.hoverOverS());
  EXPECT_EQ(h.kindsSent(), std::vector<std::string>{"result"});
}

// Each case leaves a hover waiting on job 0, which is never run, so the error must come from the
// event alone. The change and the close share one code; the cancel has its own.
TEST(Server, AWaitingRequestIsAnsweredWhenItsTextGoesAway) {
  const struct {
    const char* name;
    std::function<void(Harness&, const Json& id)> event;
    int code;
  } cases[] = {
      {"Changed", [](Harness& h, const Json&) { h.change(2, "S = ."); }, -32801},
      {"Cancelled",
       [](Harness& h, const Json& id) {
         h.receive(notification("$/cancelRequest", {{"id", id}}));
       },
       -32800},
      {"Closed",
       [](Harness& h, const Json&) {
         h.receive(notification("textDocument/didClose", {{"textDocument", {{"uri", Uri}}}}));
       },
       -32801},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    const Json hover = h.hoverOverS();
    h.receive(hover);
    c.event(h, hover["id"]);
    const std::vector<Json> sent = h.taken();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["id"], hover["id"]);
    EXPECT_EQ(sent[0]["error"]["code"], c.code) << sent[0].dump();
  }
}

TEST(Server, ClosingADocumentClearsItsDiagnostics) {
  Harness h;
  h.analyse(0);
  h.taken();
  h.receive(notification("textDocument/didClose", {{"textDocument", {{"uri", Uri}}}}));
  // The whole message is compared, so the clearing notification must carry an empty list and no
  // version.
  EXPECT_EQ(h.taken(), (std::vector<Json>{notification("textDocument/publishDiagnostics",
                                                       {{"uri", Uri}, {"diagnostics", Json::array()}})}));
  h.receive(h.hoverOverS());
  EXPECT_EQ(h.taken().at(0)["error"]["code"], -32602);
}

TEST(Server, ShutdownWaitsForTheAnalysesAskedFor) {
  Harness h;
  // Job 0 is still pending here, so both the reply to shutdown and the effect of exit are held
  // until its result comes back.
  h.receive(h.request("shutdown", nullptr));
  h.receive(notification("exit", nullptr));
  EXPECT_TRUE(h.taken().empty());
  EXPECT_FALSE(h.server.exitCode());
  h.analyse(0);
  EXPECT_EQ(h.kindsSent(), (std::vector<std::string>{"textDocument/publishDiagnostics", "result"}));
  EXPECT_EQ(h.server.exitCode(), 0);
}

}  // namespace
}  // namespace gramvik::lsp
