/*
 * Reads a file descriptor until it ends, feeds the bytes to the framing and queues an event for
 * each message or fault that comes out. Parsing happens here, on the calling thread, so the
 * queue's consumer receives finished JSON values.
 */
#include "lsp/message_reader.h"

#include <unistd.h>

#include <cerrno>

#include "lsp/texts.h"

namespace gramvik::lsp {

std::string_view faultText(FramingFault fault) noexcept {
  switch (fault) {
    case FramingFault::NoContentLength: return texts::NoContentLength;
    case FramingFault::BadContentLength: return texts::BadContentLength;
    case FramingFault::MalformedHeader: return texts::MalformedHeader;
    case FramingFault::HeaderTooLong: return texts::HeaderTooLong;
    case FramingFault::BodyTooLong: return texts::BodyTooLong;
  }
  return {};
}

Event eventOf(Framed framed) {
  if (const FramingFault* fault = std::get_if<FramingFault>(&framed))
    return UnreadMessage{std::string(faultText(*fault))};
  // With exceptions off, a syntax error comes back as a discarded value, which is tested next.
  Json message = Json::parse(std::get<std::string>(framed), nullptr, false);
  if (message.is_discarded()) return UnreadMessage{std::string(texts::BadJson)};
  return message;
}

void readMessages(int fd, EventQueue& queue) {
  MessageFraming framing;
  char bytes[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    // A read error other than an interruption ends the input just as its regular end does.
    if (n <= 0) break;
    framing.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
    while (std::optional<Framed> framed = framing.next()) queue.pushRead(eventOf(std::move(*framed)));
  }
  if (framing.insideMessage()) queue.pushRead(UnreadMessage{std::string(texts::InputEndedInside)});
  // Comes last, after any fault for a message cut short, so that the consumer has seen everything
  // before the end.
  queue.pushRead(InputEnded{});
}

}  // namespace gramvik::lsp
