// The tree of a whole grammar from its text: the lines are read as the
// check reads them, in chunks of whole lines checked apart on the threads of
// a pool, and the chunks' trees are joined in order, so that ids and
// spellings follow the order of the text whatever the chunks.
#pragma once

#include <cstddef>
#include <string_view>

#include "analysis/grammar_tree.h"
#include "checker/check_engine.h"

namespace gramvik::analysis {

// `text` must have passed the check's gate: its lines are all clean.
GrammarTree buildGrammarTree(std::string_view text, Encoding encoding, LineEnds lineEnds, ThreadPool& pool,
                             std::size_t chunkBytes = DefaultChunkBytes);

}  // namespace gramvik::analysis
