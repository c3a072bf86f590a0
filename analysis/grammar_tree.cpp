#include "analysis/grammar_tree.h"

#include <algorithm>

#include "text/case_fold.h"

namespace gramvik::analysis {

// Asked once, for the start symbol: a scan of the rules does.
RuleId GrammarTree::findRule(std::string_view name) const noexcept {
  for (RuleId r = 0; r < rules.size(); ++r)
    if (equalIgnoringCase(nameOf(r), name)) return r;
  return None;
}

const CharacterSet* GrammarTree::classOf(TokenId token) const noexcept {
  const auto found = std::lower_bound(classes.begin(), classes.end(), token,
                                      [](const CharacterSet& c, TokenId t) { return c.token < t; });
  return found != classes.end() && found->token == token ? &*found : nullptr;
}

}  // namespace gramvik::analysis
