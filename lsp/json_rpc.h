// JSON-RPC 2.0 as the protocol speaks it: what an incoming message is, and
// the replies, errors and notifications the server sends, framed for the
// wire.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace gramvik::lsp {

using Json = nlohmann::json;

enum class ErrorCode : int {
  ParseError = -32700,
  InvalidRequest = -32600,
  MethodNotFound = -32601,
  InvalidParams = -32602,
  InternalError = -32603,
  ServerNotInitialized = -32002,
  RequestCancelled = -32800,
  ContentModified = -32801,
  RequestFailed = -32803,
};

// Ends the handling of a request whose reply is this error: parameters
// the server cannot take, or a document it does not have.
struct RequestError : std::runtime_error {
  RequestError(ErrorCode why, const std::string& message) : std::runtime_error(message), code(why) {}
  ErrorCode code;
};

struct Incoming {
  enum class Kind { Request, Notification, Response, Invalid };
  Kind kind = Kind::Invalid;
  Json id;  // of a request or a response; null when it had none that could be read
  std::string method;
  Json params;        // an object, an array, or null when it had none
  std::string fault;  // why an invalid message is one
};

Incoming incomingOf(Json message);

Json resultReply(const Json& id, Json result);
Json errorReply(const Json& id, ErrorCode code, std::string_view message);
Json notification(std::string_view method, Json params);

// The text of a message; text that is not UTF-8 is mended rather than
// refused.
std::string bodyOf(const Json& message);
// "Content-Length: N\r\n\r\n", the header of a message's text.
std::string headerOf(std::string_view body);

}  // namespace gramvik::lsp
