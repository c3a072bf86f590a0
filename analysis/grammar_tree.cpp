#include "analysis/grammar_tree.h"

#include "text/case_fold.h"

namespace gramvik::analysis {

// Asked once, for the start symbol: a scan of the rules does.
RuleId GrammarTree::findRule(std::string_view name) const noexcept {
  for (RuleId r = 0; r < rules.size(); ++r)
    if (equalIgnoringCase(nameOf(r), name)) return r;
  return None;
}

}  // namespace gramvik::analysis
