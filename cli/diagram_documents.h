// What the files of the diagrams hold, apart from writing them: each rule's
// own SVG file, whose name boxes link to the other rules' files, and its
// section of the page of all rules, whose name boxes link to the page's
// headings; the page's head lists every rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/grammar_tree.h"
#include "cli/diagram_index.h"
#include "diagram/diagram.h"

namespace gramvik::cli {

class DiagramDocuments {
 public:
  explicit DiagramDocuments(const analysis::GrammarTree& tree);

  std::size_t ruleCount() const noexcept { return entries_.size(); }
  const IndexEntry& entryOf(analysis::RuleId rule) const { return entries_[rule]; }
  // "STEM.svg"
  std::string fileNameOf(analysis::RuleId rule) const { return entries_[rule].stem + ".svg"; }

  diagram::Diagram layOut(analysis::RuleId rule) const;
  void appendFile(analysis::RuleId rule, const diagram::Diagram& laidOut, std::string& out) const;
  void appendSection(analysis::RuleId rule, const diagram::Diagram& laidOut, std::string& out) const;
  // `source` names the grammar in the title; empty for standard input.
  std::string pageHead(std::string_view source) const { return indexHead(source, entries_); }

 private:
  const analysis::GrammarTree& tree_;
  std::vector<IndexEntry> entries_;
};

}  // namespace gramvik::cli
