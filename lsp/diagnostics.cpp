/*
 * Writes the publishDiagnostics message of a document straight into JSON text. Faults of the check
 * come first, then the uses of undefined names, then the findings of the analysis; all go through
 * begin, which writes the shared fields and the commas between diagnostics. Lines and columns
 * count from 1 in faults and findings, while the index and the protocol count lines from 0, so
 * each add method converts before it writes.
 */
#include "lsp/diagnostics.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "analysis/finding_text.h"
#include "checker/error_lines.h"
#include "lsp/json_text.h"
#include "lsp/protocol_places.h"
#include "lsp/texts.h"
#include "text/utf8.h"

namespace gramvik::lsp {
namespace {

using analysis::Finding;
using analysis::FindingCode;

// The numbers are the protocol's own and are written into the message as they are.
enum class DiagnosticSeverity { Error = 1, Warning = 2, Information = 3 };

DiagnosticSeverity severityOf(analysis::Severity severity) noexcept {
  switch (severity) {
    case analysis::Severity::Error: return DiagnosticSeverity::Error;
    case analysis::Severity::Warning: return DiagnosticSeverity::Warning;
    case analysis::Severity::Note: return DiagnosticSeverity::Information;
  }
  // Reached only by a value outside the enumeration.
  return DiagnosticSeverity::Information;
}

std::string_view relatedText(FindingCode code) noexcept {
  switch (code) {
    case FindingCode::DuplicateRule: return texts::FirstDefinition;
    case FindingCode::Circular:
    case FindingCode::LeftRecursion: return texts::RuleOfCycle;
    case FindingCode::Ll1Alternatives: return texts::EarlierAlternative;
    case FindingCode::DidYouMean: return texts::Suggested;
    default: return texts::Related;
  }
}

class DiagnosticsWriter {
 public:
  DiagnosticsWriter(const Document& document, const Analysed& analysed, PositionEncoding encoding)
      : document_(document), analysed_(analysed), symbols_(document.symbols()), places_(document.text, encoding) {}

  // Good for one call per object, as first_ is not set back afterwards.
  std::string write() {
    out_.raw(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)").string(document_.uri);
    // A version that is not an integer, such as null, is left out of the message.
    if (document_.version.is_number_integer()) out_.raw(R"(,"version":)").raw(document_.version.dump());
    out_.raw(R"(,"diagnostics":[)");
    for (const Fault& fault : analysed_.check.faults) addFault(fault);
    addUndefinedNames();
    for (const Finding& finding : analysed_.analysis.findings) addFinding(finding);
    out_.raw("]}}");
    return out_.take();
  }

 private:
  // Opens a diagnostic; its caller ends it with "}".
  void begin(std::size_t line, Span columns, DiagnosticSeverity severity, std::string_view code,
             std::string_view message) {
    // The object stays open so that addFinding can still append its related places; first_ keeps a
    // comma from standing before the first diagnostic.
    out_.raw(first_ ? "{" : ",{");
    first_ = false;
    out_.raw(R"("range":)");
    range(line, columns);
    out_.raw(R"(,"severity":)").number(static_cast<std::size_t>(severity));
    out_.raw(R"(,"code":)").string(code);
    out_.raw(R"(,"source":)").string(texts::Source).raw(R"(,"message":)").string(message);
  }

  void range(std::size_t line, Span columns) {
    out_.raw(R"({"start":)");
    position(line, columns.begin);
    out_.raw(R"(,"end":)");
    position(line, columns.end);
    out_.raw("}");
  }

  void position(std::size_t line, std::size_t column) {
    // The line is already 0-based here; the column is 1-based in code points and is turned into
    // the client's character offset in its encoding.
    out_.raw(R"({"line":)").number(line).raw(R"(,"character":)").number(places_.character(line, column)).raw("}");
  }

  // A fault covers what it names: its characters, the whole line for the
  // balance counts, and the character before a part that is missing.
  void addFault(const Fault& fault) {
    const std::size_t line = fault.line - 1;
    // The default is the whole line, with the end exclusive: a line of 4 code points gives columns
    // 1 to 5.
    Span columns{1, codePointCount(document_.text.line(line)) + 1};
    if (fault.span && fault.span->begin < fault.span->end) {
      columns = *fault.span;
    } else if (fault.span) {
      // An empty span marks a missing part. One at column 5 gives 4 to 5, the character before it;
      // one at column 1 has nothing before it, and the max keeps it at 1 to 2 rather than letting
      // it fall to column 0.
      const std::size_t before = std::max<std::size_t>(fault.span->begin, 2) - 1;
      columns = {before, before + 1};
    }
    begin(line, columns, DiagnosticSeverity::Error, faultCodeName(fault.code), faultMessage(fault.code));
    out_.raw("}");
  }

  void addUndefinedNames() {
    const std::vector<UndefinedName>& names = analysed_.check.undefinedNames;
    if (names.empty()) return;
    // The messages are made once per name and then looked up for each use, without regard to case.
    // The keys refer to the names in the check's result, which outlives this map.
    std::unordered_map<FoldedText, std::string, FoldedTextHash, FoldedTextEqual> messages;
    for (const UndefinedName& name : names)
      messages.emplace(FoldedText{name.name, foldedHash(name.name)}, undefinedNameLine(name.name));
    for (std::size_t line = 0; line < document_.index.lineCount(); ++line) {
      const std::string_view text = document_.text.line(line);
      for (const Occurrence& o : document_.index.line(line).occurrences) {
        // Only uses are reported; other kinds of occurrence with the same text are passed over.
        if (o.kind != OccurrenceKind::Use) continue;
        const auto message = messages.find({o.textIn(text), o.key});
        if (message == messages.end()) continue;
        begin(line, o.columns, DiagnosticSeverity::Error, faultCodeName(FaultCode::UndefinedName), message->second);
        out_.raw("}");
      }
    }
  }

  void addFinding(const Finding& finding) {
    const Position at = finding.position;
    begin(at.line - 1, columnsAt(at), severityOf(finding.severity()), analysis::codeName(finding.code),
          analysis::findingText(finding, analysed_.analysis));
    // The field is written only when there are related places, each in this same document and all
    // with the one text chosen by the finding's code.
    if (!finding.related.empty()) {
      out_.raw(R"(,"relatedInformation":[)");
      for (std::size_t i = 0; i < finding.related.size(); ++i) {
        const Position place = finding.related[i];
        out_.raw(i == 0 ? R"({"location":{"uri":)" : R"(,{"location":{"uri":)").string(document_.uri);
        out_.raw(R"(,"range":)");
        range(place.line - 1, columnsAt(place));
        out_.raw(R"(},"message":)").string(relatedText(finding.code)).raw("}");
      }
      out_.raw("]");
    }
    out_.raw("}");
  }

  // The name or terminal that begins at a place, or else its character.
  Span columnsAt(Position at) const {
    const std::optional<Found> found = symbols_.at(at.line - 1, at.column);
    // The occurrence found may cover the place yet begin before it; then only the single character
    // at the place is marked.
    if (found && found->occurrence.columns.begin == at.column) return found->occurrence.columns;
    return {at.column, at.column + 1};
  }

  const Document& document_;
  const Analysed& analysed_;
  SymbolQueries symbols_;
  Places places_;
  JsonText out_;
  bool first_ = true;
};

}  // namespace

std::string diagnosticsMessage(const Document& document, const Analysed& analysed, PositionEncoding encoding) {
  return DiagnosticsWriter(document, analysed, encoding).write();
}

}  // namespace gramvik::lsp
