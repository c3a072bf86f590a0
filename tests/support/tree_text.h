// A grammar tree as text that compares and prints in one piece: each node
// as kind@line:column, its children in parentheses. E expression, A
// alternative, O option, R repetition, G group, P one or more, X exception,
// N name, T terminal, C character class, S special sequence, W constraint,
// "" the empty terminal; a leaf's name, token or text follows its letter.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "analysis/grammar_tree.h"

namespace gramvik::test {

// Names found in `renames` are shown as it renames them.
using Renames = std::map<std::string, std::string>;

inline const std::string& renamed(const std::string& name, const Renames* renames) {
  if (renames == nullptr) return name;
  const auto found = renames->find(name);
  return found == renames->end() ? name : found->second;
}

inline void renderNode(const analysis::GrammarTree& tree, analysis::NodeIndex n, std::string& out,
                       bool positions = true, const Renames* renames = nullptr) {
  using analysis::NodeKind;
  const analysis::Node& node = tree.nodes[n];
  switch (node.kind) {
    case NodeKind::Expression: out += "E"; break;
    case NodeKind::Alternative: out += "A"; break;
    case NodeKind::Option: out += "O"; break;
    case NodeKind::Repetition: out += "R"; break;
    case NodeKind::Group: out += "G"; break;
    case NodeKind::OneOrMore: out += "P"; break;
    case NodeKind::Exception: out += "X"; break;
    case NodeKind::Name: out.append("N").append(renamed(tree.names[node.symbol].text, renames)); break;
    case NodeKind::Terminal: out.append("T").append(tree.tokens[node.symbol]); break;
    case NodeKind::EmptyTerminal: out += "\"\""; break;
    case NodeKind::CharacterClass: out.append("C").append(tree.tokens[node.symbol]); break;
    case NodeKind::SpecialSequence: out.append("S").append(tree.texts[node.symbol]); break;
    case NodeKind::Constraint: out.append("W").append(tree.texts[node.symbol]); break;
  }
  if (positions) {
    out += '@';
    out += std::to_string(node.position.line);
    out += ':';
    out += std::to_string(node.position.column);
  }
  const auto children = tree.childrenOf(n);
  if (children.empty()) return;
  out += "(";
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (i > 0) out += " ";
    renderNode(tree, children[i], out, positions, renames);
  }
  out += ")";
}

// Each rule as NAME@LINE: TREE, or NAME: TREE without positions.
inline std::vector<std::string> renderedRules(const analysis::GrammarTree& tree, bool positions = true,
                                              const Renames* renames = nullptr) {
  std::vector<std::string> out;
  for (analysis::RuleId r = 0; r < tree.rules.size(); ++r) {
    std::string rule = renamed(tree.names[tree.rules[r].name].text, renames);
    if (positions) {
      rule += '@';
      rule += std::to_string(tree.rules[r].position.line);
    }
    rule += ": ";
    renderNode(tree, tree.rules[r].expression, rule, positions, renames);
    out.push_back(rule);
  }
  return out;
}

}  // namespace gramvik::test
