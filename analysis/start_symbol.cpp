#include "analysis/start_symbol.h"

#include <atomic>
#include <string>
#include <vector>

#include "analysis/parallel_for.h"
#include "checker/chunk_lines.h"
#include "checker/line_result.h"
#include "reading/text_chunks.h"
#include "text/case_fold.h"
#include "text/windows1251.h"

namespace gramvik::analysis {
namespace {

constexpr std::size_t ChunkBytes = std::size_t{1} << 16;

// The scanner reads a left part up to its first "=" and no further, so the
// left part followed by an empty right part defines the name that the
// line does, and passes the balance counts whenever the left part is
// sound; the rest of the line, whatever its faults, is not scanned.
bool definesName(std::string_view line, Encoding encoding, std::string_view foldedName, std::string& scratch) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  if (encoding == Encoding::Windows1251)
    windows1251ToUtf8(line.substr(0, equals), scratch);
  else
    scratch.assign(line.substr(0, equals));
  scratch += "= .";
  const LineResult result = checkRuleLine(scratch, 0, Positions::Dropped);
  if (!result.defined) return false;
  std::string folded;
  appendFolded(result.defined->text, folded);
  return folded == foldedName;
}

}  // namespace

bool someLineDefines(std::string_view text, Encoding encoding, LineEnds lineEnds, std::string_view name,
                     ThreadPool& pool) {
  std::string foldedName;
  appendFolded(name, foldedName);
  TextChunks source(text, ChunkBytes,
                    lineEnds == LineEnds::TextFile ? TextChunks::CtrlZ::EndsText : TextChunks::CtrlZ::IsACharacter);
  std::vector<std::string_view> chunks;
  PageBuffer unused;
  for (std::string_view chunk; source.next(unused, chunk) == ChunkSource::Status::Chunk;) chunks.push_back(chunk);

  std::atomic<bool> found{false};
  parallelFor(pool, chunks.size(), [&](std::size_t c) {
    std::string scratch;
    forEachChunkLine(chunks[c], encoding, lineEnds, [&](std::string_view line, bool) {
      if (found.load(std::memory_order_relaxed)) return;
      if (definesName(line, encoding, foldedName, scratch)) found.store(true, std::memory_order_relaxed);
    });
  });
  return found.load();
}

}  // namespace gramvik::analysis
