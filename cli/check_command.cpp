#include "cli/check_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "checker/checker.h"
#include "checker/line_reader.h"
#include "checker/text_encoding.h"

namespace gramvik::cli {
namespace {

constexpr int ExitClean = 0;
constexpr int ExitMessages = 1;
constexpr int ExitFailure = 2;

int fail(const std::string& what, int error) {
  std::fprintf(stderr, "gramvik-check: %s: %s\n", what.c_str(), std::strerror(error));
  return ExitFailure;
}

bool isStandardInput(const Options& options) { return options.file == "-"; }

// The file is read once, as a stream; only the current line is held.
int checkStream(int fd, Encoding encoding, Checker& checker) {
  std::string line;
  checker.start();
  const int error = readLines(fd, [&](std::string_view bytes) {
    if (encoding == Encoding::Windows1251) {
      toUtf8(bytes, encoding, line);
      bytes = line;
    }
    checker.checkLine(bytes);  // which mends malformed UTF-8 itself
  });
  checker.finish();
  return error;
}

// Memory running out while the grammar is read and checked is told like a
// failed read: the grammar could not be checked to its end.
int checkStreamOrErrno(int fd, Encoding encoding, Checker& checker) {
  try {
    return checkStream(fd, encoding, checker);
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
}

}  // namespace

int checkCommand(const Options& options) {
  const bool standardInput = isStandardInput(options);
  const std::string inputName = standardInput ? "standard input" : options.file;
  const int fd = standardInput ? STDIN_FILENO : ::open(options.file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(inputName, errno);

  Checker checker;
  const int readError = checkStreamOrErrno(fd, options.encoding, checker);
  if (!standardInput) ::close(fd);
  // Nothing is written for an input that could not be read to its end.
  if (readError != 0) return fail(inputName, readError);

  writeReport(stdout, checker, options.format, standardInput ? "-" : options.file);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return fail("standard output", errno);
  return checker.messages().empty() ? ExitClean : ExitMessages;
}

}  // namespace gramvik::cli
