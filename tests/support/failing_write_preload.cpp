// Preloaded into gramvik-check by its tests: the writes of the files it
// writes whole, under their temporary names, are counted, and the one
// numbered GRAMVIK_TEST_FULL_DISK_AT fails with ENOSPC, as on a disk that
// has just filled up; or, numbered GRAMVIK_TEST_SIGNAL_AT, is preceded by a
// SIGTERM to the program, as if the user stopped it there.
#include <dlfcn.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using WritevCall = ssize_t (*)(int, const iovec*, int);

WritevCall realWritev() {
  static const auto real = reinterpret_cast<WritevCall>(::dlsym(RTLD_NEXT, "writev"));
  return real;
}

bool isTemporaryFile(int fd) {
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
  if (size <= 0) return false;
  target[size] = '\0';
  const char* name = std::strrchr(target, '/');
  return name != nullptr && std::strncmp(name + 1, ".gramvik-", 9) == 0;
}

long numberFrom(const char* variable) {
  const char* text = std::getenv(variable);
  return text != nullptr ? std::atol(text) : 0;
}

std::atomic<long> writes{0};

}  // namespace

extern "C" ssize_t writev(int fd, const iovec* vectors, int count) {
  if (fd > STDERR_FILENO && isTemporaryFile(fd)) {
    const long n = ++writes;
    if (n == numberFrom("GRAMVIK_TEST_SIGNAL_AT")) ::kill(::getpid(), SIGTERM);
    if (n == numberFrom("GRAMVIK_TEST_FULL_DISK_AT")) {
      errno = ENOSPC;
      return -1;
    }
  }
  return realWritev()(fd, vectors, count);
}
