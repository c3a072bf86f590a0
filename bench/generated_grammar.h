// The lines of the benchmarks' large grammars, in Windows-1251: many
// distinct names and terminals, Latin and Cyrillic, every used name
// defined, and, when asked, a fault on every fiftieth line, of a different
// kind each time.
#pragma once

#include <string>

namespace gramvik::bench {

// "Правило" in Windows-1251.
inline const std::string CyrillicStem = "\xCF\xF0\xE0\xE2\xE8\xEB\xEE";

inline std::string nameOf(long rule) {
  return (rule % 2 == 0 ? std::string("Rule") : CyrillicStem) + std::to_string(rule);
}

inline const char* const Faults[] = {
    " 1 .",       // a digit where an identifier would begin
    " ( x ) .",   // a parenthesis in the right part
    " \"open .",  // an odd number of quotes
    " } { .",     // a group closed before it opens
    " . x",       // characters after the end
};

// Each rule uses three others: the three before it, or for the first
// rules the three after it, so that every name used is defined.
inline std::string ruleLine(long rule, bool faulty) {
  std::string line = nameOf(rule) + " = \"kw" + std::to_string(rule) + "\" ";
  if (faulty && rule % 50 == 49) return line + Faults[(rule / 50) % 5] + "\r\n";
  const auto used = [rule](long offset) { return nameOf(rule >= offset ? rule - offset : rule + offset); };
  line += used(1) + " { \",\" " + used(2) + " } [ \"\xE5\xF1\xEB\xE8" + std::to_string(rule % 1000) + "\" " + used(3) +
          " ] | \"+\" .\r\n";
  return line;
}

}  // namespace gramvik::bench
