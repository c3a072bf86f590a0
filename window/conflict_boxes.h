// The boxes of a rule's diagram that an LL(1) conflict speaks of: within
// the parts in conflict (the two alternatives, or the body of the option or
// the repetition), each terminal that is one of its tokens and each name
// whose rule can begin with one.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/analysis_result.h"
#include "diagram/diagram.h"

namespace gramvik::window {

bool isConflict(analysis::FindingCode code) noexcept;

// A flag for each box; all clear when the finding is no conflict of `rule`.
std::vector<std::uint8_t> conflictBoxes(const analysis::AnalysisResult& result, analysis::RuleId rule,
                                        const analysis::Finding& conflict, const std::vector<diagram::Box>& boxes);

}  // namespace gramvik::window
