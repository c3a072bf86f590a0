// Helpers for the notation tests: a text read in a notation, in one chunk
// on one thread and in chunks of 16 bytes to 4 KiB on several, with the
// same result made to hold; and what was read, as text that compares in
// one piece.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/fault_text.h"
#include "notation/notation.h"
#include "tests/support/test_support.h"
#include "tests/support/tree_text.h"

namespace gramvik::test {

using notation::Notation;

// Everything a reading gives, shown: the fault lines, or the rules with
// their trees, the tables and the undefined names.
struct ShownRead {
  std::vector<std::string> faults;
  std::vector<std::string> rules;
  std::vector<std::string> terminals, nonterminals, undefined;
  friend bool operator==(const ShownRead&, const ShownRead&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const ShownRead& r) {
  const auto list = [&os](const char* name, const std::vector<std::string>& items) {
    os << "\n  " << name << ":";
    for (const std::string& item : items) os << "\n    " << item;
  };
  list("faults", r.faults);
  list("rules", r.rules);
  list("terminals", r.terminals);
  list("nonterminals", r.nonterminals);
  list("undefined", r.undefined);
  return os;
}

inline ShownRead shownRead(const notation::ReadGrammar& read, bool positions = true) {
  ShownRead shown;
  for (const notation::NotationFault& f : read.faults) shown.faults.push_back(notation::faultLine(f));
  if (!read.gatePassed()) return shown;
  shown.rules = renderedRules(read.tree, positions);
  shown.terminals = read.check.Terminals.entries();
  shown.nonterminals = read.check.LeftNames.entries();
  for (const UndefinedName& u : read.check.undefinedNames)
    shown.undefined.push_back(u.name + "@" + std::to_string(u.line) + ":" + std::to_string(u.span.begin));
  return shown;
}

inline notation::ReadGrammar readText(std::string_view text, Notation notation, unsigned threads = 1,
                                      std::size_t chunkBytes = notation::ReadChunkBytes) {
  ThreadPool pool(threads);
  return notation::readGrammar(text, Encoding::Utf8, LineEnds::AsGiven, notation, pool, chunkBytes);
}

// Read whole, and made to agree in chunks of 16 bytes to 4 KiB on 2 to 8 threads.
inline ShownRead readEveryWay(std::string_view text, Notation notation, bool positions = true) {
  const ShownRead whole = shownRead(readText(text, notation), positions);
  for (unsigned threads : {2u, 8u})
    for (std::size_t chunkBytes : {16u, 64u, 4096u})
      EXPECT_EQ(shownRead(readText(text, notation, threads, chunkBytes), positions), whole)
          << "in chunks of " << chunkBytes << " bytes on " << threads << " threads";
  return whole;
}

}  // namespace gramvik::test
