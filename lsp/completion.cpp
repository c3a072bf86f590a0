/*
 * Builds the completion list for a caret position. The line is scanned up to the caret to find the
 * word being typed and whether it stands inside a terminal; then the occurrences in the line index
 * are gathered, each spelling once without regard to case, and turned into items whose edits
 * replace that word. Past MaxCompletions candidates, only those that begin with the typed word are
 * listed.
 */
#include "lsp/completion.h"

#include <string>

#include "checker/character_class.h"
#include "checker/check_result.h"
#include "lsp/protocol_places.h"
#include "lsp/texts.h"
#include "text/case_fold.h"
#include "text/utf8.h"

namespace gramvik::lsp {
namespace {

// The numbers are those the Language Server Protocol gives its completion item kinds, and are sent
// as they are.
enum class ItemKind { Function = 3, Variable = 6, Value = 12, Keyword = 14 };

// The word being typed before the caret: the name characters that end at
// it, or, inside a terminal, everything from its opening quote.
struct Typed {
  Span columns;
  std::string_view text;
  bool inTerminal = false;
};

// Scans from the start of the line, since only the count of quotes tells whether the caret is
// inside a terminal. For the line ab "cd with the caret at column 7, the quote at column 4
// restarts the run, giving columns 4 to 7 and the text "cd with its quote. A column past the end
// of the line stops at the end.
Typed typedBefore(std::string_view line, std::size_t column) {
  std::size_t at = 0, runByte = 0, runColumn = 1, c = 1;
  bool inTerminal = false;
  for (; c < column && at < line.size(); ++c) {
    const std::size_t byte = at;
    const char32_t ch = nextCodePoint(line, at);
    if (ch == U'"') {
      // An opening quote begins the word; a closing one ends it.
      inTerminal = !inTerminal;
      runByte = inTerminal ? byte : at;
      runColumn = inTerminal ? c : c + 1;
    } else if (!inTerminal && !isNameCharacter(ch)) {
      runByte = at;
      runColumn = c + 1;
    }
  }
  return {{runColumn, c}, line.substr(runByte, at - runByte), inTerminal};
}

class Completions {
 public:
  // Keeps references to the document and the typed word, so both must outlive the object.
  Completions(const Document& document, Place caret, const Typed& typed, Json range)
      : document_(document), caret_(caret), typed_(typed), range_(std::move(range)) {
    appendFolded(typed.text, typedFolded_);
  }

  Json collect() {
    const SymbolQueries symbols = document_.symbols();
    const FoldedSet defined = symbols.definedNames();
    FoldedSet names, terminals;
    for (std::size_t line = 0; line < document_.index.lineCount(); ++line) {
      const std::string_view text = document_.text.line(line);
      for (const Occurrence& o : document_.index.line(line).occurrences) {
        const FoldedText folded{o.textIn(text), o.key};
        if (o.kind == OccurrenceKind::Terminal) {
          if (terminals.insert(folded).second) terminals_.push_back(folded.text);
        } else if (!typed_.inTerminal && !beingTyped(line, o) && names.insert(folded).second) {
          names_.push_back({folded.text, defined.contains(folded)});
        }
      }
    }
    return items();
  }

 private:
  struct Name {
    std::string_view text;
    bool defined;
  };

  Json items() {
    // At exactly 1000 candidates all are listed unfiltered; at 1001 the prefix filter sets in and
    // isIncomplete tells the client to ask again as the word grows. Names go first and may use up
    // the limit before the terminals.
    const bool all = names_.size() + terminals_.size() <= MaxCompletions;
    Json items = Json::array();
    for (const Name& name : names_) {
      if (items.size() == MaxCompletions) break;
      if (all || begins(name.text))
        items.push_back(item(name.text, name.text, name.defined ? ItemKind::Function : ItemKind::Variable,
                             name.defined ? texts::DefinedName : texts::UndefinedName));
    }
    for (std::string_view terminal : terminals_) {
      if (items.size() == MaxCompletions) break;
      std::string quoted(1, '"');
      quoted.append(terminal).push_back('"');
      // Inside a terminal the typed text includes its opening quote, so it is compared with the
      // quoted form; the filter text below follows the same choice.
      if (!all && !begins(typed_.inTerminal ? std::string_view(quoted) : terminal)) continue;
      const bool service = isServiceWord(terminal, Encoding::Utf8);
      items.push_back(item(quoted, typed_.inTerminal ? std::string_view(quoted) : terminal,
                           service ? ItemKind::Keyword : ItemKind::Value,
                           service ? texts::ServiceWordDetail : texts::TerminalDetail));
    }
    return Json{{"isIncomplete", !all}, {"items", std::move(items)}};
  }

  Json item(std::string_view label, std::string_view filter, ItemKind kind, std::string_view detail) const {
    return Json{{"label", std::string(label)},
                {"kind", static_cast<int>(kind)},
                {"detail", std::string(detail)},
                {"filterText", std::string(filter)},
                {"textEdit", Json{{"range", range_}, {"newText", std::string(label)}}}};
  }

  // The name the caret stands in or right after is what is being typed,
  // and is no completion of itself.
  bool beingTyped(std::size_t line, const Occurrence& o) const {
    // With a name in columns 3 to 6, carets at 4, 5 and 6 count as typing it; a caret at 3 stands
    // before it and does not.
    return line == caret_.line && o.columns.begin < caret_.column && caret_.column <= o.columns.end;
  }

  bool begins(std::string_view text) const {
    std::string folded;
    appendFolded(text, folded);
    return folded.starts_with(typedFolded_);
  }

  const Document& document_;
  Place caret_;
  const Typed& typed_;
  Json range_;
  std::string typedFolded_;
  std::vector<Name> names_;
  std::vector<std::string_view> terminals_;
};

}  // namespace

Json completionOf(const Document& document, const Json& position, PositionEncoding encoding) {
  Places places(document.text, encoding);
  const std::optional<Place> at = places.place(position);
  if (!at) return Json{{"isIncomplete", false}, {"items", Json::array()}};
  const Typed typed = typedBefore(document.text.line(at->line), at->column);
  return Completions(document, *at, typed, places.range(at->line, typed.columns)).collect();
}

}  // namespace gramvik::lsp
