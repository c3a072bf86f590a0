// The EBNF of the W3C's XML specification:
//   symbol ::= expression            (a rule runs to the next "symbol ::=")
//   #xN  [a-zA-Z]  [#xN-#xN]  [abc]  [^a-z]  [^abc]  "string"  'string'
//   (expression)  A?  A B  A | B  A - B  A+  A*
//   /* … */  [ wfc: … ]  [ vc: … ]
// A name is an XML name of Gramvik's letters: a letter, then letters,
// digits, "-", "." and ":". A rule's number in brackets before it, as the
// specification prints "[1] document ::= …", is passed over.
#include "notation/readers.h"

#include "notation/chunked_reading.h"

namespace gramvik::notation {
namespace {

bool isHexDigit(char c) noexcept { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) noexcept {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != prefix[i]) return false;
  return true;
}

class W3cScanner : public ScannerBase {
 public:
  W3cScanner(SourceCursor cursor, LexicalState state, ScanStore& store)
      : ScannerBase(cursor, CommentPass("/*", "*/", false, state), store) {}

  Lexeme next() {
    if (auto stop = passBlanks()) return *stop;
    if (letterHere()) return name();
    const char c = cursor_.at();
    switch (c) {
      case '"':
      case '\'': return terminalAt(cursor_, c, false, store_);
      case '#': return character();
      case '[': return bracket();
      case ':':
        if (cursor_.startsWith("::=")) return symbolAt(cursor_, LexemeKind::Defines, 3);
        return strayAt(cursor_);
      case '(': return symbolAt(cursor_, LexemeKind::OpenGroup, 1);
      case ')': return symbolAt(cursor_, LexemeKind::CloseGroup, 1);
      case '|': return symbolAt(cursor_, LexemeKind::Bar, 1);
      case '-': return symbolAt(cursor_, LexemeKind::Minus, 1);
      case '?': return symbolAt(cursor_, LexemeKind::Question, 1);
      case '*': return symbolAt(cursor_, LexemeKind::Star, 1);
      case '+': return symbolAt(cursor_, LexemeKind::Plus, 1);
      default: return strayAt(cursor_);
    }
  }

 private:
  // Letters and digits with "-", "." and ":" among them, up to a "::=".
  Lexeme name() {
    const std::string_view text = cursor_.text();
    std::size_t end = endOfLetters(text, cursor_.offset());
    while (end < text.size() && (text[end] == '-' || text[end] == '.' || text[end] == ':') &&
           !text.substr(end).starts_with("::="))
      end = endOfLetters(text, end + 1);
    return symbolAt(cursor_, LexemeKind::Name, end - cursor_.offset());
  }

  // "#xN" at `offset`: the character, and where it ends; none when it is
  // no character.
  static std::optional<char32_t> hexCharacter(std::string_view text, std::size_t& offset) {
    if (!text.substr(offset).starts_with("#x")) return std::nullopt;
    std::size_t end = offset + 2;
    std::uint64_t value = 0;
    for (; end < text.size() && isHexDigit(text[end]); ++end) {
      const char c = lower(text[end]);
      value = std::min<std::uint64_t>(value * 16 + static_cast<std::uint64_t>(isDigit(c) ? c - '0' : c - 'a' + 10),
                                      0x110000);
    }
    if (end == offset + 2 || value > 0x10FFFF) return std::nullopt;
    offset = end;
    return static_cast<char32_t>(value);
  }

  Lexeme character() {
    if (cursor_.at(1) != 'x') return strayAt(cursor_);
    std::size_t end = cursor_.offset();
    const std::optional<char32_t> c = hexCharacter(cursor_.text(), end);
    if (!c) return symbolAt(cursor_, LexemeKind::BadClass, 2);
    Lexeme l = symbolAt(cursor_, LexemeKind::CharacterClass, end - cursor_.offset());
    l.firstRange = static_cast<std::uint32_t>(store_.ranges.size());
    l.rangeCount = 1;
    store_.ranges.push_back({*c, *c});
    return l;
  }

