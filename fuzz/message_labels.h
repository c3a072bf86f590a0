// The checker's fault messages by the plain checker's labels, so that the
// fuzzers can tell one of the twelve faults from any other text.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "checker/messages.h"
#include "fuzz/plain_checker.h"

namespace gramvik::fuzz {

inline std::optional<plain::Label> faultLabelOf(std::string_view text) {
  namespace m = messages;
  using plain::Label;
  static constexpr std::pair<std::string_view, Label> kLabels[] = {
      {m::UnbalancedBraces, Label::UnbalancedBraces},
      {m::UnbalancedBrackets, Label::UnbalancedBrackets},
      {m::OddQuotes, Label::OddQuotes},
      {m::BadIdentifier, Label::M1},
      {m::LeadingDigit, Label::M2},
      {m::NoLeftPart, Label::M3},
      {m::BadLeftCharacter, Label::M4},
      {m::NoRightPart, Label::M5},
      {m::BadGrouping, Label::M6},
      {m::BadRightCharacter, Label::M7},
      {m::TrailingCharacters, Label::M8},
      {m::NoEndOfDefinition, Label::M9},
  };
  for (const auto& [message, label] : kLabels)
    if (text == message) return label;
  return std::nullopt;
}

}  // namespace gramvik::fuzz
