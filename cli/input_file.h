// The grammar's input: the file named on the command line, or standard
// input, open for reading and closed when it goes out of scope.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "cli/options.h"

namespace gramvik::cli {

class InputFile {
 public:
  explicit InputFile(const Options& options)
      : fd_(isStandardInput(options) ? STDIN_FILENO : ::open(options.file.c_str(), O_RDONLY | O_CLOEXEC)),
        owned_(!isStandardInput(options)),
        name_(isStandardInput(options) ? "standard input" : options.file) {}
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }

  int fd() const noexcept { return fd_; }  // below 0 when the file could not be opened, errno telling why
  // What a failure to read it is told of.
  const std::string& name() const noexcept { return name_; }

 private:
  static bool isStandardInput(const Options& options) { return options.file == "-"; }

  int fd_;
  bool owned_;
  std::string name_;
};

}  // namespace gramvik::cli
