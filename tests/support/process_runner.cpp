/*
 * Runs a program to its end with its three standard streams tied to files in the test's temporary
 * directory. The input is written before the start and the outputs are read only after the wait,
 * so neither side can block on a full pipe. The helpers build the null-ended argument and
 * environment arrays that posix_spawn takes, and read the output files back.
 */
#include "tests/support/process_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

extern char** environ;

namespace gramvik::test {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// This process's environment with `added` entries, which replace entries
// of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& added) {
  std::vector<std::string> entries;
  // Names are compared up to and including the '=', so an added "A=1" replaces "A=2" but leaves
  // "AB=2" alone.
  const auto isReplaced = [&added](std::string_view entry) {
    for (const std::string& a : added)
      if (entry.substr(0, entry.find('=') + 1) == a.substr(0, a.find('=') + 1)) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!isReplaced(*e)) entries.emplace_back(*e);
  entries.insert(entries.end(), added.begin(), added.end());
  return entries;
}

// The pointers lead into `strings`, which must outlive them and stay unchanged while they are in
// use; the null at the end marks where the array stops.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
  const std::string& input = options.input;
  const std::string& outputPath = options.outputPath;
  // Runs on several threads at once each have files of their own.
  static std::atomic<unsigned> runs{0};
  const std::string base =
      ::testing::TempDir() + "gramvik_run_" + std::to_string(::getpid()) + "_" + std::to_string(runs++);
  const std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
  std::ofstream(inPath, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  // With an outputPath given, outPath is never created, and slurping it below yields an empty
  // string.
  const std::string& stdoutPath = outputPath.empty() ? outPath : outputPath;
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv = pointersTo(argvStrings);
  std::vector<std::string> environmentStrings = environmentWith(options.environment);
  std::vector<char*> envp = pointersTo(environmentStrings);

  pid_t pid = 0;
  const int spawnError = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno.
  if (spawnError != 0) throw std::runtime_error("cannot start " + program);

  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  // A program ended by a signal has no exit status and gives -1. The caller's outputPath is not
  // among the files removed afterwards.
  ProcessResult result{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, slurp(outPath), slurp(errPath)};
  for (const std::string& path : {inPath, outPath, errPath}) ::unlink(path.c_str());
  return result;
}

}  // namespace gramvik::test
