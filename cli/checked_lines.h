// The lines of a grammar in memory, each checked on its own with the
// places of its symbols kept, as the diagrams need them: split as a text
// file is, read in the grammar's encoding, checked on the threads of a pool.
#pragma once

#include <string_view>
#include <vector>

#include "checker/line_result.h"
#include "checker/thread_pool.h"
#include "text/encoding.h"

namespace gramvik::cli {

std::vector<LineResult> checkedLines(std::string_view text, Encoding encoding, ThreadPool& pool);

}  // namespace gramvik::cli
