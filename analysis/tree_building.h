// The tree of a whole grammar from its text: the lines are read as the
// check reads them, in chunks of whole lines checked apart on the threads of
// a pool, and the chunks' trees are joined in order, so that ids and
// spellings follow the order of the text whatever the chunks.
#pragma once

#include <cstddef>
#include <string_view>

#include "analysis/grammar_tree.h"
#include "analysis/tree_piece.h"
#include "checker/check_engine.h"

namespace gramvik::analysis {

// Reading a line into a tree costs more than checking it, so the chunks are
// smaller than the check's, and the threads share the work more evenly.
inline constexpr std::size_t TreeChunkBytes = std::size_t{1} << 16;

// `text` must have passed the check's gate: its lines are all clean.
GrammarTree buildGrammarTree(std::string_view text, Encoding encoding, LineEnds lineEnds, ThreadPool& pool,
                             std::size_t chunkBytes = TreeChunkBytes);

// The tree of the pieces of a grammar read in order, each piece's lines
// after those of the pieces before it; the pieces are emptied on the way.
GrammarTree joinTreePieces(std::vector<TreePiece>& pieces, Encoding encoding, ThreadPool& pool);

}  // namespace gramvik::analysis
