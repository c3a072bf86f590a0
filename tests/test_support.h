// Helpers shared by the checker's tests: a whole run's result in a form
// that compares and prints in one piece.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "checker/checker.h"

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

inline ShownLine fault(std::size_t line, std::optional<std::size_t> column, std::string_view message) {
  return {"Строка (" + std::to_string(line) + "): " + std::string(message), column};
}

inline ShownLine undefinedName(std::string_view name, std::size_t column) {
  return {"Нетерминал \"" + std::string(name) + "\" не определен", column};
}

// Everything a run shows: the Error area and, when the gate passed, the tables.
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

// A run that passed the gate: its tables and its undefined-name lines.
inline Shown tables(std::vector<std::string> terminals, std::vector<std::string> nonterminals,
                    std::vector<std::string> serviceWords, std::vector<ShownLine> undefined = {}) {
  return {std::move(undefined), true, std::move(terminals), std::move(nonterminals), std::move(serviceWords)};
}

// A run stopped at the gate by these error lines.
inline Shown faults(std::vector<ShownLine> lines) { return {std::move(lines), false, {}, {}, {}}; }

inline Shown shown(const Checker& checker) {
  Shown s;
  for (const Message& m : checker.messages()) s.errors.push_back({m.errorLine(), m.column});
  s.tablesShown = checker.tablesShown();
  if (s.tablesShown) {
    s.terminals = checker.tables().Terminals.entries();
    s.nonterminals = checker.tables().LeftNames.entries();
    s.serviceWords = checker.tables().ServiceWords.entries();
  }
  return s;
}

inline Shown check(const std::vector<std::string>& grammar) {
  Checker checker;
  checker.run(grammar);
  return shown(checker);
}

// Test names from case names: letters, digits and underscores only.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace gramvik::test
