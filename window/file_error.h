// A failure of the operating system's file reading, carrying the message
// the user is shown for its error code, after the name of the file.
#pragma once

#include <stdexcept>
#include <string>

namespace gramvik::window {

// The message for an errno value, by its meaning: the file does not exist,
// the path is wrong, too many files are open, access is denied (also for a
// folder), or else "I/O error" with the code.
std::string fileErrorMessage(int error);

class FileError : public std::runtime_error {
 public:
  FileError(int error, const std::string& file)
      : std::runtime_error(file + ": " + fileErrorMessage(error)), error_(error) {}
  int error() const noexcept { return error_; }

 private:
  int error_;
};

}  // namespace gramvik::window
