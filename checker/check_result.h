// What a check of a whole grammar finds, as a value: the faults of its
// lines in line order and, when there is none, the undefined names and the
// tables. Table texts are in the encoding the grammar came in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "checker/fault.h"
#include "checker/symbol_list.h"
#include "text/encoding.h"

namespace gramvik {

// A name used in some right part and defined on no line, at its first use.
struct UndefinedName {
  std::string name;
  std::size_t line = 0;
  Span span;
  friend bool operator==(const UndefinedName&, const UndefinedName&) = default;
};

struct CheckResult {
  Encoding encoding = Encoding::Utf8;
  std::size_t lineCount = 0;
  std::vector<Fault> faults;  // in line order, at most two for a line

  // The gate: the tables are shown, and the undefined names reported, only
  // when no line has a fault; else they stay empty.
  bool gatePassed() const noexcept { return faults.empty(); }
  SymbolList LeftNames;                       // the name of every rule line, repeats included
  SymbolList Terminals;                       // each terminal once, as it first occurred
  std::vector<UndefinedName> undefinedNames;  // the used names left undefined, in order of first use

  // The terminals longer than one character, in order.
  template <class OnEntry>
  void forEachServiceWord(OnEntry&& onEntry) const;
  std::vector<std::string> ServiceWords() const;

  friend bool operator==(const CheckResult&, const CheckResult&) = default;
};

// The same result with every text in UTF-8.
CheckResult inUtf8(const CheckResult& result);

bool isServiceWord(std::string_view terminal, Encoding encoding) noexcept;

// A table text in UTF-8.
std::string utf8Of(std::string_view text, Encoding encoding);

template <class OnEntry>
void CheckResult::forEachServiceWord(OnEntry&& onEntry) const {
  Terminals.forEach([&](std::string_view terminal) {
    if (isServiceWord(terminal, encoding)) onEntry(terminal);
  });
}

}  // namespace gramvik
