// Where the check takes its text from: chunks of whole lines, one after the
// other. A chunk starts where a line starts and ends after a line feed, or
// where the text ends.
#pragma once

#include <string_view>

#include "reading/page_buffer.h"

namespace gramvik {

class ChunkSource {
 public:
  enum class Status { Chunk, End, Failed };

  virtual ~ChunkSource() = default;

  // The next chunk, in `buffer` or in memory the source keeps alive until
  // it is destroyed. After Failed, error() says why.
  virtual Status next(PageBuffer& buffer, std::string_view& chunk) = 0;
  virtual int error() const noexcept { return 0; }
};

inline constexpr char CtrlZ = '\x1A';

}  // namespace gramvik
