// index.html of the diagrams: every rule in rule order under its name as a
// heading, its diagram drawn in the page so that its name boxes lead to
// the rules' headings. Written as XHTML that is also HTML, every text
// escaped, in pieces: the sections are made apart, each with its rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gramvik::cli {

struct IndexEntry {
  std::string name;  // UTF-8, as the heading
  std::string stem;  // the heading's id and the diagram's file name
};

// The page up to the first section. `source` names the grammar in the
// title; empty for standard input.
std::string indexHead(std::string_view source, const std::vector<IndexEntry>& entries);

// One rule's section is its head, its diagram linking to the headings, and
// the section's tail.
void appendSectionHead(const IndexEntry& entry, std::string& out);
inline constexpr std::string_view SectionTail = "</section>\n";

inline constexpr std::string_view IndexTail = "</body>\n</html>\n";

// The address of a rule's heading in the index.
void appendHeadingLink(std::string_view stem, std::string& out);

}  // namespace gramvik::cli
