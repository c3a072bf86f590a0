// Arbitrary bytes as the language server's input: cut into messages by the
// framing, read as JSON, and handled by the server, with the analysing
// thread played in turn after each message. Aborts when one of these
// fails to hold:
//  - the framing gives the same messages and faults however the bytes are
//    split;
//  - every message the server sends is JSON-RPC 2.0;
//  - every request, every message that is no JSON-RPC and every fault of
//    the framing draws exactly one reply, once the analyses asked for are
//    done.
// Sanitizers add their own: no crash, no leak, nothing undefined.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/message_reader.h"
#include "lsp/server.h"

namespace {

using namespace gramvik;
using namespace gramvik::lsp;

void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property does not hold: %s\n", property);
  std::abort();
}

std::vector<Framed> framedFrom(std::string_view bytes, std::size_t pieceSize) {
  MessageFraming framing(4096);
  std::vector<Framed> items;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    framing.feed(bytes.substr(at, pieceSize));
    while (std::optional<Framed> item = framing.next()) items.push_back(std::move(*item));
  }
  return items;
}

class Session {
 public:
  void take(Framed framed) {
    Event event = eventOf(std::move(framed));
    if (Json* message = std::get_if<Json>(&event)) {
      const Incoming in = incomingOf(*message);
      replies_ += in.kind == Incoming::Kind::Request || in.kind == Incoming::Kind::Invalid;
      server_.receive(std::move(*message));
    } else {
      ++replies_;
      server_.unread(std::get<UnreadMessage>(event).why);
    }
    settle();
  }

  bool ended() const { return server_.exitCode().has_value(); }

  void requireEveryReply() const {
    require(replied_ == replies_, "every message that asks for a reply draws exactly one");
  }

 private:
  void send(std::string_view text) {
    const Json message = Json::parse(text, nullptr, false);
    require(message.is_object() && message.value("jsonrpc", "") == "2.0", "the server speaks JSON-RPC 2.0");
    if (!message.contains("method")) ++replied_;
  }

  // The analysing thread's turn: every job asked for is done, and its
  // result handed back.
  void settle() {
    server_.settle();
    while (!jobs_.empty()) {
      std::vector<AnalysisJob> jobs = std::exchange(jobs_, {});
      for (const AnalysisJob& job : jobs)
        server_.analysed(std::make_shared<const Analysed>(analyseDocument(job, pool_)));
      server_.settle();
    }
  }

  ThreadPool pool_{1};
  std::vector<AnalysisJob> jobs_;
  std::size_t replies_ = 0, replied_ = 0;
  Server server_{{[this](std::string_view text) { send(text); },
                  [this](AnalysisJob job) { jobs_.push_back(std::move(job)); }, [](std::string_view) {}},
                 pool_};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<Framed> whole = framedFrom(bytes, bytes.size() + 1);
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{64}})
    require(framedFrom(bytes, piece) == whole, "the same messages however the bytes are split");

  Session session;
  for (const Framed& framed : whole) {
    if (session.ended()) break;
    session.take(framed);
  }
  session.requireEveryReply();
  return 0;
}
