// The check of one chunk of whole lines, apart from every other chunk: its
// faults, and the first occurrences of names and terminals within it, which
// the merge then joins in the order of the chunks.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "checker/fault.h"
#include "checker/first_occurrences.h"
#include "checker/hash_groups.h"
#include "checker/symbol_segment.h"
#include "text/encoding.h"
#include "text/position.h"

namespace gramvik {

// How lines end: in a text file at a line feed, with every carriage return
// dropped; or as given, at a line feed and nothing else.
enum class LineEnds { TextFile, AsGiven };

struct ChunkTables {
  explicit ChunkTables(Encoding encoding);

  SymbolSegment LeftNames;  // every defined name, repeats included
  std::vector<std::uint32_t> leftHashes;
  // The used names, and where each was first used. Once the chunk is
  // scanned only those it does not define itself are kept: no other can
  // be undefined, and no other is shown.
  FirstOccurrences RightNames;
  std::vector<Position> rightPlaces;  // where each was first used, the line counted within the chunk
  FirstOccurrences Terminals;

  // For the merge.
  HashGroups leftGroups, rightGroups, terminalGroups;
  std::vector<std::uint8_t> rightKept, rightDefined, terminalKept;
};

struct ChunkResult {
  explicit ChunkResult(Encoding encoding) : tables(encoding) {}

  std::size_t lineCount = 0;
  std::vector<Fault> faults;  // lines counted from the chunk's first, which is 1
  // Filled only while no fault has been seen: with a fault anywhere the
  // tables are not shown.
  ChunkTables tables;
};

// Ends the scan of a chunk: drops the indexes of its first occurrences and
// the used names that the chunk itself defines.
void finishChunkTables(ChunkTables& tables, Encoding encoding);

// `faultSeen` is shared by all chunks of a check: raised at a chunk's first
// fault, it stops the table work of every chunk.
ChunkResult checkChunk(std::string_view chunk, Encoding encoding, LineEnds lineEnds, std::atomic<bool>& faultSeen);

}  // namespace gramvik
