// gramvik-check: the grammar checker on the command line.
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "cli/pipeline.h"

int main(int argc, char** argv) {
  // A check of a large grammar grows its tables on every thread at once:
  // blocks come from the heaps rather than each from a mapping of its own,
  // and the heaps grow in large steps and keep what they have. Both save
  // the calls into the kernel that would have the threads wait for each
  // other.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  try {
    return gramvik::cli::runCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "gramvik-check: %s\n", std::strerror(ENOMEM));
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gramvik-check: %s\n", e.what());
    return 2;
  }
}
