// A fault of a grammar in one of the other notations, as a value: what it
// is, where, what was expected there and what came. Texts are rendered
// from these at the edge, by fault_text.h.
#pragma once

#include <cstdint>
#include <string>

#include "text/position.h"

namespace gramvik::notation {

enum class FaultKind : std::uint8_t {
  UnclosedComment,     // "(*" or "/*" never closed
  UnclosedTerminal,    // a quote never closed on its line
  UnclosedSpecial,     // ISO's "?" never closed on its line
  UnclosedClass,       // the "[" of a character class never closed on its line
  BadClass,            // a character class with nothing in it, or a range that runs backwards
  UnclosedGroup,       // a bracket still open where the rule ends
  Unexpected,          // something came where something else had to
  RepetitionTooLarge,  // ISO's "n * e" that would make a rule too large to hold
};

// What had to come.
enum class Expected : std::uint8_t {
  Nothing,      // for the faults that tell their own
  RuleStart,    // a name and the defining symbol
  Defines,      // "=" or "::="
  Factor,       // a name, a terminal or an opening bracket
  Operand,      // what an exception's "-" or a repetition's "*" stands before
  Closing,      // the bracket that closes `opening`
  RuleEnd,      // "." or ";"
  Separator,    // ISO's "," between the parts of a sequence
  Star,         // ISO's "*" after a number
  ClassMember,  // a character or a range of a character class
};

// What came instead.
enum class Found : std::uint8_t {
  Text,       // `text`, as written
  EndOfText,  // the end of the text
  EndOfLine,  // the end of the line
  NextRule,   // the next rule, named `text`
};

struct NotationFault {
  FaultKind kind = FaultKind::Unexpected;
  Position position;  // of what came, or of what is not closed
  Expected expected = Expected::Nothing;
  std::string symbol;  // the symbol expected, as the notation writes it: ")", "=", "::=", "."…
  Found found = Found::Text;
  std::string text;  // what came, as written (the first characters of it), or the next rule's name
  Position opening;  // of the bracket not closed, for UnclosedGroup
  friend bool operator==(const NotationFault&, const NotationFault&) = default;
};

}  // namespace gramvik::notation
