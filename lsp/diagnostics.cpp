#include "lsp/diagnostics.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "analysis/finding_text.h"
#include "checker/error_lines.h"
#include "lsp/protocol_places.h"
#include "lsp/texts.h"
#include "text/utf8.h"

namespace gramvik::lsp {
namespace {

using analysis::Finding;
using analysis::FindingCode;

enum class DiagnosticSeverity { Error = 1, Warning = 2, Information = 3 };

DiagnosticSeverity severityOf(analysis::Severity severity) noexcept {
  switch (severity) {
    case analysis::Severity::Error: return DiagnosticSeverity::Error;
    case analysis::Severity::Warning: return DiagnosticSeverity::Warning;
    case analysis::Severity::Note: return DiagnosticSeverity::Information;
  }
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

  Json write() {
    for (const Fault& fault : analysed_.check.faults) addFault(fault);
    addUndefinedNames();
    for (const Finding& finding : analysed_.analysis.findings) addFinding(finding);
    return std::move(diagnostics_);
  }

 private:
  Json diagnostic(std::size_t line, Span columns, DiagnosticSeverity severity, std::string message) {
    return Json{{"range", places_.range(line, columns)},
                {"severity", static_cast<int>(severity)},
                {"source", texts::Source},
                {"message", std::move(message)}};
  }

  // A fault covers what it names: its characters, the whole line for the
  // balance counts, and the character before a part that is missing.
  void addFault(const Fault& fault) {
    const std::size_t line = fault.line - 1;
    Span columns{1, codePointCount(document_.text.line(line)) + 1};
    if (fault.span && fault.span->begin < fault.span->end) {
      columns = *fault.span;
    } else if (fault.span) {
      const std::size_t before = std::max<std::size_t>(fault.span->begin, 2) - 1;
      columns = {before, before + 1};
    }
    diagnostics_.push_back(diagnostic(line, columns, DiagnosticSeverity::Error, std::string(faultMessage(fault.code))));
  }

  void addUndefinedNames() {
    const std::vector<UndefinedName>& names = analysed_.check.undefinedNames;
    if (names.empty()) return;
    std::unordered_map<FoldedText, std::string, FoldedTextHash, FoldedTextEqual> messages;
    for (const UndefinedName& name : names)
      messages.emplace(FoldedText{name.name, foldedHash(name.name)}, undefinedNameLine(name.name));
    for (std::size_t line = 0; line < document_.index.lineCount(); ++line) {
      const std::string_view text = document_.text.line(line);
      for (const Occurrence& o : document_.index.line(line).occurrences) {
        if (o.kind != OccurrenceKind::Use) continue;
        const auto message = messages.find({o.textIn(text), o.key});
        if (message != messages.end())
          diagnostics_.push_back(diagnostic(line, o.columns, DiagnosticSeverity::Error, message->second));
      }
    }
  }

  void addFinding(const Finding& finding) {
    const Position at = finding.position;
    Json d = diagnostic(at.line - 1, columnsAt(at), severityOf(finding.severity()),
                        analysis::findingText(finding, analysed_.analysis));
    d["code"] = analysis::codeName(finding.code);
    if (!finding.related.empty()) {
      Json& related = d["relatedInformation"] = Json::array();
      for (const Position& place : finding.related)
        related.push_back(Json{{"location", places_.location(document_.uri, place.line - 1, columnsAt(place))},
                               {"message", relatedText(finding.code)}});
    }
    diagnostics_.push_back(std::move(d));
  }

  // The name or terminal that begins at a place, or else its character.
  Span columnsAt(Position at) const {
    const std::optional<Found> found = symbols_.at(at.line - 1, at.column);
    if (found && found->occurrence.columns.begin == at.column) return found->occurrence.columns;
    return {at.column, at.column + 1};
  }

  const Document& document_;
  const Analysed& analysed_;
  SymbolQueries symbols_;
  Places places_;
  Json diagnostics_ = Json::array();
};

}  // namespace

Json diagnosticsOf(const Document& document, const Analysed& analysed, PositionEncoding encoding) {
  return DiagnosticsWriter(document, analysed, encoding).write();
}

}  // namespace gramvik::lsp
