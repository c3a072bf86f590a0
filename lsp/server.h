// The server's side of a session: its life (initialize, shutdown, exit),
// the documents the client opens and edits, and the answer to each
// request. Messages and the results of analyses come in one at a time, on
// one thread; what the server says goes out through `send`, and the texts
// it wants analysed through `analyse`. It decides nothing about a grammar
// itself: the check, the analysis and the line symbols do.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "checker/thread_pool.h"
#include "lsp/client_features.h"
#include "lsp/document.h"
#include "lsp/json_rpc.h"

namespace gramvik::lsp {

struct ServerLinks {
  std::function<void(std::string_view message)> send;  // the text of a message
  std::function<void(AnalysisJob)> analyse;
  std::function<void(std::string_view uri)> forget;  // a document closed: its job waits no more
};

class Server {
 public:
  // `pool` scans the lines of large texts.
  Server(ServerLinks links, ThreadPool& pool) : links_(std::move(links)), pool_(pool) {}

  void receive(Json message);
  // A message that could not be read as JSON-RPC: the error has no id.
  void unread(std::string_view why);
  void analysed(std::shared_ptr<const Analysed> result);
  // Nothing waits to be read: the documents changed since the last time
  // are handed on to be analysed.
  void settle();
  void inputEnded();

  // Once the session is over, the status to exit with: an exit that comes
  // before the shutdown has been answered waits for the answer.
  std::optional<int> exitCode() const noexcept { return shutdownId_ ? std::nullopt : exitCode_; }

  using RequestHandler = std::optional<Json> (Server::*)(const Json& id, const Json& params);
  using NotificationHandler = void (Server::*)(const Json& params);

 private:
  enum class State { Uninitialized, Running, ShuttingDown };

  void request(const Incoming& in);
  void notify(const Incoming& in);

  std::optional<Json> initialize(const Json& id, const Json& params);
  std::optional<Json> shutdown(const Json& id, const Json& params);
  std::optional<Json> definition(const Json& id, const Json& params);
  std::optional<Json> references(const Json& id, const Json& params);
  std::optional<Json> documentSymbols(const Json& id, const Json& params);
  std::optional<Json> prepareRename(const Json& id, const Json& params);
  std::optional<Json> rename(const Json& id, const Json& params);
  std::optional<Json> hover(const Json& id, const Json& params);
  std::optional<Json> completion(const Json& id, const Json& params);
  std::optional<Json> semanticTokens(const Json& id, const Json& params);
  std::optional<Json> codeActions(const Json& id, const Json& params);

  void didOpen(const Json& params);
  void didChange(const Json& params);
  void didClose(const Json& params);
  void cancelRequest(const Json& params);

  static const std::unordered_map<std::string_view, RequestHandler>& requestHandlers();
  // Notifications that are not here are passed over, as the protocol asks.
  static const std::unordered_map<std::string_view, NotificationHandler>& notificationHandlers();

  Document& documentOf(const Json& params);
  // Answers at once when the document's analysis is current, else once it is.
  std::optional<Json> whenAnalysed(Document& document, const Json& id, std::function<Json(const Document&)> answer);
  void changed(Document& document);
  void post(Document& document);
  void publish(const Document& document);
  void answerWaiting(Document& document);
  void refuseWaiting(Document& document, ErrorCode code, std::string_view why);
  void finishShutdown();
  void log(int type, std::string_view message);
  void send(const Json& message) { links_.send(bodyOf(message)); }

  ServerLinks links_;
  ThreadPool& pool_;
  State state_ = State::Uninitialized;
  ClientFeatures client_;
  std::unordered_map<std::string, Document> documents_;
  std::uint64_t generations_ = 0;   // one for every text of every document, so that none is taken for another
  std::optional<Json> shutdownId_;  // the shutdown waits for the analyses asked for
  std::optional<int> exitCode_;
};

}  // namespace gramvik::lsp
