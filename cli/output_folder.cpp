#include "cli/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace gramvik::cli {
namespace {

[[noreturn]] void failWith(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

void writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t wrote = ::write(fd, content.data(), content.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    content.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

}  // namespace

OutputFolder::OutputFolder(std::string path) : path_(std::move(path)) {
  std::error_code error;
  std::filesystem::create_directories(path_, error);
  if (error) failWith(error.value(), path_);
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) failWith(errno, path_);
  if (::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    const int failure = errno;
    ::close(fd_);
    failWith(failure, path_);
  }
}

OutputFolder::~OutputFolder() { ::close(fd_); }

std::string OutputFolder::pathOf(std::string_view name) const {
  std::string path = path_;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

void OutputFolder::write(std::string_view name, std::string_view content) {
  std::string temporary;
  int fd = -1;
  // A name taken by a file that another run left behind is passed over.
  do {
    temporary = ".gramvik-" + std::to_string(::getpid()) + "-" + std::to_string(temporaries_++) + ".tmp";
    fd = ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EEXIST);
  if (fd < 0) failWith(errno, pathOf(name));

  try {
    writeAll(fd, content);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) throw std::system_error(errno, std::generic_category());
    if (::renameat(fd_, temporary.c_str(), fd_, std::string(name).c_str()) != 0)
      throw std::system_error(errno, std::generic_category());
  } catch (const std::system_error& failure) {
    if (fd >= 0) ::close(fd);
    ::unlinkat(fd_, temporary.c_str(), 0);
    failWith(failure.code().value(), pathOf(name));
  }
}

}  // namespace gramvik::cli