  // A constraint "[ wfc: … ]" or "[ vc: … ]", or a character class, on one line.
  Lexeme bracket() {
    const std::string_view text = cursor_.text();
    const std::size_t begin = cursor_.offset(), lineEnd = cursor_.endOfLine();
    std::size_t inside = begin + 1;
    while (inside < lineEnd && (text[inside] == ' ' || text[inside] == '\t')) ++inside;
    const std::string_view rest = text.substr(inside, lineEnd - inside);
    if (startsWithIgnoringCase(rest, "wfc:") || startsWithIgnoringCase(rest, "vc:")) return constraint(inside);
    return characterClass();
  }

  Lexeme constraint(std::size_t inside) {
    const std::string_view text = cursor_.text();
    const std::size_t begin = cursor_.offset(), lineEnd = cursor_.endOfLine();
    const std::size_t close = endOfRun(text, inside, lineEnd, ']');
    if (close == lineEnd) return unclosedClass(lineEnd);
    std::size_t last = close;
    while (last > inside && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    Lexeme l = symbolAt(cursor_, LexemeKind::Constraint, close + 1 - begin);
    l.text = text.substr(inside, last - inside);
    return l;
  }

  Lexeme unclosedClass(std::size_t lineEnd) {
    Lexeme l = symbolAt(cursor_, LexemeKind::UnclosedClass, lineEnd - cursor_.offset());
    l.text = l.text.substr(0, 1);
    return l;
  }

  // "[", an optional "^", members up to "]": a character, "#xN", or a range
  // of two with "-" between. A "]" right after the opening is a member.
  Lexeme characterClass() {
    const std::string_view text = cursor_.text();
    const std::size_t begin = cursor_.offset(), lineEnd = cursor_.endOfLine();
    std::size_t at = begin + 1;
    const bool negated = at < lineEnd && text[at] == '^';
    if (negated) ++at;
    const auto firstRange = static_cast<std::uint32_t>(store_.ranges.size());
    bool digitsOnly = !negated;
    for (bool first = true;; first = false) {
      if (at >= lineEnd) {
        store_.ranges.resize(firstRange);
        return unclosedClass(lineEnd);
      }
      if (text[at] == ']' && !first) break;
      const std::size_t memberBegin = at;
      const std::optional<char32_t> from = member(text, at, lineEnd);
      std::optional<char32_t> to = from;
      if (from && at + 1 < lineEnd && text[at] == '-' && text[at + 1] != ']') {
        ++at;
        to = member(text, at, lineEnd);
      }
      if (!from || !to || *to < *from) {
        store_.ranges.resize(firstRange);
        return badMember(memberBegin, at, lineEnd);
      }
      digitsOnly = digitsOnly && *from == *to && *from >= U'0' && *from <= U'9';
      store_.ranges.push_back({*from, *to});
    }
    Lexeme l = symbolAt(cursor_, LexemeKind::CharacterClass, at + 1 - begin);
    l.firstRange = firstRange;
    l.rangeCount = static_cast<std::uint32_t>(store_.ranges.size() - firstRange);
    l.negated = negated;
    l.digitsOnly = digitsOnly;
    return l;
  }

  // A character written as itself, or as "#xN".
  static std::optional<char32_t> member(std::string_view text, std::size_t& at, std::size_t lineEnd) {
    if (at >= lineEnd) return std::nullopt;
    if (text[at] == '#' && at + 1 < lineEnd && text[at + 1] == 'x') return hexCharacter(text, at);
    return nextCodePoint(text, at);
  }

  // A class with a member at fault: the whole class is passed over, and
  // the member named.
  Lexeme badMember(std::size_t memberBegin, std::size_t memberEnd, std::size_t lineEnd) {
    const std::string_view text = cursor_.text();
    const std::size_t close = endOfRun(text, memberEnd, lineEnd, ']');
    Lexeme l = symbolAt(cursor_, LexemeKind::BadClass, (close == lineEnd ? lineEnd : close + 1) - cursor_.offset());
    l.text = text.substr(memberBegin, std::max(memberEnd, memberBegin + 1) - memberBegin);
    return l;
  }
};

}  // namespace

std::vector<ChunkRead> readW3c(std::string_view utf8, ThreadPool& pool, std::size_t chunkBytes) {
  return readInChunks<W3cScanner>(utf8, W3cSyntax, pool, chunkBytes);
}

}  // namespace gramvik::notation
