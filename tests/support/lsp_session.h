// A language server run as a process and spoken to as an editor does:
// messages framed and written to its standard input, its messages read
// from its standard output as they come, each wait with a time limit, so
// that a server that hangs fails a test instead of stopping it.
#pragma once

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lsp/message_framing.h"

namespace gramvik::test {

using Json = nlohmann::json;
using namespace std::chrono_literals;

class LspSession {
 public:
  explicit LspSession(const std::string& program);
  LspSession(const LspSession&) = delete;
  LspSession& operator=(const LspSession&) = delete;
  ~LspSession();

  void send(const Json& message);
  void sendBytes(std::string_view bytes);
  // Sends a request with the next id, which it returns.
  int request(std::string_view method, Json params);
  void notify(std::string_view method, Json params);
  void closeInput();

  // The next message, or none when none comes in time or the output ends.
  std::optional<Json> next(std::chrono::milliseconds timeout = 20s);
  // Messages until the first that `wanted` holds for; the others are kept
  // for later calls. None when none comes in time.
  std::optional<Json> waitFor(const std::function<bool(const Json&)>& wanted, std::chrono::milliseconds timeout = 20s);
  std::optional<Json> replyTo(int id, std::chrono::milliseconds timeout = 20s);
  // The diagnostics published for `uri`, at `version` when given.
  std::optional<Json> diagnosticsOf(std::string_view uri, std::optional<int> version = std::nullopt,
                                    std::chrono::milliseconds timeout = 20s);

  // The exit status, or -1 when it has not ended within the time.
  int exitStatus(std::chrono::milliseconds timeout = 20s);
  pid_t pid() const noexcept { return pid_; }
  // When the message last handed out had come whole, before it was parsed.
  std::chrono::steady_clock::time_point arrivalOfLast() const noexcept { return arrivalOfLast_; }

 private:
  bool readMore(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
  int nextId_ = 1;
  std::optional<int> status_;
  struct Kept {
    Json message;
    std::chrono::steady_clock::time_point arrival;
  };

  lsp::MessageFraming framing_;
  std::chrono::steady_clock::time_point lastRead_, arrivalOfLast_;
  std::deque<Kept> kept_;
};

}  // namespace gramvik::test
