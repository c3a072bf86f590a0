/*
 * Hands out a text in memory as views of whole lines; with EndsText the constructor first drops
 * everything from a Ctrl-Z at a line start, so next() never looks for one.
 */
#include "reading/text_chunks.h"

#include <algorithm>

namespace gramvik {
namespace {

std::string_view beforeCtrlZAtLineStart(std::string_view text) {
  for (std::size_t at = 0; (at = text.find(gramvik::CtrlZ, at)) != std::string_view::npos; ++at)
    if (at == 0 || text[at - 1] == '\n') return text.substr(0, at);
  return text;
}

}  // namespace

TextChunks::TextChunks(std::string_view text, std::size_t chunkBytes, CtrlZ ctrlZ)
    : rest_(ctrlZ == CtrlZ::EndsText ? beforeCtrlZAtLineStart(text) : text),
      chunkBytes_(std::max<std::size_t>(chunkBytes, 1)) {}

ChunkSource::Status TextChunks::next(PageBuffer&, std::string_view& chunk) {
  if (rest_.empty()) return Status::End;
  std::size_t cut = rest_.size();
  if (chunkBytes_ < rest_.size()) {
    // Starting at the last wanted byte keeps a line end that just fits: for 4 bytes, "abc\nde" is
    // cut after 4.
    const std::size_t lf = rest_.find('\n', chunkBytes_ - 1);
    if (lf != std::string_view::npos) cut = lf + 1;
  }
  chunk = rest_.substr(0, cut);
  rest_.remove_prefix(cut);
  return Status::Chunk;
}

}  // namespace gramvik
