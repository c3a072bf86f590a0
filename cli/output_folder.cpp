/*
 * Replaces files in a folder whole, through one descriptor opened by OutputFolder's constructor.
 * replace makes a FileReplacement, which creates a temporary file, takes the pieces through append
 * and is renamed over the target by commit. The target is not touched before that rename. A
 * FileReplacement refers to its folder, which must outlive it.
 */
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
  // Empty pieces must go: with nothing but them left, writev would return 0, next would not
  // advance and the loop would never end.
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
    // Pieces of 5 and 7 bytes with 8 written: the first is passed, and the second resumes 3 bytes
    // in with 4 left.
    if (wrote > 0) {
      vectors[next].iov_base = static_cast<char*>(vectors[next].iov_base) + wrote;
      vectors[next].iov_len -= static_cast<std::size_t>(wrote);
    }
  }
}

}  // namespace

OutputFolder::OutputFolder(std::string path, Missing missing) : path_(std::move(path)) {
  if (missing == Missing::Create) {
    std::error_code error;
    std::filesystem::create_directories(path_, error);
    if (error) failWith(error.value(), path_);
  }
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) failWith(errno, path_);
  if (::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    // close may change errno, and the destructor does not run when the constructor throws, so the
    // descriptor is closed here.
    const int failure = errno;
    ::close(fd_);
    failWith(failure, path_);
  }
  removeTemporaryFilesOnSignals();
}

OutputFolder::~OutputFolder() { ::close(fd_); }

std::string OutputFolder::pathOf(std::string_view name) const {
  std::string path = path_;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

void OutputFolder::expectFileOrNothing(std::string_view name) const {
  struct stat status {};
  // Without AT_SYMLINK_NOFOLLOW a link to a regular file would pass the checks below.
  if (::fstatat(fd_, std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return;
    failWith(errno, pathOf(name));
  }
  if (S_ISLNK(status.st_mode)) throw NotAFile(pathOf(name) + ": это символическая ссылка, а не файл");
  if (!S_ISREG(status.st_mode)) throw NotAFile(pathOf(name) + ": это не обычный файл");
}

void OutputFolder::replace(std::string_view name, std::span<const std::string_view> pieces) {
  FileReplacement file(*this, name);
  file.append(pieces);
  file.commit();
}

FileReplacement::FileReplacement(OutputFolder& folder, std::string_view name) : folder_(folder), name_(name) {
  while (fd_ < 0) {
    temporary_ = ".gramvik-" + std::to_string(::getpid()) + "-" + std::to_string(folder_.temporaries_++) + ".tmp";
    // Listed before it is created, so the file is never there unlisted.
    listed_.emplace(folder_.fd_, temporary_);
    // O_EXCL refuses a name that exists, so a file made by another run is never written into.
    fd_ = ::openat(folder_.fd_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A name taken by a file that another run left behind is passed over.
    if (fd_ < 0 && errno != EEXIST) failWith(errno, folder_.pathOf(name_));
  }
}

FileReplacement::~FileReplacement() {
  if (committed_) return;
  // fd_ is -1 when commit closed the file and then failed; the temporary file still has to be
  // removed.
  if (fd_ >= 0) ::close(fd_);
  ::unlinkat(folder_.fd_, temporary_.c_str(), 0);
}

void FileReplacement::fail(int error) { failWith(error, folder_.pathOf(name_)); }

void FileReplacement::append(std::span<const std::string_view> pieces) {
  try {
    writeAll(fd_, pieces);
  } catch (const std::system_error& failure) {
    fail(failure.code().value());
  }
}

void FileReplacement::commit() {
  // Closed before the rename, since close can report a late write error, and then the old file
  // must stay. fd_ is cleared at once so that the destructor does not close the same number again.
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) fail(errno);
  if (::renameat(folder_.fd_, temporary_.c_str(), folder_.fd_, name_.c_str()) != 0) fail(errno);
  committed_ = true;
}

}  // namespace gramvik::cli
