// Writes a large grammar in Windows-1251 for the benchmarks: many distinct
// names and terminals, Latin and Cyrillic, every used name defined. With
// --faulty, every fiftieth line carries a fault, of a different kind each time.
//
// Usage: generate_grammar MEGABYTES [--faulty] > grammar.txt
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// "Правило" in Windows-1251.
const std::string CyrillicStem = "\xCF\xF0\xE0\xE2\xE8\xEB\xEE";

std::string nameOf(long rule) { return (rule % 2 == 0 ? std::string("Rule") : CyrillicStem) + std::to_string(rule); }

const char* const Faults[] = {
    " 1 .",       // a digit where an identifier would begin
    " ( x ) .",   // a parenthesis in the right part
    " \"open .",  // an odd number of quotes
    " } { .",     // a group closed before it opens
    " . x",       // characters after the end
};

// Each rule uses three others: the three before it, or for the first
// rules the three after it, so that every name used is defined.
std::string ruleLine(long rule, bool faulty) {
  std::string line = nameOf(rule) + " = \"kw" + std::to_string(rule) + "\" ";
  if (faulty && rule % 50 == 49) return line + Faults[(rule / 50) % 5] + "\r\n";
  const auto used = [rule](long offset) { return nameOf(rule >= offset ? rule - offset : rule + offset); };
  line += used(1) + " { \",\" " + used(2) + " } [ \"\xE5\xF1\xEB\xE8" + std::to_string(rule % 1000) + "\" " + used(3) +
          " ] | \"+\" .\r\n";
  return line;
}

}  // namespace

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
    out += ruleLine(rule, faulty);
    if (out.size() > (1 << 20)) {
      written += std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
