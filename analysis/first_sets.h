// FIRST of the rules, the tokens their sentences can begin with: their
// start tokens joined over the graph of left corners.
#pragma once

#include <vector>

#include "analysis/components.h"
#include "analysis/corners.h"
#include "analysis/token_sets.h"

namespace gramvik::analysis {

std::vector<TokenSet> ruleFirsts(const Corners& corners, const Components& leftCornerComponents, SetUnion& setUnion);

}  // namespace gramvik::analysis
