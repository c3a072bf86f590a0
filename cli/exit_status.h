// The command line's exit statuses, and the one way it tells a failure of
// the system: "gramvik-check: WHAT: REASON" on standard error.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace gramvik::cli {

constexpr int ExitClean = 0;
constexpr int ExitMessages = 1;
constexpr int ExitFailure = 2;

inline int fail(const std::string& what, int error) {
  std::fprintf(stderr, "gramvik-check: %s: %s\n", what.c_str(), std::strerror(error));
  return ExitFailure;
}

}  // namespace gramvik::cli
