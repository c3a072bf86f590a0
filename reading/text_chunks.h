// A text already in memory, handed out in chunks of whole lines of about a
// given size, without a copy.
#pragma once

#include <cstddef>
#include <string_view>

#include "reading/chunk_source.h"

namespace gramvik {

class TextChunks final : public ChunkSource {
 public:
  // Whether a Ctrl-Z at the start of a line ends the text, as in a file.
  enum class CtrlZ { EndsText, IsACharacter };

  TextChunks(std::string_view text, std::size_t chunkBytes, CtrlZ ctrlZ = CtrlZ::IsACharacter);

  Status next(PageBuffer& buffer, std::string_view& chunk) override;

 private:
  std::string_view rest_;
  std::size_t chunkBytes_;
};

}  // namespace gramvik
