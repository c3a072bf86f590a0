// The names of a grammar as a notation can spell them: a letter, then
// letters and digits, and in ISO words of them with one blank between, in
// the W3C's also "-", "." and ":". Any character a notation cannot hold
// becomes "_", and a name so made that another already is, ignoring case,
// takes a number; so do the rules made for groups, named after their rule.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/folded_index.h"
#include "analysis/grammar_tree.h"
#include "checker/thread_pool.h"
#include "notation/notation.h"

namespace gramvik::notation {

class NameSpelling {
 public:
  NameSpelling(const analysis::GrammarTree& tree, Notation notation, ThreadPool& pool, std::vector<WriteNote>& notes);

  std::string_view operator[](analysis::NameId name) const noexcept { return spelled_[name]; }
  // The name of the next rule made for a group of `rule`: its name, "_" and
  // the first number that makes a name no other is. Rules of different
  // blocks may ask at once: a rule's numbers are its own, and the names it
  // makes, "rule_N", are made by no other rule.
  std::string madeFor(analysis::RuleId rule);

 private:
  void indexNames();
  bool taken(std::string_view name) const;

  const analysis::GrammarTree& tree_;
  std::vector<std::string_view> spelled_;            // by NameId
  std::vector<std::unique_ptr<std::string>> owned_;  // the names written otherwise than read
  std::vector<std::uint32_t> nextNumber_;            // by RuleId
  analysis::FoldedIndex index_;                      // every name spelled, made when first needed
  std::once_flag indexed_;
};

}  // namespace gramvik::notation
