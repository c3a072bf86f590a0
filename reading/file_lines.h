// The lines of an open file, read to its end or to a Ctrl-Z that ends the
// text, each handed on as soon as it is complete.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "reading/line_reader.h"

namespace gramvik {

// Reads the open file `fd` to its end, or to a Ctrl-Z that ends the text,
// handing `onLine` each line. Returns 0, or the errno of a read that failed;
// the lines before the failure have been handed out by then. `readSome` has
// the contract of read(2); tests hand in one that fails on purpose.
template <class OnLine, class ReadSome = ssize_t (*)(int, void*, std::size_t)>
int readLines(int fd, OnLine&& onLine, ReadSome&& readSome = ::read) {
  LineReader reader;
  std::string buffer(std::size_t{1} << 18, '\0');
  while (!reader.ended()) {
    const ssize_t got = readSome(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), onLine);
  }
  reader.finish(onLine);
  return 0;
}

}  // namespace gramvik
