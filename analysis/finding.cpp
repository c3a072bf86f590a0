/*
 * Looks up a finding code's name and severity in one constexpr table, using the code's numeric
 * value as the index. The look-ups trust a row's place alone and do not compare its `code`, so the
 * order of the rows matters as much as what they hold.
 */
#include "analysis/finding.h"

#include <array>

namespace gramvik::analysis {
namespace {

struct CodeRow {
  FindingCode code;
  std::string_view name;
  Severity severity;
};

constexpr std::array<CodeRow, FindingCodeCount> Codes = {{
    {FindingCode::DuplicateRule, "duplicate-rule", Severity::Warning},
    {FindingCode::Unreachable, "unreachable", Severity::Warning},
    {FindingCode::Unproductive, "unproductive", Severity::Error},
    {FindingCode::Circular, "circular", Severity::Error},
    {FindingCode::LeftRecursion, "left-recursion", Severity::Error},
    {FindingCode::EmptyBody, "empty-body", Severity::Warning},
    {FindingCode::Ll1Alternatives, "ll1-alternatives", Severity::Warning},
    {FindingCode::Ll1Option, "ll1-option", Severity::Warning},
    {FindingCode::Ll1Repetition, "ll1-repetition", Severity::Warning},
    {FindingCode::EmptyTerminal, "empty-terminal", Severity::Warning},
    {FindingCode::MixedScript, "mixed-script", Severity::Warning},
    {FindingCode::DidYouMean, "did-you-mean", Severity::Note},
    {FindingCode::StartSymbol, "start-symbol", Severity::Note},
    {FindingCode::Verdict, "verdict", Severity::Note},
}};

constexpr bool rowsFollowTheCodes() {
  for (std::size_t i = 0; i < Codes.size(); ++i)
    if (static_cast<std::size_t>(Codes[i].code) != i) return false;
  return true;
}
static_assert(rowsFollowTheCodes(), "a code's row stands at its code");

}  // namespace

// There is no bounds check: the code must be below FindingCodeCount, and an integer cast to a
// larger value would read past the array.
Severity severityOf(FindingCode code) noexcept { return Codes[static_cast<std::size_t>(code)].severity; }

// The view points at a string literal, so it may be kept for as long as the program runs.
std::string_view codeName(FindingCode code) noexcept { return Codes[static_cast<std::size_t>(code)].name; }

}  // namespace gramvik::analysis
