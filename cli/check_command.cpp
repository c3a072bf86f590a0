#include "cli/check_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "checker/check_engine.h"
#include "cli/diagrams_command.h"
#include "cli/whole_input.h"
#include "reading/chunk_reader.h"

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

// An open file, closed when it goes out of scope.
class InputFile {
 public:
  explicit InputFile(const Options& options)
      : fd_(isStandardInput(options) ? STDIN_FILENO : ::open(options.file.c_str(), O_RDONLY | O_CLOEXEC)),
        owned_(!isStandardInput(options)) {}
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  int fd() const noexcept { return fd_; }

 private:
  int fd_;
  bool owned_;
};

}  // namespace

int checkCommand(const Options& options) {
  const std::string inputName = isStandardInput(options) ? "standard input" : options.file;
  const InputFile input(options);
  if (input.fd() < 0) return fail(inputName, errno);

  ThreadPool pool(options.threads);
  CheckResult result;
  std::string text;  // the whole grammar, read at once when its diagrams are drawn
  // Memory running out while the grammar is read and checked is told like
  // a failed read: the grammar could not be checked to its end. Nothing is
  // written for an input that was not checked to its end.
  try {
    if (!options.diagrams) {
      ChunkReader reader(input.fd(), DefaultChunkBytes);
      result = checkGrammar(reader, options.encoding, LineEnds::TextFile, pool);
    } else {
      text = readWhole(input.fd());
      result = checkText(text, options.encoding, LineEnds::TextFile, pool);
    }
  } catch (const std::system_error& failure) {
    return fail(inputName, failure.code().value());
  } catch (const std::bad_alloc&) {
    return fail(inputName, ENOMEM);
  }

  writeReport(stdout, result, options.format, isStandardInput(options) ? "-" : options.file, pool);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return fail("standard output", errno);
  if (options.diagrams) {
    if (const int failed = drawDiagrams(text, options, result, pool)) return failed;
  }
  return result.faults.empty() && result.RightNames.empty() ? ExitClean : ExitMessages;
}

}  // namespace gramvik::cli
