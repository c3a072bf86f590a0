// The names and tokens of the pieces of a grammar joined into those of the
// whole, as one reading of all lines in order would have met them: a name
// or a token takes its id, its first occurrence and its spelling from the
// first piece that has it, and a rule comes where the first piece that
// defines its name defines it. Equal texts hash alike, so the work is split
// by hash group, each group of every piece apart from the others.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/grammar_tree.h"
#include "analysis/tree_piece.h"
#include "checker/thread_pool.h"
#include "text/encoding.h"

namespace gramvik::analysis {

// The ids in the whole of each piece's names and tokens.
struct PieceIds {
  std::vector<NameId> names;
  std::vector<TokenId> tokens;
};

// Fills the names and tokens of `tree`, and its rules, each with its name
// and position but no definitions yet. `firstLines[p]` is the number of
// lines before piece p.
std::vector<PieceIds> joinPieceSymbols(const std::vector<TreePiece>& pieces, const std::vector<std::size_t>& firstLines,
                                       Encoding encoding, ThreadPool& pool, GrammarTree& tree);

}  // namespace gramvik::analysis
