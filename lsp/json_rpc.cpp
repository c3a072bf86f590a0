/*
 * Sorts a parsed JSON value into request, notification, response or invalid message, and builds
 * the objects and the header that go back out. The sorting checks one field after another and
 * stops at the first fault, keeping the id when it is usable so that an error can still be tied to
 * its request. Outgoing messages are built as JSON values, then turned into text, and the header
 * is made from that finished text.
 */
#include "lsp/json_rpc.h"

#include <utility>

#include "text/decimal.h"

namespace gramvik::lsp {
namespace {

bool isId(const Json& id) { return id.is_number_integer() || id.is_string(); }

Incoming invalid(Json id, std::string fault) {
  Incoming in;
  // An id of another type, such as 1.5 or an object, becomes null here, so callers may pass on
  // whatever they found.
  in.id = isId(id) ? std::move(id) : Json();
  in.fault = std::move(fault);
  return in;
}

}  // namespace

Incoming incomingOf(Json message) {
  if (!message.is_object()) return invalid({}, "a message is a JSON object");
  // The test comes before `operator[]` because that would insert a missing key, and the later test
  // for "id" would then take every notification for a request. Moving the value out leaves the key
  // in place, so that later test still holds.
  Json id = message.contains("id") ? std::move(message["id"]) : Json();
  const auto version = message.find("jsonrpc");
  if (version == message.end() || *version != "2.0") return invalid(std::move(id), "\"jsonrpc\" must be \"2.0\"");
  const auto method = message.find("method");
  if (method == message.end()) {
    if (isId(id) && (message.contains("result") || message.contains("error")))
      return {Incoming::Kind::Response, std::move(id), {}, {}, {}};
    return invalid(std::move(id), "a message has a method, or is a response");
  }
  if (!method->is_string()) return invalid(std::move(id), "\"method\" must be a string");
  Json params = message.contains("params") ? std::move(message["params"]) : Json();
  if (!params.is_null() && !params.is_object() && !params.is_array())
    return invalid(std::move(id), "\"params\" must be an object or an array");
  // What counts is whether the key is there: a message with "id": null is not a notification and
  // falls through to the fault below.
  if (!message.contains("id"))
    return {Incoming::Kind::Notification, {}, method->get<std::string>(), std::move(params), {}};
  if (!isId(id)) return invalid({}, "\"id\" must be an integer or a string");
  return {Incoming::Kind::Request, std::move(id), method->get<std::string>(), std::move(params), {}};
}

Json resultReply(const Json& id, Json result) {
  return Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json errorReply(const Json& id, ErrorCode code, std::string_view message) {
  return Json{{"jsonrpc", "2.0"},
              {"id", id},
              {"error", Json{{"code", static_cast<int>(code)}, {"message", std::string(message)}}}};
}

Json notification(std::string_view method, Json params) {
  return Json{{"jsonrpc", "2.0"}, {"method", std::string(method)}, {"params", std::move(params)}};
}

// Without the replacing handler, `dump` throws on a string that is not UTF-8.
std::string bodyOf(const Json& message) { return message.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string headerOf(std::string_view body) {
  // The length counts bytes, not characters, so `body` must be the final encoded text.
  std::string header = "Content-Length: ";
  appendDecimal(body.size(), header);
  header += "\r\n\r\n";
  return header;
}

}  // namespace gramvik::lsp
