// The readers of the notations other than `lines`, each in a file of its
// own: a UTF-8 text in, the chunks of its reading out, for
// grammar_reading.cpp to join.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "checker/thread_pool.h"
#include "notation/chunked_reading.h"

namespace gramvik::notation {

std::vector<ChunkRead> readWirth(std::string_view utf8, ThreadPool& pool, std::size_t chunkBytes);
std::vector<ChunkRead> readIso(std::string_view utf8, ThreadPool& pool, std::size_t chunkBytes);
std::vector<ChunkRead> readW3c(std::string_view utf8, ThreadPool& pool, std::size_t chunkBytes);

}  // namespace gramvik::notation
