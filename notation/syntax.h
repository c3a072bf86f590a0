// How the notations other than `lines` differ once their symbols are read:
// which constructs each has and how it spells the symbols a fault names.
#pragma once

#include <string_view>

namespace gramvik::notation {

struct Syntax {
  bool ruleEnds = true;          // a rule ends with "." or ";"; W3C's runs to the next rule
  bool commaSequences = false;   // ISO's "," between the parts of a sequence
  bool exceptions = false;       // "e - f"
  bool repeatCounts = false;     // ISO's "n * e"
  bool oneOrMoreBraces = false;  // ISO's "{ e }-"
  bool postfix = false;          // W3C's "e?", "e*", "e+"
  bool ruleNumbers = false;      // W3C's "[12]" before a rule, which is passed over
  std::string_view defines = "=";
  std::string_view ruleEnd = ".";
};

inline constexpr Syntax WirthSyntax{};
inline constexpr Syntax IsoSyntax{true, true, true, true, true, false, false, "=", ";"};
inline constexpr Syntax W3cSyntax{false, false, true, false, false, true, true, "::=", ""};

}  // namespace gramvik::notation
