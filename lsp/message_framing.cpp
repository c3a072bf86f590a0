/*
 * Works as a state machine over one buffer: fed bytes are appended, and each call for the next
 * message advances the state until it yields a body or a fault, or needs more bytes. A header
 * block leads to a body that is returned or, when too long, to one that is skipped, and then back
 * to the next header. A fault in the header block leads to a search for the next length header
 * instead. The marks into the buffer are offsets that shift when read bytes are dropped, so they
 * must be set before a drop and no older offset used after it.
 */
#include "lsp/message_framing.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace gramvik::lsp {
namespace {

constexpr std::string_view LengthField = "content-length";
constexpr std::string_view LengthHeader = "content-length:";

char lowered(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowered(x) == lowered(y); });
}

// A header's name is a token, as in HTTP: visible ASCII but separators.
bool isTokenCharacter(char c) noexcept {
  if (c <= ' ' || c >= 0x7F) return false;
  return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

std::string_view trimmed(std::string_view s) noexcept {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<std::size_t> lengthOf(std::string_view value) noexcept {
  // Twelve digits are far more than any body the framing takes.
  if (value.empty() || value.size() > 12) return std::nullopt;
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  // `from_chars` stops at the first character that is no digit, so the end is compared too: "12x"
  // is refused rather than read as 12.
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return length;
}

}  // namespace

void MessageFraming::feed(std::string_view bytes) {
  // A body passed over goes by without being held.
  if (state_ == State::Skip && lineStart_ == buffer_.size()) {
    const std::size_t taken = std::min(remaining_, bytes.size());
    remaining_ -= taken;
    bytes.remove_prefix(taken);
    if (remaining_ == 0) state_ = State::Header;
  }
  buffer_.append(bytes);
}

std::optional<Framed> MessageFraming::next() {
  for (;;) {
    const State before = state_;
    std::optional<Framed> framed;
    switch (state_) {
      case State::Header: framed = readHeader(); break;
      case State::Body: framed = readBody(); break;
      case State::Skip: skipBody(); break;
      case State::Resync: resync(); break;
    }
    // A step that changed the state without a result, such as a header block that ended, is
    // followed at once by the next state's step. An unchanged state means the bytes held are used
    // up.
    if (framed || state_ == before) return framed;
  }
}

bool MessageFraming::insideMessage() const noexcept {
  if (state_ == State::Body || state_ == State::Skip) return true;
  return std::any_of(buffer_.begin() + static_cast<std::ptrdiff_t>(std::min(blockStart_, buffer_.size())),
                     buffer_.end(), [](char c) { return c != '\r' && c != '\n' && c != ' ' && c != '\t'; });
}

std::optional<Framed> MessageFraming::readHeader() {
  for (;;) {
    const std::size_t lineEnd = buffer_.find('\n', lineStart_);
    if (lineEnd == std::string::npos) {
      // Resuming one byte past the block's start guarantees progress: a block that begins with
      // "Content-Length:" would otherwise be found again and fail again without end. This test
      // catches a line that has not ended yet, the one below a line that has.
      if (buffer_.size() - blockStart_ > MaxHeaderBytes) return fail(FramingFault::HeaderTooLong, blockStart_ + 1);
      return std::nullopt;
    }
    std::string_view line(buffer_.data() + lineStart_, lineEnd - lineStart_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const bool firstLine = lineStart_ == blockStart_;
    const std::size_t thisLine = lineStart_;
    lineStart_ = lineEnd + 1;
    if (lineStart_ - blockStart_ > MaxHeaderBytes) return fail(FramingFault::HeaderTooLong, blockStart_ + 1);
    if (line.empty()) {
      // A blank line between two messages is passed over.
      if (firstLine) {
        blockStart_ = lineStart_;
        continue;
      }
      // The body that follows has no known end: it is looked past.
      if (!contentLength_) return fail(FramingFault::NoContentLength, lineStart_);
      // The exchange also clears the length, so that the next message cannot inherit it.
      remaining_ = *std::exchange(contentLength_, std::nullopt);
      blockStart_ = lineStart_;
      dropRead();
      if (remaining_ > maxBodyBytes_) {
        state_ = State::Skip;
        return FramingFault::BodyTooLong;
      }
      state_ = State::Body;
      return std::nullopt;
    }
    const std::size_t colon = line.find(':');
    const std::string_view name = line.substr(0, colon);
    // A message without a header runs into the next one's header: that
    // header may stand within this line.
    if (colon == std::string_view::npos || name.empty() || !std::all_of(name.begin(), name.end(), isTokenCharacter))
      return fail(FramingFault::MalformedHeader, thisLine + 1);
    if (!equalIgnoringAsciiCase(name, LengthField)) continue;
    const std::optional<std::size_t> length = lengthOf(trimmed(line.substr(colon + 1)));
    // A repeated header with the same length is accepted; 5 and then 6 is a fault.
    if (!length || (contentLength_ && *contentLength_ != *length))
      return fail(FramingFault::BadContentLength, lineStart_);
    contentLength_ = length;
  }
}

std::optional<Framed> MessageFraming::readBody() {
  if (buffer_.size() - lineStart_ < remaining_) return std::nullopt;
  std::string body = buffer_.substr(lineStart_, remaining_);
  // Both marks move together, because the next header block begins right after the body.
  blockStart_ = lineStart_ += remaining_;
  state_ = State::Header;
  dropRead();
  return body;
}

void MessageFraming::skipBody() {
  // Takes only what the buffer holds; `feed` counts off the rest as it arrives, without storing
  // it.
  const std::size_t taken = std::min(remaining_, buffer_.size() - lineStart_);
  remaining_ -= taken;
  blockStart_ = lineStart_ += taken;
  if (remaining_ == 0) state_ = State::Header;
  dropRead();
}

void MessageFraming::resync() {
  // One past the last place where the whole 15-byte header text still fits: with 20 bytes held it
  // is 6, so places 0 to 5 are tried and the last 14 bytes wait for more.
  const std::size_t last = buffer_.size() >= LengthHeader.size() ? buffer_.size() - LengthHeader.size() + 1 : 0;
  for (std::size_t at = searchFrom_; at < last; ++at) {
    if (lowered(buffer_[at]) != LengthHeader.front()) continue;
    if (!equalIgnoringAsciiCase(std::string_view(buffer_).substr(at, LengthHeader.size()), LengthHeader)) continue;
    blockStart_ = lineStart_ = at;
    state_ = State::Header;
    dropRead();
    return;
  }
  // What could still begin a header is kept for the bytes to come.
  searchFrom_ = std::max(searchFrom_, last);
  blockStart_ = lineStart_ = searchFrom_;
  dropRead();
}

Framed MessageFraming::fail(FramingFault fault, std::size_t resumeAt) {
  state_ = State::Resync;
  // A length read before the fault belongs to the broken block and must not count for the next
  // one.
  contentLength_.reset();
  searchFrom_ = resumeAt;
  return fault;
}

// Drops the bytes read, once they are half of what is held, so that every
// byte is moved a bounded number of times.
void MessageFraming::dropRead() {
  // `searchFrom_` counts only during a resync; in other states it may be an old, smaller offset
  // that would hold the drop back, and it is clamped to 0 below.
  const std::size_t read = std::min({blockStart_, lineStart_, state_ == State::Resync ? searchFrom_ : blockStart_});
  // With 100 bytes held, 49 read bytes stay, while 50 are erased and the marks go down by 50.
  if (read == 0 || read < buffer_.size() / 2) return;
  buffer_.erase(0, read);
  blockStart_ -= read;
  lineStart_ -= read;
  searchFrom_ = searchFrom_ >= read ? searchFrom_ - read : 0;
}

}  // namespace gramvik::lsp
