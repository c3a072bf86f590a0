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
#include "cli/analyze_command.h"
#include "cli/diagrams_command.h"
#include "cli/exit_status.h"
#include "reading/chunk_reader.h"

namespace gramvik::cli {
namespace {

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
  if (options.analyze) return analyzeCommand(options, input.fd(), inputName, pool);
  if (options.diagrams) return diagramsCommand(options, input.fd(), inputName, pool);
  // The result of a large grammar is millions of small blocks, which take
  // longer to free than the operating system takes to drop them at exit:
  // it is left to the system, reachable till the end.
  static CheckResult* const kept = new CheckResult;
  CheckResult& result = *kept;
  // Memory running out while the grammar is read and checked is told like
  // a failed read: the grammar could not be checked to its end. Nothing is
  // written for an input that was not checked to its end.
  try {
    ChunkReader reader(input.fd(), DefaultChunkBytes);
    result = checkGrammar(reader, options.encoding, LineEnds::TextFile, pool);
  } catch (const std::system_error& failure) {
    return fail(inputName, failure.code().value());
  } catch (const std::bad_alloc&) {
    return fail(inputName, ENOMEM);
  }

  writeReport(stdout, result, options.format, isStandardInput(options) ? "-" : options.file, pool);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return fail("standard output", errno);
  return result.faults.empty() && result.undefinedNames.empty() ? ExitClean : ExitMessages;
}

}  // namespace gramvik::cli
