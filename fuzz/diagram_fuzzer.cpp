// Arbitrary bytes, read as a UTF-8 or a Windows-1251 grammar file and, when
// they pass the check's gate, drawn as --diagrams draws them: each rule
// laid out, its own SVG file and its section of the page of all rules
// written. Aborts when one of these fails to hold:
//  - every box of a layout lies inside the diagram, at finite coordinates;
//  - each SVG file and the page are well-formed XML, read by a plain reader
//    here that knows only what XML 1.0 allows;
//  - every label, the rules' names and the texts of the boxes, reads back
//    as it was, once its references are resolved (a code point that XML
//    does not allow as U+FFFD): each was escaped;
//  - every link is resolved: a file's name box links to the file of its
//    rule, exactly when its name has one; every link of the page leads to
//    one of its ids, which are the rules' own, each once.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/tree_building.h"
#include "checker/check_engine.h"
#include "cli/diagram_documents.h"
#include "cli/diagram_index.h"
#include "text/utf8.h"

namespace {

using namespace gramvik;

void require(bool holds, const char* law) {
  if (holds) return;
  std::fprintf(stderr, "law does not hold: %s\n", law);
  std::abort();
}

bool isXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next code point of well-formed UTF-8 at `at`, or -1 where the bytes
// are not well-formed.
long nextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  if (length == 0 || at + length > text.size()) return -1;
  char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return -1;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  at += length;
  return static_cast<long>(c);
}

// A label as XML holds it: each code point XML does not allow as U+FFFD.
std::string asXmlHoldsIt(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const long c = nextCodePoint(utf8, at);
    require(c >= 0, "labels are UTF-8");
    appendUtf8(isXmlCharacter(static_cast<char32_t>(c)) ? static_cast<char32_t>(c) : 0xFFFD, out);
  }
  return out;
}

// What the plain reader reads of a document: the texts of its elements of
// interest, in order, and its links and ids.
struct Read {
  std::vector<std::string> texts;     // of <text>, <title> and <h2>
  std::vector<std::string> hrefs;     // every href, resolved
  std::vector<std::string> ids;       // every id, resolved
  std::vector<std::string> elements;  // the names, in document order
};

class PlainXmlReader {
 public:
  explicit PlainXmlReader(std::string_view text) : text_(text) {}

  Read read() {
    if (text_.starts_with("<!DOCTYPE html>\n")) at_ = 16;
    require(peek() == '<', "a document starts with its root");
    element();
    skipBlanks();
    require(at_ == text_.size(), "nothing after the root");
    return std::move(read_);
  }

 private:
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void expect(char c) {
    require(peek() == c, "markup as XML writes it");
    ++at_;
  }
  void skipBlanks() {
    while (peek() == ' ' || peek() == '\n' || peek() == '\t' || peek() == '\r') ++at_;
  }
  static bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':' ||
           c == '_' || c == '.';
  }
  std::string name() {
    const std::size_t begin = at_;
    while (isNameCharacter(peek())) ++at_;
    require(at_ > begin, "every element and attribute has a name");
    return std::string(text_.substr(begin, at_ - begin));
  }

  // Character data up to `end`: every character one that XML allows, every
  // "&" a reference, resolved into `out`.
  void characters(char end, std::string& out) {
    while (at_ < text_.size() && peek() != end) {
      require(peek() != '<', "no markup character stands bare");
      if (peek() == '&') {
        reference(out);
        continue;
      }
      const long c = nextCodePoint(text_, at_);
      require(c >= 0, "documents are well-formed UTF-8");
      require(isXmlCharacter(static_cast<char32_t>(c)), "only characters that XML allows");
      appendUtf8(static_cast<char32_t>(c), out);
    }
  }

  void reference(std::string& out) {
    const std::size_t semicolon = text_.find(';', at_);
    require(semicolon != std::string_view::npos && semicolon - at_ <= 10, "references end");
    const std::string_view ref = text_.substr(at_ + 1, semicolon - at_ - 1);
    at_ = semicolon + 1;
    if (ref == "amp")
      out += '&';
    else if (ref == "lt")
      out += '<';
    else if (ref == "gt")
      out += '>';
    else if (ref == "quot")
      out += '"';
    else if (ref == "apos")
      out += '\'';
    else {
      require(ref.size() > 1 && ref[0] == '#', "only the references XML defines");
      const bool hex = ref[1] == 'x';
      const std::string digits(ref.substr(hex ? 2 : 1));
      require(!digits.empty() &&
                  digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos,
              "a character reference is a number");
      const unsigned long c = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
      require(isXmlCharacter(static_cast<char32_t>(c)), "a reference to a character that XML allows");
      appendUtf8(static_cast<char32_t>(c), out);
    }
  }

  void element() {
    expect('<');
    const std::string tag = name();
    read_.elements.push_back(tag);
    std::set<std::string> attributes;
    for (;;) {
      const bool blank = peek() == ' ' || peek() == '\n';
      skipBlanks();
      if (peek() == '/' || peek() == '>') break;
      require(blank, "attributes stand apart");
      const std::string attribute = name();
      require(attributes.insert(attribute).second, "an attribute once in an element");
      expect('=');
      expect('"');
      std::string value;
      characters('"', value);
      expect('"');
      if (attribute == "href") read_.hrefs.push_back(value);
      if (attribute == "id") read_.ids.push_back(value);
    }
    if (peek() == '/') {
      ++at_;
      expect('>');
      return;
    }
    expect('>');
    const bool kept = tag == "text" || tag == "title" || tag == "h2";
    std::string content;
    for (;;) {
      characters('<', content);
      require(at_ < text_.size(), "every element is closed");
      if (text_.substr(at_, 2) == "</") break;
      element();
    }
    at_ += 2;
    require(name() == tag, "an element closes with its own name");
    expect('>');
    if (kept) read_.texts.push_back(content);
  }

  std::string_view text_;
  std::size_t at_ = 0;
  Read read_;
};

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const std::string digits(text.substr(i + 1, 2));
    require(digits.size() == 2 && digits.find_first_not_of("0123456789ABCDEF") == std::string::npos,
            "a percent sign is followed by two hexadecimal digits");
    out += static_cast<char>(std::stoi(digits, nullptr, 16));
    i += 2;
  }
  return out;
}

