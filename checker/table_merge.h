// Joins the tables of the chunks in their order, as one run over all lines
// would have filled them: a used name or a terminal is kept in the first
// chunk that has it, and a used name is defined when some chunk defines it.
// The work is split by hash group, each group of every chunk apart.
#pragma once

#include <vector>

#include "checker/chunk_check.h"
#include "checker/thread_pool.h"
#include "text/encoding.h"

namespace gramvik {

// Sets the kept and defined flags of every chunk's tables.
void mergeTables(std::vector<ChunkResult>& chunks, Encoding encoding, ThreadPool& pool);

}  // namespace gramvik
