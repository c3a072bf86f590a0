#include "diagram/rule_expression.h"

#include <vector>

namespace gramvik::diagram {
namespace {

using analysis::GrammarTree;
using analysis::NodeKind;

Position placeOf(const analysis::Node& node) { return {node.position.line, node.position.column}; }

// Opens the group that `node` is, or adds the leaf it is; false for a leaf.
bool enter(const GrammarTree& tree, const analysis::Node& node, ExpressionBuilder& builder) {
  switch (node.kind) {
    case NodeKind::Expression: builder.open(diagram::NodeKind::Choice, placeOf(node)); return true;
    case NodeKind::Alternative: builder.open(diagram::NodeKind::Sequence, placeOf(node)); return true;
    case NodeKind::Option: builder.open(diagram::NodeKind::Option, placeOf(node)); return true;
    case NodeKind::Repetition: builder.open(diagram::NodeKind::Repetition, placeOf(node)); return true;
    case NodeKind::OneOrMore: builder.open(diagram::NodeKind::Loop, placeOf(node)); return true;
    // A group is drawn as its expression: a sequence of one part is that part.
    case NodeKind::Group: builder.open(diagram::NodeKind::Sequence, placeOf(node)); return true;
    case NodeKind::Name:
      builder.leaf(diagram::NodeKind::Name, tree.names[node.symbol].text, placeOf(node), node.symbol);
      return false;
    case NodeKind::Terminal:
    case NodeKind::EmptyTerminal:
    case NodeKind::CharacterClass:
      builder.leaf(diagram::NodeKind::Terminal, tree.tokens[node.symbol], placeOf(node), node.symbol);
      return false;
    // Drawn as their text, what they hold included.
    case NodeKind::Exception:
    case NodeKind::SpecialSequence:
    case NodeKind::Constraint:
      builder.leaf(diagram::NodeKind::Text, tree.texts[node.symbol], placeOf(node));
      return false;
  }
  return false;
}

}  // namespace

Expression ruleExpression(const GrammarTree& tree, analysis::RuleId rule) {
  struct Open {
    analysis::NodeIndex node;
    std::uint32_t next;  // its child to enter next
  };
  ExpressionBuilder builder;
  std::vector<Open> open;
  const analysis::NodeIndex root = tree.rules[rule].expression;
  if (enter(tree, tree.nodes[root], builder)) open.push_back({root, 0});
  while (!open.empty()) {
    Open& top = open.back();
    const auto children = tree.childrenOf(top.node);
    if (top.next == children.size()) {
      builder.close();
      open.pop_back();
      continue;
    }
    const analysis::NodeIndex child = children[top.next++];
    if (enter(tree, tree.nodes[child], builder)) open.push_back({child, 0});
  }
  return builder.finish();
}

}  // namespace gramvik::diagram
