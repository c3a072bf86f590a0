/*
 * Reads a grammar by one of two paths, chosen by what the later stages need: a check of chunks
 * straight from the descriptor, or the whole text, its check and its tree.
 */
#include "cli/lines_reader.h"

#include "analysis/tree_building.h"
#include "checker/check_engine.h"
#include "cli/whole_input.h"
#include "reading/chunk_reader.h"

namespace gramvik::cli {
namespace {

class LinesReader final : public GrammarReader {
 public:
  void read(int fd, const Options& options, Needs needs, ThreadPool& pool, Grammar& grammar) const override {
    // Relies on the order of the Needs enumerators, from the least needed to the most.
    if (needs <= Needs::Check) {
      ChunkReader reader(fd, DefaultChunkBytes);
      grammar.check = checkGrammar(reader, options.encoding, LineEnds::TextFile, pool);
      return;
    }
    grammar.text = readWhole(fd);
    grammar.check = checkText(grammar.text, options.encoding, LineEnds::TextFile, pool);
    // A grammar that fails the gate keeps its text and check but gets no tree here.
    if (grammar.check.gatePassed())
      grammar.ownTree = analysis::buildGrammarTree(grammar.text, options.encoding, LineEnds::TextFile, pool);
  }
};

}  // namespace

const GrammarReader& linesReader() {
  static const LinesReader reader;
  return reader;
}

}  // namespace gramvik::cli
