/*
 * Turns flags, components and use lists that are already worked out into findings. The functions
 * share no state: each walks the rules, names or nodes in order and appends to `out` without
 * clearing it, so they can be run in a row on one vector. reachableFrom makes flags of the form
 * that findUnreachable and findNodeFindings read.
 */
#include "analysis/rule_findings.h"

#include "analysis/name_suggestion.h"
#include "text/utf8.h"

namespace gramvik::analysis {
namespace {

Finding about(FindingCode code, Position position, NameId name) {
  Finding f;
  f.code = code;
  f.position = position;
  f.names.push_back(name);
  return f;
}

// Needs at least one member, as the first gives the finding its position. The related positions
// and the names run in parallel: entry i of both is the same rule.
Finding cycle(FindingCode code, const GrammarTree& tree, std::span<const std::uint32_t> members) {
  Finding f;
  f.code = code;
  f.position = tree.rules[members.front()].position;
  for (std::uint32_t r : members) {
    f.related.push_back(tree.rules[r].position);
    f.names.push_back(tree.rules[r].name);
  }
  return f;
}

}  // namespace

void findDuplicateRules(const GrammarTree& tree, std::vector<Finding>& out) {
  for (RuleId r = 0; r < tree.rules.size(); ++r) {
    const auto lines = tree.definitionsOf(r);
    // The first line is the definition that the others repeat, so the count starts at 1: a rule
    // defined on three lines gives two findings, each related to the rule's own position.
    for (std::size_t d = 1; d < lines.size(); ++d) {
      const RuleLine& line = tree.lines[lines[d]];
      Finding f = about(FindingCode::DuplicateRule, {line.line, line.nameColumn}, tree.rules[r].name);
      f.related.push_back(tree.rules[r].position);
      out.push_back(std::move(f));
    }
  }
}

void findUnreachable(const GrammarTree& tree, const std::vector<std::uint8_t>& reachable, std::vector<Finding>& out) {
  for (RuleId r = 0; r < tree.rules.size(); ++r)
    if (!reachable[r]) out.push_back(about(FindingCode::Unreachable, tree.rules[r].position, tree.rules[r].name));
}

void findUnproductive(const GrammarTree& tree, const std::vector<std::uint8_t>& productive, std::vector<Finding>& out) {
  for (RuleId r = 0; r < tree.rules.size(); ++r)
    if (!productive[r]) out.push_back(about(FindingCode::Unproductive, tree.rules[r].position, tree.rules[r].name));
}

void findCycles(const GrammarTree& tree, const Components& singles, const Components& leftCorners,
                std::vector<Finding>& out) {
  // Every single is a left corner, so a circular component lies inside a
  // component of left corners, and is it when it is as large.
  std::vector<std::uint8_t> alsoCircular(leftCorners.cyclic.size(), 0);
  for (std::uint32_t c = 0; c < singles.cyclic.size(); ++c) {
    if (!singles.cyclic[c]) continue;
    const auto members = singles.members[c];
    out.push_back(cycle(FindingCode::Circular, tree, members));
    // Any member would do here, since all lie in the same component of left corners. As
    // containment is given, comparing sizes is enough: a circular pair inside a left-corner
    // component of three gives both a Circular and a LeftRecursion finding, but a pair that is the
    // whole component gives only Circular.
    const std::uint32_t around = leftCorners.of[members.front()];
    if (leftCorners.members[around].size() == members.size()) alsoCircular[around] = 1;
  }
  for (std::uint32_t c = 0; c < leftCorners.cyclic.size(); ++c)
    if (leftCorners.cyclic[c] && !alsoCircular[c])
      out.push_back(cycle(FindingCode::LeftRecursion, tree, leftCorners.members[c]));
}

void findNodeFindings(const GrammarTree& tree, const RuleForest& forest, const std::vector<std::uint8_t>& reachable,
                      std::vector<Finding>& out) {
  for (RuleId r = 0; r < tree.rules.size(); ++r) {
    for (NodeIndex n : forest.nodesOf(r)) {
      const NodeKind kind = tree.nodes[n].kind;
      FindingCode code;
      if (kind == NodeKind::EmptyTerminal)
        code = FindingCode::EmptyTerminal;
      else if ((kind == NodeKind::Exception || kind == NodeKind::SpecialSequence) && reachable[r])
        code = FindingCode::Unsupported;
      else
        continue;
      Finding f;
      f.code = code;
      f.position = tree.nodes[n].position;
      // These findings carry the node instead of a name, so `names` stays empty.
      f.node = n;
      out.push_back(std::move(f));
    }
  }
}

void findMixedScripts(const GrammarTree& tree, std::vector<Finding>& out) {
  for (NameId id = 0; id < tree.names.size(); ++id) {
    const Name& name = tree.names[id];
    bool latin = false, cyrillic = false;
    // nextCodePoint moves i on, so the loop has no step of its own. Digits, signs and letters
    // outside the two ranges count for neither script.
    for (std::size_t i = 0; i < name.text.size();) {
      const char32_t c = nextCodePoint(name.text, i);
      latin = latin || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
      cyrillic = cyrillic || (c >= U'\u0410' && c <= U'\u044F');
    }
    if (latin && cyrillic) out.push_back(about(FindingCode::MixedScript, name.firstOccurrence, id));
  }
}

void findMisspellings(const GrammarTree& tree, const CheckResult& check, std::vector<Finding>& out) {
  if (check.undefinedNames.empty()) return;
  const NameSuggestions suggestions(tree);
  // Finds a name's id by its folded text, since the check gives an undefined name as text and not
  // as an id.
  FoldedIndex names;
  for (NameId id = 0; id < tree.names.size(); ++id) names.insert(id, foldedHash(tree.names[id].text));
  for (const UndefinedName& undefined : check.undefinedNames) {
    const std::string name = utf8Of(undefined.name, check.encoding);
    const RuleId suggested = suggestions.suggest(name);
    if (suggested == None) continue;
    const NameId id = names.find(name, foldedHash(name), [&tree](NameId n) { return tree.names[n].text; });
    Finding f = about(FindingCode::DidYouMean, {undefined.line, undefined.span.begin}, id);
    f.names.push_back(tree.rules[suggested].name);
    f.related.push_back(tree.rules[suggested].position);
    out.push_back(std::move(f));
  }
}

void findStartSymbol(const GrammarTree& tree, const RuleLists& uses, RuleId start, std::vector<Finding>& out) {
  // A rule's use of itself does not count, so a recursive rule that no other rule names is still
  // unused.
  std::vector<std::uint8_t> usedByAnother(tree.rules.size(), 0);
  for (RuleId r = 0; r < tree.rules.size(); ++r)
    for (std::uint32_t used : uses[r])
      if (used != r) usedByAnother[used] = 1;
  RuleId unused = None;
  for (RuleId r = 0; r < tree.rules.size(); ++r) {
    if (usedByAnother[r]) continue;
    // A second unused rule leaves no single candidate, so nothing is reported.
    if (unused != None) return;
    unused = r;
  }
  if (unused != None && unused != start)
    out.push_back(about(FindingCode::StartSymbol, tree.rules[unused].position, tree.rules[unused].name));
}

std::vector<std::uint8_t> reachableFrom(RuleId start, const RuleLists& uses) {
  // `begin` holds one offset more than there are rules: the end of the last list.
  std::vector<std::uint8_t> reached(uses.begin.size() - 1, 0);
  if (start == None) return reached;
  std::vector<std::uint32_t> work{start};
  reached[start] = 1;
  while (!work.empty()) {
    const std::uint32_t r = work.back();
    work.pop_back();
    for (std::uint32_t used : uses[r]) {
      if (reached[used]) continue;
      // Marked when pushed, not when popped, so each rule enters the work list at most once and
      // cycles end.
      reached[used] = 1;
      work.push_back(used);
    }
  }
  return reached;
}

}  // namespace gramvik::analysis
