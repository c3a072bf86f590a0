// Helpers shared by the checker's tests: a whole check's result in a form
// that compares and prints in one piece, and the check of a list of lines
// by every way there is to check them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "checker/check_engine.h"
#include "checker/error_lines.h"
#include "checker/line_result.h"

namespace gramvik::test {

inline std::vector<std::string> lines(std::initializer_list<std::string_view> utf8) {
  return {utf8.begin(), utf8.end()};
}

// One line of the Error area as the user sees it, with the column it names.
struct ShownLine {
  std::string text;
  std::optional<std::size_t> column;
  friend bool operator==(const ShownLine&, const ShownLine&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const ShownLine& l) {
  os << '"' << l.text << '"';
  if (l.column) os << " @" << *l.column;
  return os;
}

inline ShownLine fault(std::size_t line, std::optional<std::size_t> column, FaultCode code) {
  return {errorLine(Fault{code, line, std::nullopt}), column};
}

inline ShownLine undefinedName(std::string_view name, std::size_t column) { return {undefinedNameLine(name), column}; }

// Everything a check shows: the Error area and, when the gate passed, the tables.
struct Shown {
  std::vector<ShownLine> errors;
  bool tablesShown = false;
  std::vector<std::string> terminals;
  std::vector<std::string> nonterminals;
  std::vector<std::string> serviceWords;
  friend bool operator==(const Shown&, const Shown&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Shown& s) {
  const auto list = [&os](const char* name, const std::vector<std::string>& items) {
    os << "\n  " << name << ":";
    for (const auto& item : items) os << " [" << item << "]";
  };
  os << "\n  errors:";
  for (const auto& line : s.errors) os << "\n    " << line;
  os << "\n  tablesShown: " << s.tablesShown;
  list("terminals", s.terminals);
  list("nonterminals", s.nonterminals);
  list("serviceWords", s.serviceWords);
  return os;
}

// A check that passed the gate: its tables and its undefined-name lines.
inline Shown tables(std::vector<std::string> terminals, std::vector<std::string> nonterminals,
                    std::vector<std::string> serviceWords, std::vector<ShownLine> undefined = {}) {
  return {std::move(undefined), true, std::move(terminals), std::move(nonterminals), std::move(serviceWords)};
}

// A check stopped at the gate by these error lines.
inline Shown faults(std::vector<ShownLine> lines) { return {std::move(lines), false, {}, {}, {}}; }

inline std::vector<std::string> utf8Entries(const SymbolList& list, Encoding encoding) {
  std::vector<std::string> out;
  list.forEach([&](std::string_view entry) { out.push_back(utf8Of(entry, encoding)); });
  return out;
}

inline Shown shown(const CheckResult& result) {
  Shown s;
  for (const Fault& f : result.faults)
    s.errors.push_back({errorLine(f), f.span ? std::optional(f.span->begin) : std::nullopt});
  for (const UndefinedName& name : result.undefinedNames)
    s.errors.push_back({undefinedNameLine(utf8Of(name.name, result.encoding)), name.span.begin});
  s.tablesShown = result.gatePassed();
  s.terminals = utf8Entries(result.Terminals, result.encoding);
  s.nonterminals = utf8Entries(result.LeftNames, result.encoding);
  for (const std::string& word : result.ServiceWords()) s.serviceWords.push_back(utf8Of(word, result.encoding));
  return s;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The check of UTF-8 lines as the window hands them in, on one thread.
inline CheckResult checkLines(const std::vector<std::string>& grammar, unsigned threads = 1,
                              std::size_t chunkBytes = DefaultChunkBytes) {
  ThreadPool pool(threads);
  return checkText(joined(grammar), Encoding::Utf8, LineEnds::AsGiven, pool, chunkBytes);
}

inline CheckResult joinOfLines(const std::vector<std::string>& grammar) {
  std::vector<LineResult> results;
  for (std::size_t i = 0; i < grammar.size(); ++i) results.push_back(checkRuleLine(grammar[i], i + 1));
  return joinLines(results);
}

// What the check shows; the join of the lines checked one by one, and the
// check in chunks of a few lines on several threads, are made to agree.
inline Shown check(const std::vector<std::string>& grammar) {
  const Shown whole = shown(checkLines(grammar));
  EXPECT_EQ(shown(joinOfLines(grammar)), whole) << "the join of the lines' results";
  EXPECT_EQ(shown(checkLines(grammar, 3, 16)), whole) << "in chunks of 16 bytes on 3 threads";
  return whole;
}

// Test names from case names: letters, digits and underscores only.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace gramvik::test
