// The lines of a chunk as the check reads them: split at line feeds, the
// carriage returns of a text file dropped, malformed UTF-8 mended. The
// check and the tree of the analysis read their chunks through this, so
// that both see the same lines.
#pragma once

#include <string>
#include <string_view>

#include "checker/chunk_check.h"
#include "text/encoding.h"
#include "text/utf8.h"

namespace gramvik {

// A line without its carriage returns: the one of a CR LF line end comes
// off at once, and only a line with others in it is copied, to `scratch`.
std::string_view withoutCarriageReturns(std::string_view line, std::string& scratch);

// Calls onLine(line, inChunk) for each line of `chunk`; `inChunk` is false
// for a line that had to be copied, which lasts only until the next call.
template <class OnLine>
void forEachChunkLine(std::string_view chunk, Encoding encoding, LineEnds lineEnds, OnLine&& onLine) {
  // Well-formed UTF-8 stays so when carriage returns are dropped, so a
  // chunk found well-formed needs no line looked at again.
  const bool wellFormed = encoding == Encoding::Windows1251 || isWellFormedUtf8(chunk);
  std::string withoutCr, repaired;
  while (!chunk.empty()) {
    const std::size_t lf = chunk.find('\n');
    std::string_view line = chunk.substr(0, lf);
    chunk.remove_prefix(lf == std::string_view::npos ? chunk.size() : lf + 1);
    if (lineEnds == LineEnds::TextFile) line = withoutCarriageReturns(line, withoutCr);
    if (!wellFormed && !isWellFormedUtf8(line)) {
      repairUtf8(line, repaired);
      line = repaired;
    }
    onLine(line, line.data() != withoutCr.data() && line.data() != repaired.data());
  }
}

}  // namespace gramvik
