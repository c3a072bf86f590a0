/*
 * Reads a descriptor piece by piece into one string until a read returns nothing, using the file's
 * size only as a hint for the space to reserve.
 */
#include "cli/whole_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace gramvik::cli {

std::string readWhole(int fd) {
  constexpr std::size_t Piece = std::size_t{1} << 20;
  std::string text;
  // A file's size is known: its text then grows in place.
  struct stat info {};
  // The extra piece leaves room for the last read, which finds the end: 3 MiB of text reserves 4
  // MiB.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    text.reserve(static_cast<std::size_t>(info.st_size) + Piece);
  for (;;) {
    const std::size_t used = text.size();
    text.resize(used + Piece);
    const ssize_t got = ::read(fd, text.data() + used, Piece);
    if (got < 0) {
      if (errno == EINTR) {
        // Drops the unread zero bytes before trying again.
        text.resize(used);
        continue;
      }
      throw std::system_error(errno, std::generic_category());
    }
    text.resize(used + static_cast<std::size_t>(got));
    if (got == 0) return text;
  }
}

}  // namespace gramvik::cli
