/*
 * Turns the rules of a grammar tree into the text of their SVG files and page sections. The
 * constructor gives each rule its name and stem, stored at the rule's own number, and the drawing
 * methods only read them. A caller lays a rule out once and passes that layout to both append
 * methods, which differ in where the name boxes link.
 */
#include "cli/diagram_documents.h"

#include "cli/diagram_names.h"
#include "diagram/layout.h"
#include "diagram/rule_expression.h"
#include "diagram/svg_writer.h"

namespace gramvik::cli {
namespace {

using analysis::GrammarTree;
using analysis::RuleId;

// A file links to the other files; the page to its own headings.
enum class Links { ToFiles, ToHeadings };

// The function returned holds references to the tree and the entries, so it must not outlive them.
diagram::LinkOf linkOf(const GrammarTree& tree, const std::vector<IndexEntry>& entries, Links links) {
  return [&tree, &entries, links](const diagram::Box& box, std::string& href) {
    if (box.symbol == diagram::NoSymbol) return false;
    const RuleId rule = tree.names[box.symbol].rule;
    // A symbol that no rule defines has nothing to point at, so its box gets no link.
    if (rule == analysis::None) return false;
    if (links == Links::ToHeadings) {
      appendHeadingLink(entries[rule].stem, href);
    } else {
      appendPercentEncoded(entries[rule].stem, href);
      href += ".svg";
    }
    return true;
  };
}

}  // namespace

// The tree is kept by reference and must outlive this object.
DiagramDocuments::DiagramDocuments(const GrammarTree& tree) : tree_(tree) {
  entries_.reserve(tree.rules.size());
  for (RuleId r = 0; r < tree.rules.size(); ++r)
    entries_.push_back({std::string(tree.nameOf(r)), diagramStem(tree.nameOf(r), r)});
}

diagram::Diagram DiagramDocuments::layOut(RuleId rule) const {
  return diagram::layOut(diagram::ruleExpression(tree_, rule), diagram::svgTextWidths());
}

void DiagramDocuments::appendFile(RuleId rule, const diagram::Diagram& laidOut, std::string& out) const {
  diagram::appendSvg(laidOut, {entries_[rule].name, true, linkOf(tree_, entries_, Links::ToFiles)}, out);
}

void DiagramDocuments::appendSection(RuleId rule, const diagram::Diagram& laidOut, std::string& out) const {
  appendSectionHead(entries_[rule], out);
  diagram::appendSvg(laidOut, {entries_[rule].name, false, linkOf(tree_, entries_, Links::ToHeadings)}, out);
  out += SectionTail;
}

}  // namespace gramvik::cli
