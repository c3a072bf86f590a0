// A grammar tree as text that compares and prints in one piece: each node
// as kind@line:column, its children in parentheses. E expression, A
// alternative, O option, R repetition, G group, P one or more, X exception,
// N name, T terminal, C character class, S special sequence, W constraint,
// "" the empty terminal; a leaf's name, token or text follows its letter.
#pragma once

#include <string>
#include <vector>

#include "analysis/grammar_tree.h"

namespace gramvik::test {

inline void renderNode(const analysis::GrammarTree& tree, analysis::NodeIndex n, std::string& out,
                       bool positions = true) {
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
    case NodeKind::Name: out.append("N").append(tree.names[node.symbol].text); break;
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
    renderNode(tree, children[i], out, positions);
  }
  out += ")";
}

// Each rule as NAME@LINE: TREE, or NAME: TREE without positions.
inline std::vector<std::string> renderedRules(const analysis::GrammarTree& tree, bool positions = true) {
  std::vector<std::string> out;
  for (analysis::RuleId r = 0; r < tree.rules.size(); ++r) {
    std::string rule(tree.nameOf(r));
    if (positions) {
      rule += '@';
      rule += std::to_string(tree.rules[r].position.line);
    }
    rule += ": ";
    renderNode(tree, tree.rules[r].expression, rule, positions);
    out.push_back(rule);
  }
  return out;
}

}  // namespace gramvik::test
