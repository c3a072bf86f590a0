// The rules of an analysed grammar by name, compared ignoring letter case:
// how the view finds the rule of the line the caret is on, and the rule
// kept selected from one analysis to the next.
#pragma once

#include <string_view>

#include "analysis/folded_index.h"
#include "analysis/grammar_tree.h"

namespace gramvik::window {

class RuleIndex {
 public:
  RuleIndex() = default;
  explicit RuleIndex(const analysis::GrammarTree& tree);

  // The rule named `name` (UTF-8), or analysis::None.
  analysis::RuleId find(std::string_view name) const noexcept;

 private:
  const analysis::GrammarTree* tree_ = nullptr;
  analysis::FoldedIndex index_;
};

}  // namespace gramvik::window
