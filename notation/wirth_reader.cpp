// Wirth's EBNF, as "Compiler Construction" writes it:
//   syntax     = { production } .
//   production = identifier "=" expression "." .
//   expression = term { "|" term } .
//   term       = factor { factor } .
//   factor     = identifier | string | "(" expression ")" | "[" expression "]" | "{" expression "}" .
// Rules run over any number of lines; a string is in double quotes, a
// quote inside written twice; comments are "(* … *)" and nest.
#include "notation/readers.h"

#include "notation/chunked_reading.h"

namespace gramvik::notation {
namespace {

class WirthScanner : public ScannerBase {
 public:
  WirthScanner(SourceCursor cursor, LexicalState state, ScanStore& store)
      : ScannerBase(cursor, CommentPass("(*", "*)", true, state), store) {}

  Lexeme next() {
    if (auto stop = passBlanks()) return *stop;
    if (letterHere())
      return symbolAt(cursor_, LexemeKind::Name, endOfLetters(cursor_.text(), cursor_.offset()) - cursor_.offset());
    switch (cursor_.at()) {
      case '"': return terminalAt(cursor_, '"', true, store_);
      case '=': return symbolAt(cursor_, LexemeKind::Defines, 1);
      case '|': return symbolAt(cursor_, LexemeKind::Bar, 1);
      case '.': return symbolAt(cursor_, LexemeKind::RuleEnd, 1);
      case '(': return symbolAt(cursor_, LexemeKind::OpenGroup, 1);
      case ')': return symbolAt(cursor_, LexemeKind::CloseGroup, 1);
      case '[': return symbolAt(cursor_, LexemeKind::OpenOption, 1);
      case ']': return symbolAt(cursor_, LexemeKind::CloseOption, 1);
      case '{': return symbolAt(cursor_, LexemeKind::OpenRepetition, 1);
      case '}': return symbolAt(cursor_, LexemeKind::CloseRepetition, 1);
      default: return strayAt(cursor_);
    }
  }

 private:
};

}  // namespace

std::vector<ChunkRead> readWirth(std::string_view utf8, ThreadPool& pool, std::size_t chunkBytes) {
  return readInChunks<WirthScanner>(utf8, WirthSyntax, pool, chunkBytes);
}

}  // namespace gramvik::notation
