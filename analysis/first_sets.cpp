/*
 * Seeds each rule with its own start tokens and leaves it to closeOverGraph to join them along the
 * left corners.
 */
#include "analysis/first_sets.h"

namespace gramvik::analysis {

std::vector<TokenSet> ruleFirsts(const Corners& corners, const Components& leftCornerComponents, SetUnion& setUnion) {
  return closeOverGraph(corners.leftCorners, leftCornerComponents, setUnion, [&corners](std::uint32_t r, SetUnion& u) {
    for (TokenId token : corners.firstTokens[r]) u.addId(token);
  });
}

}  // namespace gramvik::analysis
