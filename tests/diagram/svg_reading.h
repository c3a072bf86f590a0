// Reads back what the diagram writers wrote, with Qt's XML reader, which
// holds every file to XML's rules: the boxes of an SVG with their links,
// and the headings and ids of the index.
#pragma once

#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

namespace gramvik::test {

struct ReadBox {
  bool round = false;  // a terminal's box
  std::string label;
  std::string link;  // empty when the box links nowhere
  friend bool operator==(const ReadBox&, const ReadBox&) = default;
  friend std::ostream& operator<<(std::ostream& os, const ReadBox& b) {
    os << (b.round ? "(" : "[") << b.label << (b.round ? ")" : "]");
    if (!b.link.empty()) os << "->" << b.link;
    return os;
  }
};

struct ReadMarkup {
  std::string error;  // empty when the text is well-formed XML
  std::string root;
  std::string title;
  std::vector<ReadBox> boxes;
  std::vector<std::string> headings;  // h2
  std::vector<std::string> ids;
  std::vector<std::string> pageLinks;  // of the a elements outside the diagrams
  std::size_t svgCount = 0;
};

inline std::string utf8(const QStringView s) { return s.toString().toStdString(); }

inline ReadMarkup readMarkup(const std::string& text) {
  ReadMarkup read;
  QXmlStreamReader xml(QByteArray::fromStdString(text));
  std::string link;
  bool inSvg = false;
  std::size_t labelled = 0;  // boxes whose label has come
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::EndElement && xml.name() == u"svg") inSvg = false;
    if (token == QXmlStreamReader::EndElement && xml.name() == u"a") link.clear();
    if (token != QXmlStreamReader::StartElement) continue;
    const QStringView name = xml.name();
    const QXmlStreamAttributes attributes = xml.attributes();
    if (read.root.empty()) read.root = utf8(name);
    if (attributes.hasAttribute("id")) read.ids.push_back(utf8(attributes.value("id")));
    if (name == u"svg") {
      inSvg = true;
      ++read.svgCount;
    } else if (name == u"a") {
      link = utf8(attributes.value("href"));
      if (!inSvg) read.pageLinks.push_back(link);
    } else if (name == u"rect") {
      read.boxes.push_back({attributes.hasAttribute("rx"), {}, link});
    } else if (name == u"text" && !attributes.hasAttribute("font-weight")) {
      // The labels follow the boxes, in their order.
      if (labelled == read.boxes.size()) read.boxes.push_back({});
      read.boxes[labelled++].label = xml.readElementText().toStdString();
    } else if (name == u"title" && read.title.empty()) {
      read.title = xml.readElementText().toStdString();
    } else if (name == u"h2") {
      read.headings.push_back(xml.readElementText().toStdString());
    }
  }
  if (xml.hasError()) read.error = xml.errorString().toStdString() + " at line " + std::to_string(xml.lineNumber());
  return read;
}

}  // namespace gramvik::test
