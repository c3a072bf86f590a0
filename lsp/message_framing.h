// Cuts the byte stream of the protocol into messages: a block of header
// lines, each "Name: value" ended by CR LF, then an empty line, then as many
// bytes of body as "Content-Length" says. Bytes come in pieces of any size.
// A fault in the stream is told once, and reading resumes at the next
// "Content-Length" header, so that no input stops it; what is held at once
// is bounded by the longest header block and the longest body allowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace gramvik::lsp {

enum class FramingFault : std::uint8_t {
  NoContentLength,   // a header block without "Content-Length"
  BadContentLength,  // a length that is no decimal number, or two that differ
  MalformedHeader,   // a header line that is not "Name: value"
  HeaderTooLong,     // no end of the header block within MaxHeaderBytes
  BodyTooLong,       // a body longer than the framing takes; its bytes are passed over
};

inline constexpr std::size_t MaxHeaderBytes = 64 * 1024;
inline constexpr std::size_t DefaultMaxBodyBytes = std::size_t{256} << 20;

// A message's body, or a fault of the stream.
using Framed = std::variant<std::string, FramingFault>;

class MessageFraming {
 public:
  explicit MessageFraming(std::size_t maxBodyBytes = DefaultMaxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}

  void feed(std::string_view bytes);
  // The next message or fault of the bytes fed so far; none until more come.
  std::optional<Framed> next();
  // Whether the bytes fed end inside a message.
  bool insideMessage() const noexcept;

 private:
  enum class State : std::uint8_t { Header, Body, Skip, Resync };

  std::optional<Framed> readHeader();
  std::optional<Framed> readBody();
  void skipBody();
  void resync();
  // Ends the header block being read with a fault; the next header is
  // looked for from `resumeAt`.
  Framed fail(FramingFault fault, std::size_t resumeAt);
  void dropRead();

  std::size_t maxBodyBytes_;
  State state_ = State::Header;
  std::string buffer_;
  std::size_t blockStart_ = 0;  // where the header block being read begins
  std::size_t lineStart_ = 0;   // the first header line not yet read
  std::size_t searchFrom_ = 0;  // where a resync goes on looking
  std::optional<std::size_t> contentLength_;
  std::size_t remaining_ = 0;  // of the body being passed over
};

}  // namespace gramvik::lsp
