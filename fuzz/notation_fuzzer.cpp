// Arbitrary bytes read as a grammar in one notation (the target is built
// once for each reader: FUZZED_NOTATION names it), and written in every
// notation. Aborts when one of these fails to hold:
//  - every fault lies in the text, in order, with a message;
//  - a grammar without faults is a tree in form: each kind with the
//    children it has, parents before children, symbols in their tables;
//    its tables are what the tree holds;
//  - the same bytes read again, in chunks of 16 bytes to 4 KiB on 1 to 8
//    threads, give the same faults, tree and tables;
//  - each writer writes the same on 1 to 8 threads;
//  - what each writer writes, unless it refuses something, reads back in
//    its notation without a fault, as the same tree where the notation
//    holds every kind of node of it, and, but for the constraints written
//    as comments, as the same text when written again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "notation/fault_text.h"
#include "notation/notation.h"
#include "tests/support/tree_text.h"
#include "text/utf8.h"

namespace {

using namespace gramvik;
using namespace gramvik::notation;
using analysis::NodeKind;

void require(bool holds, const char* law) {
  if (holds) return;
  std::fprintf(stderr, "law does not hold: %s\n", law);
  std::abort();
}

constexpr Notation Fuzzed = Notation::FUZZED_NOTATION;
constexpr Notation All[] = {Notation::Lines, Notation::Wirth, Notation::Iso, Notation::W3c};

ReadGrammar read(std::string_view text, Notation notation, unsigned threads = 1,
                 std::size_t chunkBytes = ReadChunkBytes) {
  ThreadPool pool(threads);
  return readGrammar(text, Encoding::Utf8, LineEnds::AsGiven, notation, pool, chunkBytes);
}

bool isFactor(NodeKind kind) { return kind != NodeKind::Expression && kind != NodeKind::Alternative; }

void requireTreeInForm(const analysis::GrammarTree& tree) {
  const auto kindOf = [&tree](analysis::NodeIndex n) { return tree.nodes[n].kind; };
  for (analysis::NodeIndex n = 0; n < tree.nodes.size(); ++n) {
    const analysis::Node& node = tree.nodes[n];
    require(std::size_t{node.firstChild} + node.childCount <= tree.children.size(), "children in the tree");
    const auto children = tree.childrenOf(n);
    for (analysis::NodeIndex c : children) require(c < tree.nodes.size(), "a child is a node");
    switch (node.kind) {
      case NodeKind::Expression:
        require(!children.empty(), "an expression has alternatives");
        for (analysis::NodeIndex c : children) require(kindOf(c) == NodeKind::Alternative, "alternatives");
        break;
      case NodeKind::Alternative:
        for (analysis::NodeIndex c : children) require(isFactor(kindOf(c)), "an alternative holds factors");
        break;
      case NodeKind::Option:
      case NodeKind::Repetition:
      case NodeKind::Group:
      case NodeKind::OneOrMore:
        require(children.size() == 1 && kindOf(children[0]) == NodeKind::Expression, "one expression inside");
        break;
      case NodeKind::Exception:
        require(children.size() == 2 && kindOf(children[0]) == NodeKind::Expression &&
                    kindOf(children[1]) == NodeKind::Expression,
                "an exception of two expressions");
        require(node.symbol < tree.texts.size(), "an exception's text");
        break;
      case NodeKind::Name: require(children.empty() && node.symbol < tree.names.size(), "a name"); break;
      case NodeKind::Terminal:
      case NodeKind::EmptyTerminal:
        require(children.empty() && node.symbol < tree.tokens.size() && tree.classOf(node.symbol) == nullptr,
                "a terminal");
        require(tree.tokens[node.symbol].empty() == (node.kind == NodeKind::EmptyTerminal), "an empty terminal");
        break;
      case NodeKind::CharacterClass:
        require(children.empty() && node.symbol < tree.tokens.size() && tree.classOf(node.symbol) != nullptr,
                "a class");
        break;
      case NodeKind::SpecialSequence:
      case NodeKind::Constraint: require(children.empty() && node.symbol < tree.texts.size(), "a text"); break;
    }
  }
  // Within a rule line's run of nodes, a parent comes before its children;
  // the expressions of rules of several lines come after all the runs.
  std::size_t merged = 0;
  for (const analysis::Rule& rule : tree.rules) merged += rule.definitionCount > 1 ? 1 : 0;
  for (std::size_t line = 0; line < tree.lines.size(); ++line) {
    const analysis::NodeIndex begin = tree.lines[line].expression;
    const std::size_t end = line + 1 < tree.lines.size() ? tree.lines[line + 1].expression : tree.nodes.size() - merged;
    for (analysis::NodeIndex n = begin; n < end; ++n)
      for (analysis::NodeIndex c : tree.childrenOf(n)) require(c > n && c < end, "pre-order in a rule line");
  }
}

void requireTablesOfTree(const ReadGrammar& grammar) {
  const analysis::GrammarTree& tree = grammar.tree;
  std::vector<std::string> terminals;
  for (analysis::TokenId t = 0; t < tree.tokens.size(); ++t)
    if (tree.classOf(t) == nullptr) terminals.push_back(tree.tokens[t]);
  require(grammar.check.Terminals.entries() == terminals, "the terminals are the tree's");
  require(grammar.check.LeftNames.size() == tree.lines.size(), "a nonterminal for each definition");
  std::size_t undefined = 0;
  for (const analysis::Name& name : tree.names) undefined += name.rule == analysis::None ? 1 : 0;
  require(grammar.check.undefinedNames.size() == undefined, "the undefined names are the tree's");
}

void requireFaultsInText(const ReadGrammar& grammar, std::string_view text) {
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  Position last;
  for (const NotationFault& f : grammar.faults) {
    require(f.position.line >= 1 && f.position.line <= lines && f.position.column >= 1, "a fault in the text");
    require(!faultMessage(f).empty(), "a fault has a message");
    require(last <= f.position || f.kind == FaultKind::UnclosedComment, "faults in order");
    last = f.position;
  }
}

std::string shown(const ReadGrammar& grammar, bool positions = true) {
  std::string out;
  for (const NotationFault& f : grammar.faults) out += faultLine(f) + "\n";
  if (!grammar.gatePassed()) return out;
  for (const std::string& rule : test::renderedRules(grammar.tree, positions)) out += rule + "\n";
  for (const std::string& t : grammar.check.Terminals.entries()) out += "t " + t + "\n";
  for (const std::string& n : grammar.check.LeftNames.entries()) out += "n " + n + "\n";
  for (const UndefinedName& u : grammar.check.undefinedNames) out += "u " + u.name + "\n";
  return out;
}

bool holdsAll(const analysis::GrammarTree& tree, Notation notation) {
  for (const analysis::Node& node : tree.nodes) {
    if (node.kind == NodeKind::Group && notation == Notation::Lines) return false;
    if (node.kind == NodeKind::OneOrMore && (notation == Notation::Lines || notation == Notation::Wirth)) return false;
    if (node.kind == NodeKind::Constraint && notation != Notation::W3c) return false;
  }
  return true;
}

bool hasConstraint(const analysis::GrammarTree& tree) {
  for (const analysis::Node& node : tree.nodes)
    if (node.kind == NodeKind::Constraint) return true;
  return false;
}

void requireRoundTrips(const ReadGrammar& grammar, unsigned threads) {
  ThreadPool one(1), pool(threads);
  for (Notation to : All) {
    const WrittenGrammar written = writeGrammar(grammar.tree, to, one);
    const WrittenGrammar inBlocks = writeGrammar(grammar.tree, to, pool);
    require(inBlocks.text == written.text && inBlocks.notes == written.notes && inBlocks.refused == written.refused,
            "the same writing on several threads");
    if (!written.refused.empty()) {
      require(written.text.empty(), "nothing written when anything is refused");
      continue;
    }
    const ReadGrammar back = read(written.text, to);
    require(back.gatePassed(), "what is written reads back without a fault");
    test::Renames renames;
    for (const WriteNote& note : written.notes)
      if (note.kind == WriteNote::Kind::Renamed) renames[note.from] = note.name;
    require(back.tree.rules.size() >= grammar.tree.rules.size(), "every rule written");
    if (holdsAll(grammar.tree, to))
      require(test::renderedRules(back.tree, false) == test::renderedRules(grammar.tree, false, &renames),
              "what is written reads back as the same tree");
    // Constraints written as comments are read no more.
    if (to == Notation::W3c || !hasConstraint(grammar.tree))
      require(writeGrammar(back.tree, to, one).text == written.text, "what is read back is written again alike");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!isWellFormedUtf8(text)) {
    std::string repaired;
    repairUtf8(text, repaired);
    text.swap(repaired);
  }
  const ReadGrammar grammar = read(text, Fuzzed);
  requireFaultsInText(grammar, text);
  const std::string first = shown(grammar);

  std::uint32_t mix = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) mix = (mix ^ data[i]) * 16777619u;
  const std::size_t chunkBytes = std::size_t{16} << ((mix >> 3) % 9);
  require(shown(read(text, Fuzzed, 1 + mix % 8, chunkBytes)) == first,
          "the same result when read again, in chunks on several threads");
  if (!grammar.gatePassed()) return 0;
  requireTreeInForm(grammar.tree);
  requireTablesOfTree(grammar);
  requireRoundTrips(grammar, 1 + mix % 8);
  return 0;
}
