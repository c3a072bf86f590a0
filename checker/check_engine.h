// The check of a whole grammar: chunks of whole lines are checked apart on
// the threads of a pool while the next ones are read, and then joined in
// their order into exactly what one run over all lines gives.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "checker/check_result.h"
#include "checker/chunk_check.h"
#include "checker/thread_pool.h"
#include "reading/chunk_source.h"
#include "text/encoding.h"

namespace gramvik {

inline constexpr std::size_t DefaultChunkBytes = std::size_t{1} << 20;

// Checks the text that `source` hands out. At most as many chunks as the
// pool has threads, and two more, are held at once. Throws std::system_error
// with the source's error when it fails; nothing is checked then.
CheckResult checkGrammar(ChunkSource& source, Encoding encoding, LineEnds lineEnds, ThreadPool& pool);

// Joins the results of the chunks of a grammar, in their order.
CheckResult joinChunks(std::vector<ChunkResult>& chunks, Encoding encoding, ThreadPool& pool);

// Checks a text in memory, cut into chunks of about `chunkBytes`.
CheckResult checkText(std::string_view text, Encoding encoding, LineEnds lineEnds, ThreadPool& pool,
                      std::size_t chunkBytes = DefaultChunkBytes);

}  // namespace gramvik
