// A stage of the command line: one output made from the values that a run
// computes once (the grammar's check, its tree, its analysis), with the
// options that ask for it declared beside it. The stages are listed in
// stages.cpp and run in that order, each a consumer of the same values;
// none calls another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/analysis_result.h"
#include "checker/check_result.h"
#include "checker/thread_pool.h"
#include "cli/option_list.h"
#include "cli/options.h"
#include "cli/output.h"

namespace gramvik::cli {

// What a stage needs of the grammar, each more than the one before.
enum class Needs : std::uint8_t {
  Nothing,   // the stage was not asked for
  Check,     // the check's result
  Tree,      // and the tree of the rules, when the check passed its gate
  Analysis,  // and the analysis, from the start symbol
};

// The grammar's values, each computed once, when some stage needs it.
struct Grammar {
  std::string text;  // the whole text, kept when more than the check is needed
  CheckResult check;
  // When a stage needs it; the tree is then in it.
  std::optional<analysis::AnalysisResult> analysis;
  // The tree of the rules, when a stage needs it and the check passed its
  // gate; else empty.
  const analysis::GrammarTree& tree() const noexcept { return analysis ? analysis->tree : ownTree; }
  analysis::GrammarTree ownTree;  // the tree before the analysis takes it
};

// How a grammar's input becomes its check and, when needed, its tree.
// Gramvik's own notation, a rule a line, is read unless a stage reads
// another notation itself.
class GrammarReader {
 public:
  virtual ~GrammarReader() = default;
  // Reads the open input `fd` into `grammar`. Throws std::system_error
  // when the input cannot be read, std::bad_alloc when it cannot be held.
  virtual void read(int fd, const Options& options, Needs needs, ThreadPool& pool, Grammar& grammar) const = 0;
};

class Stage {
 public:
  virtual ~Stage() = default;

  virtual void declareOptions(OptionList& list) = 0;
  // Once the arguments are parsed: what is wrong with the stage's options,
  // or empty.
  virtual std::string usageFault(const Options&) const { return {}; }
  virtual Needs needs() const = 0;
  // A stage that reads the grammar in another notation gives its reader.
  virtual const GrammarReader* reader() const { return nullptr; }

  // Writes the stage's output. Returns the exit status it calls for: 0, 1
  // for a message, or 2 for a failure of the system, told on standard
  // error, which ends the run.
  virtual int write(const Grammar& grammar, Output& out) = 0;
};

}  // namespace gramvik::cli
