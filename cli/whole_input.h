// Reads an open file to its end into memory, for the commands that go over
// a grammar more than once.
#pragma once

#include <string>

namespace gramvik::cli {

// Throws std::system_error with the errno of a read that failed.
std::string readWhole(int fd);

}  // namespace gramvik::cli
