/*
 * Routes each message to a handler by its method and keeps the open documents that the handlers
 * read and change. An edit gives its document a new generation and `settle` posts the text for
 * analysis; `analysed` takes the result back if the generation still matches, publishes the
 * diagnostics and answers the requests that waited in the document. A handler that returns no
 * value has left its reply for later. Shutdown is answered in the same way, once no open document
 * lacks a current analysis.
 */
#include "lsp/server.h"

#include <exception>
#include <new>
#include <utility>

#include "lsp/code_actions.h"
#include "lsp/completion.h"
#include "lsp/diagnostics.h"
#include "lsp/hover.h"
#include "lsp/navigation.h"
#include "lsp/protocol_places.h"
#include "lsp/semantic_tokens.h"
#include "lsp/texts.h"

namespace gramvik::lsp {
namespace {

enum MessageType { ErrorMessage = 1 };
// With this kind a change may carry a range; `didChange` also takes one without, as the whole
// text.
enum SyncKind { IncrementalSync = 2 };

Json capabilities(const ClientFeatures& client) {
  Json c{{"positionEncoding", encodingName(client.encoding)},
         {"textDocumentSync", Json{{"openClose", true}, {"change", IncrementalSync}}},
         {"definitionProvider", true},
         {"referencesProvider", true},
         {"documentSymbolProvider", true},
         {"hoverProvider", true},
         {"completionProvider", Json{{"triggerCharacters", Json::array({"\""})}}},
         {"semanticTokensProvider", Json{{"legend", semanticTokensLegend()}, {"full", true}}},
         {"codeActionProvider", Json{{"codeActionKinds", Json::array({"quickfix"})}}}};
  // The object form is sent just to clients that announced support for prepareRename; others get
  // the plain boolean.
  c["renameProvider"] = client.prepareRename ? Json{{"prepareProvider", true}} : Json(true);
  return c;
}

}  // namespace

const std::unordered_map<std::string_view, Server::RequestHandler>& Server::requestHandlers() {
  static const std::unordered_map<std::string_view, Server::RequestHandler> handlers{
      {"initialize", &Server::initialize},
      {"shutdown", &Server::shutdown},
      {"textDocument/definition", &Server::definition},
      {"textDocument/references", &Server::references},
      {"textDocument/documentSymbol", &Server::documentSymbols},
      {"textDocument/prepareRename", &Server::prepareRename},
      {"textDocument/rename", &Server::rename},
      {"textDocument/hover", &Server::hover},
      {"textDocument/completion", &Server::completion},
      {"textDocument/semanticTokens/full", &Server::semanticTokens},
      {"textDocument/codeAction", &Server::codeActions},
  };
  return handlers;
}

const std::unordered_map<std::string_view, Server::NotificationHandler>& Server::notificationHandlers() {
  static const std::unordered_map<std::string_view, Server::NotificationHandler> handlers{
      {"textDocument/didOpen", &Server::didOpen},
      {"textDocument/didChange", &Server::didChange},
      {"textDocument/didClose", &Server::didClose},
      {"$/cancelRequest", &Server::cancelRequest},
  };
  return handlers;
}

void Server::receive(Json message) {
  Incoming in = incomingOf(std::move(message));
  switch (in.kind) {
    case Incoming::Kind::Invalid:
      log(ErrorMessage, in.fault);
      send(errorReply(in.id, ErrorCode::InvalidRequest, in.fault));
      break;
    case Incoming::Kind::Response: break;  // the server asks the client nothing it waits for
    case Incoming::Kind::Notification: notify(in); break;
    case Incoming::Kind::Request: request(in); break;
  }
}

void Server::unread(std::string_view why) {
  log(ErrorMessage, why);
  send(errorReply(nullptr, ErrorCode::ParseError, why));
}

// Sends one reply now, or none when the handler returns nothing; such a request is answered later
// from the document's waiting list or by `finishShutdown`.
void Server::request(const Incoming& in) {
  const auto reply = [&](ErrorCode code, std::string_view why) { send(errorReply(in.id, code, why)); };
  if (state_ == State::Uninitialized && in.method != "initialize")
    return reply(ErrorCode::ServerNotInitialized, texts::NotInitialized);
  // This also refuses a second shutdown, so the id kept for the first is not overwritten.
  if (state_ == State::ShuttingDown) return reply(ErrorCode::InvalidRequest, texts::ShutDown);
  const auto handler = requestHandlers().find(in.method);
  if (handler == requestHandlers().end())
    return reply(ErrorCode::MethodNotFound, std::string(texts::UnknownMethod) + in.method);
  try {
    if (std::optional<Json> result = (this->*handler->second)(in.id, in.params))
      send(resultReply(in.id, std::move(*result)));
  } catch (const RequestError& e) {
    reply(e.code, e.what());
  } catch (const Json::exception& e) {
    // A missing or mistyped field makes the Json library throw inside the handler, which is the
    // client's mistake. This catch must come before the one for std::exception, its base class.
    reply(ErrorCode::InvalidParams, e.what());
  } catch (const std::exception& e) {
    reply(ErrorCode::InternalError, e.what());
  }
}

void Server::notify(const Incoming& in) {
  if (in.method == "exit") {
    // Exit is taken in every state, hence before the test for Running: status 0 after a shutdown
    // request, 1 without one.
    exitCode_ = state_ == State::ShuttingDown ? 0 : 1;
    return;
  }
  // Once shutdown has begun edits are dropped too, so the generations stand still and the analyses
  // it waits for can become current.
  if (state_ != State::Running) return;
  const auto handler = notificationHandlers().find(in.method);
  if (handler == notificationHandlers().end()) return;
  try {
    (this->*handler->second)(in.params);
  } catch (const std::exception& e) {
    // A notification has no id to reply to, so its failure goes to the client's log.
    log(ErrorMessage, in.method + ": " + e.what());
  }
}

std::optional<Json> Server::initialize(const Json&, const Json& params) {
  if (state_ != State::Uninitialized)
    throw RequestError(ErrorCode::InvalidRequest, std::string(texts::AlreadyInitialized));
  // Later answers depend on these features, the position encoding among them, so they are stored
  // before the capabilities are built from them.
  client_ = clientFeaturesOf(params.value("capabilities", Json()));
  state_ = State::Running;
  return Json{{"capabilities", capabilities(client_)},
              {"serverInfo", Json{{"name", texts::ServerName}, {"version", GRAMVIK_VERSION}}}};
}

std::optional<Json> Server::shutdown(const Json& id, const Json&) {
  state_ = State::ShuttingDown;
  // The id is kept for `finishShutdown`, which `settle` and `analysed` call; while it is set,
  // `exitCode` gives nothing.
  shutdownId_ = id;
  return std::nullopt;
}

std::optional<Json> Server::definition(const Json&, const Json& params) {
  return definitionOf(documentOf(params), params.at("position"), client_.encoding);
}

std::optional<Json> Server::references(const Json&, const Json& params) {
  // The pointer looks inside the nested object, and the default covers a request without that
  // field.
  const bool declarations = params.value(Json::json_pointer("/context/includeDeclaration"), false);
  return referencesOf(documentOf(params), params.at("position"), declarations, client_.encoding);
}

std::optional<Json> Server::documentSymbols(const Json&, const Json& params) {
  return documentSymbolsOf(documentOf(params), client_);
}

std::optional<Json> Server::prepareRename(const Json&, const Json& params) {
  return prepareRenameOf(documentOf(params), params.at("position"), client_.encoding);
}

std::optional<Json> Server::rename(const Json&, const Json& params) {
  return renameOf(documentOf(params), params.at("position"), params.at("newName").get<std::string>(), client_);
}

std::optional<Json> Server::hover(const Json& id, const Json& params) {
  Document& document = documentOf(params);
  std::optional<HoverQuestion> question = hoverQuestion(document, params.at("position"), client_.encoding);
  // A null result is still a reply; returning std::nullopt here would leave the client waiting.
  if (!question) return Json();
  const PositionEncoding encoding = client_.encoding;
  if (!question->needsAnalysis) return hoverAnswer(document, *question, encoding);
  // The question reads the text it was asked of, which stays as it is
  // while the answer waits: a change answers it at once.
  return whenAnalysed(document, id, [question = std::move(*question), encoding](const Document& d) {
    return hoverAnswer(d, question, encoding);
  });
}

std::optional<Json> Server::completion(const Json&, const Json& params) {
  return completionOf(documentOf(params), params.at("position"), client_.encoding);
}

std::optional<Json> Server::semanticTokens(const Json&, const Json& params) {
  return semanticTokensOf(documentOf(params), client_.encoding);
}

std::optional<Json> Server::codeActions(const Json& id, const Json& params) {
  Document& document = documentOf(params);
  // The range and the features are copied into the answer, since it may run after `params` is
  // gone.
  return whenAnalysed(document, id, [range = params.at("range"), client = client_](const Document& d) {
    return codeActionsOf(d, range, client);
  });
}

void Server::didOpen(const Json& params) {
  const Json& item = params.at("textDocument");
  // The uri and the text are both read before the old document is touched, so a message that lacks
  // either leaves it as it was.
  const std::string uri = item.at("uri").get<std::string>();
  DocumentText text(item.at("text").get<std::string>());
  if (const auto old = documents_.find(uri); old != documents_.end()) {
    // Opening a uri that is already open starts afresh. Its waiting requests live in the old
    // document, so they are answered before it is erased.
    refuseWaiting(old->second, ErrorCode::ContentModified, texts::Overtaken);
    documents_.erase(old);
  }
  Document& document = documents_[uri];
  document.uri = uri;
  document.generation = ++generations_;
  document.version = item.value("version", Json());
  document.text = std::move(text);
  // The analysis starts while the lines are scanned here.
  post(document);
  document.index.follow({0, 0, document.text.lineCount()}, document.text, pool_);
}

void Server::didChange(const Json& params) {
  Document& document = documentOf(params);
  // This comes before the first edit, because waiting answers may refer to the text as it was. One
  // new generation covers the whole list of changes.
  changed(document);
  document.version = params.at("textDocument").value("version", Json());
  for (const Json& change : params.at("contentChanges")) {
    const std::string& replacement = change.at("text").get_ref<const std::string&>();
    LineSplice splice;
    if (const auto range = change.find("range"); range != change.end()) {
      // Each change's range refers to the text left by the change before it, so the walk is made
      // anew for each.
      Places places(document.text, client_.encoding);
      const std::optional<TextPoint> from = places.point(range->at("start"));
      const std::optional<TextPoint> to = places.point(range->at("end"));
      // A line past the document's end gives no point, and a range that ends before it begins is
      // refused. Equal ends are allowed and make an insertion.
      if (!from || !to || to->line < from->line || (to->line == from->line && to->byte < from->byte)) {
        log(ErrorMessage, std::string(texts::ChangeOutOfRange) + document.uri);
        return;
      }
      splice = document.text.replace(*from, *to, replacement);
    } else {
      splice = document.text.replaceAll(replacement);
    }
    // The index follows each splice at once, while the text is in the state that the splice
    // describes.
    document.index.follow(splice, document.text, pool_);
  }
}

void Server::didClose(const Json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const auto found = documents_.find(uri);
  if (found == documents_.end()) throw RequestError(ErrorCode::InvalidParams, std::string(texts::NotOpen) + uri);
  refuseWaiting(found->second, ErrorCode::ContentModified, texts::Closed);
  documents_.erase(found);
  links_.forget(uri);
  // The empty list clears the diagnostics the client still shows for the document.
  send(notification("textDocument/publishDiagnostics", Json{{"uri", uri}, {"diagnostics", Json::array()}}));
}

void Server::cancelRequest(const Json& params) {
  const Json& id = params.at("id");
  // A cancellation names just the request's id, so the waiting lists of all documents are
  // searched. An id found in none, such as one already answered, is passed over.
  for (auto& [uri, document] : documents_) {
    std::erase_if(document.waiting, [&](const WaitingRequest& w) {
      if (w.id != id) return false;
      send(errorReply(w.id, ErrorCode::RequestCancelled, texts::Cancelled));
      return true;
    });
  }
}

// The reference holds until the document is erased, since adding others to the map does not move
// it. The error for an unknown uri becomes a reply in `request` and a log line in `notify`.
Document& Server::documentOf(const Json& params) {
  const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
  const auto found = documents_.find(uri);
  if (found == documents_.end()) throw RequestError(ErrorCode::InvalidParams, std::string(texts::NotOpen) + uri);
  return found->second;
}

std::optional<Json> Server::whenAnalysed(Document& document, const Json& id,
                                         std::function<Json(const Document&)> answer) {
  if (!document.analysisCurrent()) {
    // The caller returns this empty value to `request`, which then sends nothing. `answerWaiting`
    // or `refuseWaiting` replies later, or `cancelRequest` does.
    document.waiting.push_back({id, std::move(answer)});
    return std::nullopt;
  }
  if (!document.analysed->failure.empty())
    throw RequestError(ErrorCode::RequestFailed, std::string(texts::AnalysisFailed) + document.analysed->failure);
  return answer(document);
}

void Server::changed(Document& document) {
  document.generation = ++generations_;
  // The text is not posted here but at the next `settle`, so ten edits received before it cost one
  // analysis, of the last text.
  document.posted = false;
  refuseWaiting(document, ErrorCode::ContentModified, texts::Overtaken);
}

void Server::settle() {
  for (auto& [uri, document] : documents_)
    if (!document.posted) post(document);
  // When no analysis is outstanding, no result will arrive to trigger the shutdown's reply, so it
  // is tried here as well.
  finishShutdown();
}

void Server::post(Document& document) {
  // Marks this text as handed over, so that `settle` passes the document by until `changed` clears
  // the mark.
  document.posted = true;
  links_.analyse(AnalysisJob{document.uri, document.generation, document.text.checkedText()});
}

void Server::analysed(std::shared_ptr<const Analysed> result) {
  const auto found = documents_.find(result->uri);
  // If generation 4 was posted and an edit made it 5, the result for 4 is dropped here and the one
  // for 5 is awaited. Closing and reopening a document also gives it a new number, so a result for
  // the earlier text cannot match.
  if (found == documents_.end() || found->second.generation != result->generation) return;
  Document& document = found->second;
  // The analysis it replaces is let go once the new one is out: a large
  // one takes a while to free.
  const std::shared_ptr<const Analysed> replaced = std::exchange(document.analysed, std::move(result));
  if (document.analysed->failure.empty()) {
    // The document already holds the new analysis here, and the diagnostics go out before the
    // replies that were waiting for it.
    publish(document);
    answerWaiting(document);
  } else {
    const std::string why = std::string(texts::AnalysisFailed) + document.analysed->failure;
    log(ErrorMessage, why);
    // The failure stays in the document, so `whenAnalysed` refuses later requests for this text
    // with the same message.
    refuseWaiting(document, ErrorCode::RequestFailed, why);
  }
  finishShutdown();
}

void Server::publish(const Document& document) {
  // The message comes as finished text, so it goes to the link directly and not through the member
  // `send`, which takes Json.
  links_.send(diagnosticsMessage(document, *document.analysed, client_.encoding));
}

void Server::answerWaiting(Document& document) {
  // The list is emptied before the first answer, so a request is taken from it once.
  for (WaitingRequest& w : std::exchange(document.waiting, {})) {
    try {
      send(resultReply(w.id, w.answer(document)));
    } catch (const std::exception& e) {
      // These answers run outside `request` and its catches. Catching inside the loop turns a
      // failure into an error for that request alone, and the rest still get their replies.
      send(errorReply(w.id, ErrorCode::InternalError, e.what()));
    }
  }
}

void Server::refuseWaiting(Document& document, ErrorCode code, std::string_view why) {
  for (const WaitingRequest& w : std::exchange(document.waiting, {})) send(errorReply(w.id, code, why));
}

void Server::finishShutdown() {
  if (!shutdownId_) return;
  // One open document without a current analysis is enough to hold the reply back; with no
  // documents open it goes out at once.
  for (const auto& [uri, document] : documents_)
    if (!document.analysisCurrent()) return;
  // Taking the id out keeps a later call from replying again and lets `exitCode` report the
  // status.
  send(resultReply(*std::exchange(shutdownId_, std::nullopt), nullptr));
}

void Server::inputEnded() {
  // A status set by an exit notification stands. Input that ends without one is judged by the same
  // rule: 0 after a shutdown request, else 1.
  if (!exitCode_) exitCode_ = state_ == State::ShuttingDown ? 0 : 1;
}

void Server::log(int type, std::string_view message) {
  send(notification("window/logMessage", Json{{"type", type}, {"message", std::string(message)}}));
}

}  // namespace gramvik::lsp