void requireLayout(const diagram::Diagram& d) {
  require(std::isfinite(d.width) && std::isfinite(d.height) && d.width > 0 && d.height > 0, "a diagram has a size");
  constexpr double Slack = 1e-6;
  for (const diagram::Box& box : d.boxes) {
    require(std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width) && std::isfinite(box.height),
            "boxes lie at finite places");
    require(box.x >= -Slack && box.y >= -Slack && box.x + box.width <= d.width + Slack &&
                box.y + box.height <= d.height + Slack,
            "every box lies inside its diagram");
  }
}

void requireFile(const cli::DiagramDocuments& documents, const analysis::GrammarTree& tree, analysis::RuleId rule,
                 const diagram::Diagram& d, const std::string& file) {
  const Read read = PlainXmlReader(file).read();
  require(read.elements.front() == "svg", "a rule's file is an SVG image");
  std::vector<std::string> texts = {asXmlHoldsIt(documents.entryOf(rule).name),
                                    asXmlHoldsIt(documents.entryOf(rule).name)};
  std::vector<std::string> links;
  for (const diagram::Box& box : d.boxes) {
    texts.push_back(asXmlHoldsIt(box.label));
    if (box.kind != diagram::BoxKind::Name || box.symbol == diagram::NoSymbol) continue;
    if (const analysis::RuleId linked = tree.names[box.symbol].rule; linked != analysis::None)
      links.push_back(documents.fileNameOf(linked));
  }
  require(read.texts == texts, "the title, the caption and every label read back as they were");
  std::vector<std::string> hrefs;
  for (const std::string& href : read.hrefs) hrefs.push_back(percentDecoded(href));
  require(hrefs == links, "a name box links to its rule's file, exactly when it has a rule");
}

void requirePage(const cli::DiagramDocuments& documents, const std::string& page) {
  const Read read = PlainXmlReader(page).read();
  require(read.elements.front() == "html", "the page is XHTML");
  const std::set<std::string> ids(read.ids.begin(), read.ids.end());
  require(ids.size() == read.ids.size() && read.ids.size() == documents.ruleCount(), "each rule has one id");
  for (analysis::RuleId r = 0; r < documents.ruleCount(); ++r)
    require(ids.contains(documents.entryOf(r).stem), "the ids are the rules' own");
  for (const std::string& href : read.hrefs) {
    require(!href.empty() && href.front() == '#', "the page links within itself");
    require(ids.contains(percentDecoded(std::string_view(href).substr(1))), "every link of the page leads to an id");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Encoding encoding = size > 0 && (data[0] & 1) ? Encoding::Windows1251 : Encoding::Utf8;
  ThreadPool one(1);
  const CheckResult check = checkText(bytes, encoding, LineEnds::TextFile, one);
  if (!check.gatePassed()) return 0;
  const analysis::GrammarTree tree = analysis::buildGrammarTree(bytes, encoding, LineEnds::TextFile, one);
  const cli::DiagramDocuments documents(tree);
  std::string page = documents.pageHead(size % 3 == 0 ? "" : "<&\"grammar\">.txt");
  for (analysis::RuleId r = 0; r < documents.ruleCount(); ++r) {
    const diagram::Diagram d = documents.layOut(r);
    requireLayout(d);
    std::string file;
    documents.appendFile(r, d, file);
    requireFile(documents, tree, r, d, file);
    documents.appendSection(r, d, page);
  }
  page += cli::IndexTail;
  requirePage(documents, page);
  return 0;
}
