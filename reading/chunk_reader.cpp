#include "reading/chunk_reader.h"

#include <cerrno>
#include <cstring>

namespace gramvik {

ChunkReader::ChunkReader(int fd, std::size_t chunkBytes, ReadCall readSome)
    : fd_(fd), readBytes_(PageBuffer::roundUp(chunkBytes == 0 ? 1 : chunkBytes)), read_(readSome) {}

// The carry goes just before a page boundary, so that every read lands on
// one; reads go on until the chunk is full, the text ends, or the chunk
// holds a line feed when full. A chunk with no line feed when full grows.
ChunkSource::Status ChunkReader::next(PageBuffer& buffer, std::string_view& chunk) {
  if (ended_ && carry_.empty()) return Status::End;
  const std::size_t readAt = PageBuffer::roundUp(carry_.size());
  buffer.reserve(readAt + readBytes_);
  const std::size_t start = readAt - carry_.size();
  std::memcpy(buffer.data() + start, carry_.data(), carry_.size());
  carry_.clear();

  std::size_t end = readAt;
  if (!readInto(buffer, end, readAt + readBytes_)) return Status::Failed;
  std::size_t cut = end;
  if (!ended_) {
    const void* lastLf = memrchr(buffer.data() + start, '\n', end - start);
    cut = static_cast<std::size_t>(static_cast<const char*>(lastLf) - buffer.data()) + 1;
    carry_.assign(buffer.data() + cut, end - cut);
  }
  if (cut == start) return Status::End;
  chunk = std::string_view(buffer.data() + start, cut - start);
  return Status::Chunk;
}

// Reads at `end` until `limit` is reached with a line feed read, or the
// text ends; false when a read fails.
bool ChunkReader::readInto(PageBuffer& buffer, std::size_t& end, std::size_t limit) {
  bool lineFeedRead = false;  // the carry holds none
  while (!ended_) {
    if (end == limit) {
      if (lineFeedRead) return true;
      limit *= 2;
      buffer.reserve(limit, end);
    }
    const ssize_t got = read_(fd_, buffer.data() + end, limit - end);
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    if (got == 0) {
      ended_ = true;
      break;
    }
    const std::size_t to = end + static_cast<std::size_t>(got);
    const std::size_t textEnd = endOfText(buffer.data(), end, to);
    if (textEnd < to) ended_ = true;
    if (textEnd > end) {
      atLineStart_ = buffer.data()[textEnd - 1] == '\n';
      lineFeedRead = lineFeedRead || std::memchr(buffer.data() + end, '\n', textEnd - end) != nullptr;
    }
    end = textEnd;
  }
  return true;
}

// Where a Ctrl-Z at the start of a line ends the text among the bytes just
// read, or `to`.
std::size_t ChunkReader::endOfText(const char* bytes, std::size_t from, std::size_t to) const noexcept {
  for (std::size_t at = from; at < to;) {
    const void* found = std::memchr(bytes + at, CtrlZ, to - at);
    if (found == nullptr) break;
    const auto z = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
    if (z == from ? atLineStart_ : bytes[z - 1] == '\n') return z;
    at = z + 1;
  }
  return to;
}

}  // namespace gramvik
