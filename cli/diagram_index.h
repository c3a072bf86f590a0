// index.html of the diagrams: every rule in rule order under its name as a
// heading, its diagram drawn in the page so that its name boxes lead to
// the rules' headings. Written as XHTML that is also HTML, every text
// escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gramvik::cli {

struct IndexEntry {
  std::string name;  // UTF-8, as the heading
  std::string stem;  // the heading's id and the diagram's file name
  std::string svg;   // the diagram, linking to the headings
};

// `source` names the grammar in the title; empty for standard input.
std::string diagramIndex(std::string_view source, const std::vector<IndexEntry>& entries);

// The address of a rule's heading in the index.
void appendHeadingLink(std::string_view stem, std::string& out);

}  // namespace gramvik::cli
