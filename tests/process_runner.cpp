/*
 * Runs a program to its end on a given standard input and returns its exit code and what it wrote.
 * The child's three standard streams are opened on files in googletest's temporary directory, so
 * the parent has no pipe to feed or drain and cannot block on a full one. The files are read after
 * waitpid and then removed. Their names differ only by process id, so calls within one process
 * must not overlap.
 */
#include "tests/process_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                         const std::string& outputPath) {
  const std::string base = ::testing::TempDir() + "gramvik_run_" + std::to_string(::getpid());
  const std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
  std::ofstream(inPath, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  const std::string& stdoutPath = outputPath.empty() ? outPath : outputPath;
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argvStrings, which must not change until the spawn is done.
  for (std::string& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawnError = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) throw std::runtime_error("cannot start " + program);

  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  // -1 stands for a child ended by a signal. With an outputPath given, the returned output is
  // empty.
  ProcessResult result{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, slurp(outPath), slurp(errPath)};
  for (const std::string& path : {inPath, outPath, errPath}) ::unlink(path.c_str());
  return result;
}

}  // namespace gramvik::test
