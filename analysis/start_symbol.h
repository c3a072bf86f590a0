// Whether a name asked for as the start symbol is one that the grammar
// defines, told also of a grammar whose lines drew faults, which is not
// analysed and has no tree: a start symbol that no line defines is a
// mistake of the one who asked, whatever else the grammar holds.
#pragma once

#include <string_view>

#include "checker/chunk_check.h"
#include "checker/thread_pool.h"
#include "text/encoding.h"

namespace gramvik::analysis {

// Whether some line of `text` defines `name` (UTF-8, ignoring case): its
// left part, up to its first "=", reads as that name, as the rule-line
// scanner reads a left part, whatever the rest of the line holds.
bool someLineDefines(std::string_view text, Encoding encoding, LineEnds lineEnds, std::string_view name,
                     ThreadPool& pool);

}  // namespace gramvik::analysis
