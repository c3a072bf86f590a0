/*
 * Runs a language server as a child process and talks to it over two pipes joined to its standard
 * input and output. Outgoing JSON-RPC messages go through send, which frames them, and sendBytes,
 * which writes them. Incoming bytes pass in readMore through framing_ into kept_, where waitFor
 * picks the message wanted and leaves the others, in order, for later calls. There is no reader
 * thread: output is read only while one of the waiting calls runs.
 */
#include "tests/support/lsp_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace gramvik::test {

LspSession::LspSession(const std::string& program) {
  int toServer[2], fromServer[2];
  // With close-on-exec the child keeps only the copies made as 0 and 1. If it also held the
  // writing end of its own input, closing input_ here would never show it an end of file.
  if (::pipe2(toServer, O_CLOEXEC) != 0 || ::pipe2(fromServer, O_CLOEXEC) != 0)
    throw std::runtime_error("cannot make pipes");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
  // argv needs writable characters, which the const program does not give.
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toServer[0]);
  ::close(fromServer[1]);
  input_ = toServer[1];
  output_ = fromServer[0];
  if (failed != 0) throw std::runtime_error("cannot start " + program);
  // A server that has ended must not end the test with a signal.
  ::signal(SIGPIPE, SIG_IGN);
}

// Closing the input asks the server to end by itself. One still running after 5 seconds is killed,
// then waited for so that no zombie stays behind.
LspSession::~LspSession() {
  closeInput();
  if (!status_ && exitStatus(5s) == -1) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(output_);
}

// A pipe may take only part of the bytes, so the rest is offered again until none is left.
void LspSession::sendBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n <= 0) throw std::runtime_error("the server takes no more input");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void LspSession::send(const Json& message) {
  // Content-Length counts bytes, which is what size() gives even when the body holds UTF-8.
  const std::string body = message.dump();
  sendBytes("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

// The id returned is the one to hand to replyTo.
int LspSession::request(std::string_view method, Json params) {
  const int id = nextId_++;
  send(Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
  return id;
}

void LspSession::notify(std::string_view method, Json params) {
  send(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

void LspSession::closeInput() {
  if (input_ >= 0) ::close(input_);
  // Makes a second call, such as the destructor's after a test's own, do nothing.
  input_ = -1;
}

std::optional<Json> LspSession::next(std::chrono::milliseconds timeout) {
  return waitFor([](const Json&) { return true; }, timeout);
}

std::optional<Json> LspSession::waitFor(const std::function<bool(const Json&)>& wanted,
                                        std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // seen outlasts the inner loop, so messages already refused are not tried again after each read.
  for (std::size_t seen = 0;;) {
    for (; seen < kept_.size(); ++seen) {
      if (!wanted(kept_[seen].message)) continue;
      Json found = std::move(kept_[seen].message);
      arrivalOfLast_ = kept_[seen].arrival;
      kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(seen));
      return found;
    }
    if (!readMore(deadline)) return std::nullopt;
  }
}

std::optional<Json> LspSession::replyTo(int id, std::chrono::milliseconds timeout) {
  // A request from the server carries an id as well, which may equal ours; having a method sets it
  // apart from a reply.
  return waitFor([id](const Json& m) { return m.contains("id") && m["id"] == id && !m.contains("method"); }, timeout);
}

std::optional<Json> LspSession::diagnosticsOf(std::string_view uri, std::optional<int> version,
                                              std::chrono::milliseconds timeout) {
  return waitFor(
      [&](const Json& m) {
        if (m.value("method", "") != "textDocument/publishDiagnostics" || m["params"]["uri"] != uri) return false;
        // Without a version any will do; a message that has none counts as -1.
        return !version || m["params"].value("version", -1) == *version;
      },
      timeout);
}

bool LspSession::readMore(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // One read can bring several messages, so those already buffered are handed out first, one a
    // call, before poll may wait for more.
    while (std::optional<lsp::Framed> framed = framing_.next()) {
      if (const std::string* body = std::get_if<std::string>(&*framed)) {
        kept_.push_back({Json::parse(*body), lastRead_});
        return true;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Less than a whole millisecond left is cut to 0 and counts as time up.
    if (left.count() <= 0) return false;
    pollfd readable{output_, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
    char bytes[1 << 16];
    const ssize_t n = ::read(output_, bytes, sizeof bytes);
    if (n <= 0) return false;
    lastRead_ = std::chrono::steady_clock::now();
    framing_.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
  }
}

// waitpid can reap the child only once, so its status is kept for later calls. A result of -1
// means either that the time ran out or that the server ended without exiting, as by a signal.
int LspSession::exitStatus(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int wstatus = 0;
    const pid_t ended = ::waitpid(pid_, &wstatus, WNOHANG);
    if (ended == pid_) {
      status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
    ::usleep(1000);
  }
  return *status_;
}

}  // namespace gramvik::test
