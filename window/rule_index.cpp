/*
 * Files each rule's id under the folded hash of its name and finds it again through the same hash;
 * the names stay in the tree, which must outlive the index.
 */
#include "window/rule_index.h"

namespace gramvik::window {

using analysis::RuleId;

RuleIndex::RuleIndex(const analysis::GrammarTree& tree) : tree_(&tree) {
  for (RuleId r = 0; r < tree.rules.size(); ++r) index_.insert(r, foldedHash(tree.nameOf(r)));
}

RuleId RuleIndex::find(std::string_view name) const noexcept {
  // An index built without a tree finds nothing.
  if (!tree_) return analysis::None;
  const std::uint32_t found = index_.find(name, foldedHash(name), [this](std::uint32_t r) { return tree_->nameOf(r); });
  return found == analysis::FoldedIndex::Absent ? analysis::None : found;
}

}  // namespace gramvik::window
