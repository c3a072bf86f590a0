// Reads an open file in chunks of whole lines, each read into page-aligned
// memory. The text ends at the end of the data or at a Ctrl-Z where a line
// would begin; nothing after that Ctrl-Z is read. A line longer than a chunk
// makes its chunk as long as it needs.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "reading/chunk_source.h"

namespace gramvik {

// With the contract of read(2); tests hand in one that fails on purpose.
using ReadCall = ssize_t (*)(int, void*, std::size_t);

class ChunkReader final : public ChunkSource {
 public:
  ChunkReader(int fd, std::size_t chunkBytes, ReadCall readSome = ::read);

  Status next(PageBuffer& buffer, std::string_view& chunk) override;
  int error() const noexcept override { return error_; }

 private:
  bool readInto(PageBuffer& buffer, std::size_t& end, std::size_t limit);
  std::size_t endOfText(const char* bytes, std::size_t from, std::size_t to) const noexcept;

  int fd_;
  std::size_t readBytes_;
  ReadCall read_;
  std::string carry_;        // the start of a line the last chunk left out
  bool atLineStart_ = true;  // the last byte read was a line feed, or none was read
  bool ended_ = false;
  int error_ = 0;
};

}  // namespace gramvik
