// Grammars as textbooks, standards and specifications print them: the four
// notations Gramvik reads and writes, the tree and check-like result of a
// text read in one of them, the text of a tree written in one, and the
// notation a text is likely written in. The command line and the window
// need nothing else of this library.
//
//   lines  Gramvik's own: `Name = … .` on one line, no parentheses
//   wirth  Wirth's EBNF: `Name = … .` over any number of lines, ( ), (* *)
//   iso    ISO/IEC 14977: `Name = a, b ;`, | / !, (/ /), (: :), { }-, n * e,
//          e - f, ? … ?, (* *)
//   w3c    the XML specification's: `Name ::= …`, e? e* e+, e - f, #xN,
//          [a-z], [^…], [ wfc: … ], /* */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_result.h"
#include "analysis/grammar_tree.h"
#include "checker/check_result.h"
#include "checker/chunk_check.h"
#include "checker/thread_pool.h"
#include "notation/notation_fault.h"
#include "text/encoding.h"

namespace gramvik::notation {

enum class Notation : std::uint8_t { Lines, Wirth, Iso, W3c };

// "lines", "wirth", "iso", "w3c".
std::string_view notationName(Notation notation) noexcept;
std::optional<Notation> notationNamed(std::string_view name) noexcept;

// A grammar read: the faults of its text, what the check gives for it, and
// its tree when no fault stands.
struct ReadGrammar {
  Notation notation = Notation::Lines;
  // Every fault of a notation other than `lines`, in order of position;
  // `lines` has its faults in `check.faults`, as the check tells them.
  std::vector<NotationFault> faults;
  // The undefined names and the tables, filled as the check fills them
  // when no fault stands; in UTF-8 for the other notations.
  CheckResult check;
  analysis::GrammarTree tree;  // empty unless the gate passed

  bool gatePassed() const noexcept { return faults.empty() && check.gatePassed(); }
  // The lines that hold a fault, each once, in order.
  std::vector<std::size_t> faultyLines() const;
};

inline constexpr std::size_t ReadChunkBytes = std::size_t{1} << 20;

// Reads `text`, in `encoding`, as a grammar in `notation`, in chunks of
// about `chunkBytes` on the pool; the result depends on neither. A Ctrl-Z
// that starts a line ends a text file there.
ReadGrammar readGrammar(std::string_view text, Encoding encoding, LineEnds lineEnds, Notation notation,
                        ThreadPool& pool, std::size_t chunkBytes = ReadChunkBytes);

// The analysis of a grammar read, or the verdict that it was not analysed.
analysis::AnalysisResult analyseGrammar(ReadGrammar&& grammar, ThreadPool& pool,
                                        std::optional<std::string_view> start = std::nullopt);

// "::=" is w3c; a "," or ";" between parts of rules outside terminals and
// comments is iso; a rule over several lines, or a "(" outside terminals,
// is wirth; anything else is lines.
Notation detectNotation(std::string_view text, Encoding encoding);

}  // namespace gramvik::notation
