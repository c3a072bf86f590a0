// The syntax diagrams of a grammar's rules, drawn on the threads of a pool
// a wave of rules at a time, and written by the calling thread alone, in
// rule order, while the next wave is drawn: each rule's NAME.svg and the
// page of them all, each file whole. Only one thread writes, since more of
// them would only wait for each other on the folder; the page is written
// as its sections come, so that no more than two waves are held.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/grammar_tree.h"
#include "checker/thread_pool.h"
#include "cli/diagram_documents.h"
#include "cli/output_folder.h"

namespace gramvik::cli {

// Where a run writes: each rule's file and index.html into a folder, a
// page of its own, or both.
struct DiagramTargets {
  OutputFolder* folder = nullptr;
  OutputFolder* pageFolder = nullptr;
  std::string pageName;
};

class DiagramRun {
 public:
  // `source` names the grammar in the page's title; empty for standard
  // input.
  DiagramRun(const analysis::GrammarTree& tree, std::string_view source);

  // Throws NotAFile, before anything is written, when a rule's file or
  // index.html is not a file to replace.
  void expectFilesReplaceable(const OutputFolder& folder) const;

  // Draws every rule and writes the targets, the pages last. Throws what
  // the folders throw; what is in place then is told by the counts below.
  void write(ThreadPool& pool, const DiagramTargets& targets);

  std::size_t ruleCount() const noexcept { return documents_.ruleCount(); }
  const std::string& nameOf(analysis::RuleId rule) const { return documents_.entryOf(rule).name; }
  // The rules whose files are new: the first ones, in rule order.
  std::size_t rulesWritten() const noexcept { return rulesWritten_; }
  bool indexWritten() const noexcept { return indexWritten_; }
  bool pageWritten() const noexcept { return pageWritten_; }

 private:
  // What is drawn of a wave of rules: each one's file, when the files are
  // written, and its section of the page.
  struct Drawn {
    std::size_t first = 0;
    std::vector<std::string> files, sections;
  };
  void drawWave(ThreadPool& pool, std::size_t first, bool files, Drawn& drawn) const;
  void writeWave(const Drawn& drawn, OutputFolder* folder, std::optional<FileReplacement>& index,
                 std::optional<FileReplacement>& page);

  DiagramDocuments documents_;
  std::string source_;
  std::size_t rulesWritten_ = 0;
  bool indexWritten_ = false;
  bool pageWritten_ = false;
};

}  // namespace gramvik::cli
