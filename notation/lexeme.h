// The symbols that the scanners of the notations hand the rule reader, the
// same for every notation: each notation spells them its own way ("=" or
// "::=", "[" or "(/", "." or ";"), and the reader sees only what they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/position.h"

namespace gramvik::notation {

enum class LexemeKind : std::uint8_t {
  End,              // the end of the text
  Suspended,        // reading stopped at the limit it was given, in a comment or before a symbol
  Name,             // `text`: the name, its words joined by one blank
  Terminal,         // `text`: its characters, without the quotes
  CharacterClass,   // `text`: as written; its ranges in the scanner's list
  SpecialSequence,  // `text`: what is between the question marks
  Constraint,       // `text`: what is between the brackets, blanks around it dropped
  Integer,          // `number`: its value, at most the largest 32-bit one
  Defines,          // "=", "::="
  Bar,              // "|", and ISO's "/" and "!"
  Comma,            // ISO's "," between the parts of a sequence
  Minus,            // "-" of an exception, or after ISO's "}" of one or more
  Star,             // "*": ISO's "n * e", W3C's "e*"
  Question,         // W3C's "e?"
  Plus,             // W3C's "e+"
  RuleEnd,          // "." and ISO's ";"
  OpenGroup,        // "("
  CloseGroup,       // ")"
  OpenOption,       // "[", ISO's "(/"
  CloseOption,      // "]", ISO's "/)"
  OpenRepetition,   // "{", ISO's "(:"
  CloseRepetition,  // "}", ISO's ":)"
  // What cannot be read, each at its first character.
  UnclosedComment,
  UnclosedTerminal,  // `text`: the quote that opened it
  UnclosedSpecial,
  UnclosedClass,
  BadClass,  // `text`: the member at fault
  Stray,     // `text`: the character
};

struct Lexeme {
  LexemeKind kind = LexemeKind::End;
  Position position;
  std::size_t begin = 0, end = 0;  // the bytes of the text it covers
  std::string_view text;
  std::uint32_t number = 0;
  // A character class: its ranges in the scanner's list, and whether it is
  // "[^…]"; `digitsOnly` when it is written "[" digits "]", which W3C
  // grammars also put before a rule as its number.
  std::uint32_t firstRange = 0, rangeCount = 0;
  bool negated = false;
  bool digitsOnly = false;
};

}  // namespace gramvik::notation
