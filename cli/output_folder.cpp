#include "cli/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

namespace gramvik::cli {
namespace {

[[noreturn]] void failWith(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

// Writes the pieces in as few calls as the system allows.
void writeAll(int fd, std::span<const std::string_view> pieces) {
  std::vector<iovec> vectors;
  for (std::string_view piece : pieces)
    if (!piece.empty()) vectors.push_back({const_cast<char*>(piece.data()), piece.size()});
  std::size_t next = 0;
  while (next < vectors.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
    ssize_t wrote = ::writev(fd, &vectors[next], count);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    // Past the pieces written whole, into the one written in part.
    for (; wrote > 0 && static_cast<std::size_t>(wrote) >= vectors[next].iov_len; ++next)
      wrote -= static_cast<ssize_t>(vectors[next].iov_len);
    if (wrote > 0) {
      vectors[next].iov_base = static_cast<char*>(vectors[next].iov_base) + wrote;
      vectors[next].iov_len -= static_cast<std::size_t>(wrote);
    }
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

// An old file is written over and then cut to the new length rather than
// emptied first: a file system like ext4 writes out a file emptied and
// filled again at once, which for thousands of files takes seconds.
// Only a regular file is written over: a FIFO or a device of the name is
// refused without waiting for it to open.
void OutputFolder::write(std::string_view name, std::string_view content) {
  const std::string file(name);
  const int fd = ::openat(fd_, file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) failWith(errno, pathOf(name));
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int failure = S_ISREG(status.st_mode) ? errno : EINVAL;
    ::close(fd);
    failWith(failure, pathOf(name));
  }
  try {
    writeAll(fd, std::span(&content, 1));
    if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0)
      throw std::system_error(errno, std::generic_category());
  } catch (const std::system_error& failure) {
    ::close(fd);
    failWith(failure.code().value(), pathOf(name));
  }
  if (::close(fd) != 0) failWith(errno, pathOf(name));
}

void OutputFolder::replace(std::string_view name, std::span<const std::string_view> pieces) {
  std::string temporary;
  int fd = -1;
  // A name taken by a file that another run left behind is passed over.
  do {
    temporary = ".gramvik-" + std::to_string(::getpid()) + "-" + std::to_string(temporaries_++) + ".tmp";
    fd = ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EEXIST);
  if (fd < 0) failWith(errno, pathOf(name));

  try {
    writeAll(fd, pieces);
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
