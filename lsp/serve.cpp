#include "lsp/serve.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <thread>

#include "lsp/analysis_worker.h"
#include "lsp/message_reader.h"
#include "lsp/server.h"

namespace gramvik::lsp {
namespace {

// Writes all of `bytes`; once the client has gone, nothing more is written.
class Output {
 public:
  explicit Output(int fd) : fd_(fd) {}

  void write(std::string_view bytes) {
    while (open_ && !bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        open_ = false;
        break;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  bool open_ = true;
};

void handle(Server& server, Event event) {
  if (Json* message = std::get_if<Json>(&event))
    server.receive(std::move(*message));
  else if (const UnreadMessage* unread = std::get_if<UnreadMessage>(&event))
    server.unread(unread->why);
  else if (std::holds_alternative<InputEnded>(event))
    server.inputEnded();
  else
    server.analysed(std::move(std::get<std::shared_ptr<const Analysed>>(event)));
}

}  // namespace

int serve(int input, int output) {
  // The reading thread may still wait for input when the session ends: it
  // holds the queue with the session, and is left to end with the process.
  const auto queue = std::make_shared<EventQueue>();
  std::thread([queue, input] { readMessages(input, *queue); }).detach();

  Output out(output);
  ThreadPool scanning(0);
  AnalysisWorker worker([queue](std::shared_ptr<const Analysed> result) { queue->push(std::move(result)); });
  Server server({[&out](std::string_view message) {
                   out.write(headerOf(message));
                   out.write(message);
                 },
                 [&worker](AnalysisJob job) { worker.post(std::move(job)); },
                 [&worker](std::string_view uri) { worker.forget(uri); }},
                scanning);
  for (;;) {
    handle(server, queue->pop());
    // Changes that come together are analysed together, once.
    while (!server.exitCode()) {
      std::optional<Event> next = queue->tryPop();
      if (!next) break;
      handle(server, std::move(*next));
    }
    if (const std::optional<int> status = server.exitCode()) return *status;
    server.settle();
  }
}

}  // namespace gramvik::lsp
