// Runs a program with a given standard input and collects its exit status,
// standard output and standard error, for tests of the command line.
#pragma once

#include <string>
#include <vector>

namespace gramvik::test {

struct ProcessResult {
  int status = -1;  // the exit status, or -1 when the program did not exit
  std::string out;
  std::string err;
};

// Standard output goes to `outputPath` when one is given; `out` is then empty.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "", const std::string& outputPath = "");

}  // namespace gramvik::test
