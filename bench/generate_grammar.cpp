// Writes a large grammar in Windows-1251 for the benchmarks: many distinct
// names and terminals, Latin and Cyrillic, every used name defined. With
// --faulty, every fiftieth line carries a fault, of a different kind each time.
//
// Usage: generate_grammar MEGABYTES [--faulty] > grammar.txt
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/generated_grammar.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MEGABYTES [--faulty]\n", argv[0]);
    return 2;
  }
  const double megabytes = std::atof(argv[1]);
  const bool faulty = argc > 2 && std::strcmp(argv[2], "--faulty") == 0;
  const auto bytes = static_cast<std::size_t>(megabytes * 1e6);
  std::string out;
  std::size_t written = 0;
  for (long rule = 0; rule < 8 || written + out.size() < bytes; ++rule) {
    out += gramvik::bench::ruleLine(rule, faulty);
    if (out.size() > (1 << 20)) {
      written += std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
