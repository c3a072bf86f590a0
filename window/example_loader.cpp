#include "window/example_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

#include "reading/file_lines.h"
#include "text/windows1251.h"
#include "window/file_error.h"

namespace gramvik::window {

namespace {

// An open file, closed when it goes out of scope; close() reports the
// failure of a close that the caller waits for.
class OpenFile {
 public:
  explicit OpenFile(std::string name)
      : name_(std::move(name)), fd_(::open(name_.c_str(), O_RDONLY | O_CLOEXEC)), error_(fd_ < 0 ? errno : 0) {}
  OpenFile(OpenFile&& other) noexcept
      : name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  const std::string& name() const noexcept { return name_; }
  int fd() const noexcept { return fd_; }
  int error() const noexcept { return error_; }  // of a failed open

  void close() {
    const int fd = fd_;
    fd_ = -1;
    // Linux releases the descriptor even when close fails, so it is not retried.
    if (::close(fd) != 0 && errno != EINTR) throw FileError(errno, name_);
  }

 private:
  std::string name_;
  int fd_;
  int error_;
};

// The file here, or else the installed one; when neither is there, both
// are named.
OpenFile openExample(const std::string& installed) {
  OpenFile here(ExampleFileName);
  if (here.fd() >= 0) return here;
  if (here.error() != ENOENT) throw FileError(here.error(), here.name());
  OpenFile there(installed);
  if (there.fd() >= 0) return there;
  if (there.error() != ENOENT) throw FileError(there.error(), installed);
  throw FileError(ENOENT, here.name() + ", " + installed);
}

}  // namespace

std::string installedExample() { return GRAMVIK_INSTALLED_EXAMPLE; }

void loadExample(const std::function<void(const QString&)>& addLine, ReadCall readSome, const std::string& installed) {
  OpenFile file = openExample(installed);
  std::string utf8;
  const int error = readLines(
      file.fd(),
      [&](std::string_view line) {
        windows1251ToUtf8(line, utf8);
        addLine(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
      },
      readSome);
  if (error != 0) throw FileError(error, file.name());
  file.close();
}

}  // namespace gramvik::window
