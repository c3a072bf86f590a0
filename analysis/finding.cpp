#include "analysis/finding.h"

#include <array>

namespace gramvik::analysis {
namespace {

struct CodeRow {
  std::string_view name;
  Severity severity;
};

constexpr std::array<CodeRow, FindingCodeCount> Codes = {{
    {"duplicate-rule", Severity::Warning},
    {"unreachable", Severity::Warning},
    {"unproductive", Severity::Error},
    {"circular", Severity::Error},
    {"left-recursion", Severity::Error},
    {"empty-body", Severity::Warning},
    {"ll1-alternatives", Severity::Warning},
    {"ll1-option", Severity::Warning},
    {"ll1-repetition", Severity::Warning},
    {"unsupported", Severity::Warning},
    {"empty-terminal", Severity::Warning},
    {"mixed-script", Severity::Warning},
    {"did-you-mean", Severity::Note},
    {"start-symbol", Severity::Note},
    {"verdict", Severity::Note},
}};

}  // namespace

Severity severityOf(FindingCode code) noexcept { return Codes[static_cast<std::size_t>(code)].severity; }

std::string_view codeName(FindingCode code) noexcept { return Codes[static_cast<std::size_t>(code)].name; }

}  // namespace gramvik::analysis
