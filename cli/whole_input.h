// An input read to its end into memory, for the analysis, which reads the
// grammar's lines after its check.
#pragma once

#include <string>

namespace gramvik::cli {

// Reads `fd` to its end. Throws std::system_error when a read fails.
std::string readWhole(int fd);

}  // namespace gramvik::cli
