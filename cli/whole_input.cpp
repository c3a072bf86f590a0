#include "cli/whole_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace gramvik::cli {

std::string readWhole(int fd) {
  std::string text;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    text.reserve(static_cast<std::size_t>(status.st_size));
  constexpr std::size_t Piece = std::size_t{1} << 18;
  for (;;) {
    const std::size_t had = text.size();
    text.resize(had + Piece);
    const ssize_t got = ::read(fd, text.data() + had, Piece);
    if (got < 0) {
      text.resize(had);
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    text.resize(had + static_cast<std::size_t>(got));
    if (got == 0) return text;
  }
}

}  // namespace gramvik::cli
