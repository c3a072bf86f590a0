// Preloaded into gramvik-check by its tests: a read of a file (not of the
// standard streams) hands out the first GRAMVIK_TEST_READ_FAILS_AFTER bytes
// of the file, then fails with EIO, as a disk that goes bad half way does.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

using ReadCall = ssize_t (*)(int, void*, size_t);

ReadCall realRead() {
  static const auto real = reinterpret_cast<ReadCall>(::dlsym(RTLD_NEXT, "read"));
  return real;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  const char* limitText = std::getenv("GRAMVIK_TEST_READ_FAILS_AFTER");
  if (fd <= STDERR_FILENO || !limitText) return realRead()(fd, buffer, size);
  const off_t limit = std::atol(limitText);
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at >= limit) {
    errno = EIO;
    return -1;
  }
  return realRead()(fd, buffer, std::min(size, static_cast<size_t>(limit - at)));
}
