#include "window/example_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "reading/file_lines.h"
#include "text/windows1251.h"
#include "window/file_error.h"

namespace gramvik::window {

namespace {

// An open file, closed when it goes out of scope; close() reports the
// failure of a close that the caller waits for.
class OpenFile {
 public:
  explicit OpenFile(const char* name) : fd_(::open(name, O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw FileError(errno);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  int fd() const noexcept { return fd_; }

  void close() {
    const int fd = fd_;
    fd_ = -1;
    // Linux releases the descriptor even when close fails, so it is not retried.
    if (::close(fd) != 0 && errno != EINTR) throw FileError(errno);
  }

 private:
  int fd_;
};

}  // namespace

void loadExample(const std::function<void(const QString&)>& addLine, ReadCall readSome) {
  OpenFile file(ExampleFileName);
  std::string utf8;
  const int error = readLines(
      file.fd(),
      [&](std::string_view line) {
        windows1251ToUtf8(line, utf8);
        addLine(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
      },
      readSome);
  if (error != 0) throw FileError(error);
  file.close();
}

}  // namespace gramvik::window
