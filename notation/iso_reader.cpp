// ISO/IEC 14977's EBNF:
//   syntax rule          = meta identifier, "=", definitions list, ";" .
//   definitions list     = single definition, { "|", single definition } .
//   single definition    = syntactic term, { ",", syntactic term } .
//   syntactic term       = syntactic factor, [ "-", syntactic exception ] .
//   syntactic factor     = [ integer, "*" ], syntactic primary .
//   syntactic primary    = optional sequence | repeated sequence | grouped sequence
//                        | meta identifier | terminal string | special sequence | empty sequence .
// with "/" and "!" for "|", "." for ";", "(/ /)" for "[ ]", "(: :)" for
// "{ }", "{ e }-" for one or more, terminals in single or double quotes,
// "? … ?" special sequences and "(* … *)" comments, which nest. A name is
// words of letters and digits, joined by one blank however they are
// spaced on their line.
#include "notation/readers.h"

#include <string>

#include "notation/chunked_reading.h"

namespace gramvik::notation {
namespace {

class IsoScanner : public ScannerBase {
 public:
  IsoScanner(SourceCursor cursor, LexicalState state, ScanStore& store)
      : ScannerBase(cursor, CommentPass("(*", "*)", true, state), store) {}

  Lexeme next() {
    if (auto stop = passBlanks()) return *stop;
    if (letterHere()) return name();
    const char c = cursor_.at();
    if (isDigit(c)) return integer();
    switch (c) {
      case '"':
      case '\'': return terminalAt(cursor_, c, false, store_);
      case '?': return special();
      case '(':
        if (cursor_.at(1) == '/') return symbolAt(cursor_, LexemeKind::OpenOption, 2);
        if (cursor_.at(1) == ':') return symbolAt(cursor_, LexemeKind::OpenRepetition, 2);
        return symbolAt(cursor_, LexemeKind::OpenGroup, 1);
      case '/':
        if (cursor_.at(1) == ')') return symbolAt(cursor_, LexemeKind::CloseOption, 2);
        return symbolAt(cursor_, LexemeKind::Bar, 1);
      case ':':
        if (cursor_.at(1) == ')') return symbolAt(cursor_, LexemeKind::CloseRepetition, 2);
        return strayAt(cursor_);
      case '|':
      case '!': return symbolAt(cursor_, LexemeKind::Bar, 1);
      case ',': return symbolAt(cursor_, LexemeKind::Comma, 1);
      case ';':
      case '.': return symbolAt(cursor_, LexemeKind::RuleEnd, 1);
      case '=': return symbolAt(cursor_, LexemeKind::Defines, 1);
      case '-': return symbolAt(cursor_, LexemeKind::Minus, 1);
      case '*': return symbolAt(cursor_, LexemeKind::Star, 1);
      case ')': return symbolAt(cursor_, LexemeKind::CloseGroup, 1);
      case '[': return symbolAt(cursor_, LexemeKind::OpenOption, 1);
      case ']': return symbolAt(cursor_, LexemeKind::CloseOption, 1);
      case '{': return symbolAt(cursor_, LexemeKind::OpenRepetition, 1);
      case '}': return symbolAt(cursor_, LexemeKind::CloseRepetition, 1);
      default: return strayAt(cursor_);
    }
  }

 private:
  // Words of letters and digits, the first of them beginning with a
  // letter, with blanks between them on the line.
  Lexeme name() {
    const std::string_view text = cursor_.text();
    const std::size_t begin = cursor_.offset();
    std::size_t end = endOfLetters(text, begin);
    bool spacedOtherwise = false;
    for (std::size_t next = end;;) {
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
      if (next == end || next == text.size() || !(letterAt(text, next) || isDigit(text[next]))) break;
      spacedOtherwise = spacedOtherwise || next - end != 1 || text[end] != ' ';
      end = next = endOfLetters(text, next);
    }
    Lexeme l = symbolAt(cursor_, LexemeKind::Name, end - begin);
    if (spacedOtherwise) l.text = store_.keep(joinedWords(l.text));
    return l;
  }

  static std::string joinedWords(std::string_view words) {
    std::string joined;
    bool blank = false;
    for (char c : words) {
      if (c == ' ' || c == '\t') {
        blank = true;
        continue;
      }
      if (blank) joined += ' ';
      blank = false;
      joined += c;
    }
    return joined;
  }

  Lexeme integer() {
    const std::string_view text = cursor_.text();
    std::size_t end = cursor_.offset();
    std::uint64_t value = 0;
    for (; end < text.size() && isDigit(text[end]); ++end)
      value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(text[end] - '0'), 0xFFFFFFFFu);
    Lexeme l = symbolAt(cursor_, LexemeKind::Integer, end - cursor_.offset());
    l.number = static_cast<std::uint32_t>(value);
    return l;
  }

  // "? … ?" on one line.
  Lexeme special() {
    const std::string_view text = cursor_.text();
    const std::size_t begin = cursor_.offset(), lineEnd = cursor_.endOfLine();
    const std::size_t close = endOfRun(text, begin + 1, lineEnd, '?');
    if (close == lineEnd) {
      Lexeme l = symbolAt(cursor_, LexemeKind::UnclosedSpecial, lineEnd - begin);
      l.text = text.substr(begin, 1);
      return l;
    }
    Lexeme l = symbolAt(cursor_, LexemeKind::SpecialSequence, close + 1 - begin);
    l.text = text.substr(begin + 1, close - begin - 1);
    return l;
  }
};

}  // namespace

std::vector<ChunkRead> readIso(std::string_view utf8, ThreadPool& pool, std::size_t chunkBytes) {
  return readInChunks<IsoScanner>(utf8, IsoSyntax, pool, chunkBytes);
}

}  // namespace gramvik::notation
