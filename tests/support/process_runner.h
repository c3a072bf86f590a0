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

struct ProcessOptions {
  std::string input;
  std::string outputPath;                // standard output goes here when given; `out` is then empty
  std::vector<std::string> environment;  // NAME=value entries added to this process's environment
};

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options);

inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::string& input = "", const std::string& outputPath = "") {
  return runProcess(program, args, ProcessOptions{input, outputPath, {}});
}

}  // namespace gramvik::test
