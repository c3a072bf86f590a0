/*
 * Builds the text of the page of all diagrams in pieces. The head opens the body and lists links
 * to the rules; a section head opens one rule's section, which the caller fills and closes with
 * SectionTail, and IndexTail closes the body.
 */
#include "cli/diagram_index.h"

#include "cli/diagram_names.h"
#include "diagram/xml_text.h"

namespace gramvik::cli {
namespace {

using diagram::appendXmlEscaped;

constexpr std::string_view Heading = "Синтаксические диаграммы";

constexpr std::string_view Style =
    "body { font-family: 'DejaVu Sans', 'Liberation Sans', Arial, sans-serif; margin: 1.5em; color: #1a1a1a; }\n"
    "nav { line-height: 1.6; }\n"
    "nav a { margin-right: 0.8em; white-space: nowrap; }\n"
    "section { overflow-x: auto; }\n"
    "h2 { font-size: 1.15em; margin: 1.4em 0 0.3em; }\n"
    "svg { display: block; }\n"
    "svg a:hover rect, svg a:focus rect { fill: #b3d0ff; }\n";

// Without a source the title is the heading alone, with no colon after it.
void appendHead(std::string_view source, std::string& out) {
  out += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ru\">\n<head>\n";
  out += "<meta charset=\"utf-8\"/>\n<title>";
  out += Heading;
  if (!source.empty()) {
    out += ": ";
    appendXmlEscaped(source, out);
  }
  out += "</title>\n<style>\n";
  out += Style;
  out += "</style>\n</head>\n";
}

void appendContents(const std::vector<IndexEntry>& entries, std::string& out) {
  out += "<nav>\n";
  for (const IndexEntry& entry : entries) {
    out += "<a href=\"";
    // Needs no XML escaping: percent-encoding leaves no quote, ampersand or angle bracket in the
    // link.
    appendHeadingLink(entry.stem, out);
    out += "\">";
    appendXmlEscaped(entry.name, out);
    out += "</a>\n";
  }
  out += "</nav>\n";
}

}  // namespace

void appendHeadingLink(std::string_view stem, std::string& out) {
  out += '#';
  appendPercentEncoded(stem, out);
}

std::string indexHead(std::string_view source, const std::vector<IndexEntry>& entries) {
  std::string out;
  appendHead(source, out);
  out += "<body>\n<h1>";
  out += Heading;
  out += "</h1>\n";
  if (entries.empty())
    out += "<p>В грамматике нет правил.</p>\n";
  else
    appendContents(entries, out);
  return out;
}

// The id is the stem itself, escaped for XML, while the links hold it percent-encoded. A browser
// decodes the link's fragment before it looks for the id, so both must come from the same stem.
void appendSectionHead(const IndexEntry& entry, std::string& out) {
  out += "<section id=\"";
  appendXmlEscaped(entry.stem, out);
  out += "\">\n<h2>";
  appendXmlEscaped(entry.name, out);
  out += "</h2>\n";
}

}  // namespace gramvik::cli
