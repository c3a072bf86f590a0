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

// What writing a grammar in another notation did: a name written otherwise,
// as the notation cannot spell it, or a rule made of a group that `lines`
// cannot hold where it stands.
struct WriteNote {
  enum class Kind : std::uint8_t { Renamed, Made };
  Kind kind = Kind::Renamed;
  std::string name;   // as written
  std::string from;   // Renamed: the name as read; Made: the rule the group stands in
  Position position;  // Renamed: the name's first occurrence; Made: the group's "("
  friend bool operator==(const WriteNote&, const WriteNote&) = default;
};

// What a notation cannot hold, where it is.
struct Refusal {
  enum class Kind : std::uint8_t { CharacterClass, Exception, SpecialSequence, Constraint, Terminal };
  Kind kind = Kind::CharacterClass;
  Position position;
  std::string text;  // as read: the class, the terminal, the text of the rest
  friend bool operator==(const Refusal&, const Refusal&) = default;
};

struct WrittenGrammar {
  std::string text;  // UTF-8, one rule a line unless a rule is too long; empty when anything is refused
  std::vector<WriteNote> notes;
  std::vector<Refusal> refused;  // in the order of the rules written
};

// Writes `tree` in `notation`: the rules in their order, each with the
// alternatives of all its definitions, names as the notation can spell
// them, every terminal as read. Rules longer than 100 characters break
// before their "|", with the alternatives aligned. Blocks of rules are
// written on the pool at once.
WrittenGrammar writeGrammar(const analysis::GrammarTree& tree, Notation notation, ThreadPool& pool);

// The lines of standard error that tell what a conversion did, and what it
// could not.
std::string noteLine(const WriteNote& note, Notation notation);
std::string refusalLine(const Refusal& refusal, Notation notation);

}  // namespace gramvik::notation
