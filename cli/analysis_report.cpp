/*
 * Turns an analysis result into report text. Each helper appends to a string its caller owns, so
 * the order of the calls is the order of the output. writeAnalysis gathers all its lines and hands
 * them to the stream in one write, while analysisJsonMember returns its text and leaves the
 * writing to the caller.
 */
#include "cli/analysis_report.h"

#include "analysis/finding_text.h"
#include "cli/json_string.h"
#include "text/decimal.h"

namespace gramvik::cli {
namespace {

using namespace gramvik::analysis;

void appendPosition(Position at, std::string& out) {
  appendDecimal(at.line, out);
  out += ':';
  appendDecimal(at.column, out);
}

// LINE:COLUMN: SEVERITY: TEXT [CODE]
void appendLine(const Finding& f, const AnalysisResult& result, std::string_view severity, std::string& out) {
  appendPosition(f.position, out);
  out += ": ";
  out += severity;
  out += ": ";
  out += findingText(f, result);
  out += " [";
  out += codeName(f.code);
  out += "]\n";
}

void appendBool(bool value, std::string& out) { out += value ? "true" : "false"; }

// The ids index the tree's token list, so they must come from the same result; an empty span gives
// [].
void appendTokens(const AnalysisResult& result, std::span<const TokenId> tokens, std::string& out) {
  out += '[';
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) out += ", ";
    appendJsonString(result.tree.tokens[tokens[i]], out);
  }
  out += ']';
}

void appendJsonFinding(const Finding& f, const AnalysisResult& result, std::string& out) {
  out += "{\"code\":";
  appendJsonString(codeName(f.code), out);
  out += ",\"severity\":";
  appendJsonString(severityName(f.severity()), out);
  out += ",\"line\":";
  appendDecimal(f.position.line, out);
  out += ",\"column\":";
  appendDecimal(f.position.column, out);
  out += ",\"text\":";
  appendJsonString(findingText(f, result), out);
  out += ",\"tokens\":";
  appendTokens(result, f.tokens, out);
  // The end of input travels as a flag beside the token list, as it does for a rule's follow set.
  out += ",\"end_of_input\":";
  appendBool(f.endOfInput, out);
  out += ",\"related\":[";
  for (std::size_t i = 0; i < f.related.size(); ++i) {
    // Positions 2:1 and 5:3 give {"line":2,"column":1}, {"line":5,"column":3}; with none the array
    // stays empty.
    out += i > 0 ? ", {\"line\":" : "{\"line\":";
    appendDecimal(f.related[i].line, out);
    out += ",\"column\":";
    appendDecimal(f.related[i].column, out);
    out += '}';
  }
  out += "]}";
}

// The one id indexes both the analysed rules and the tree's rules, so the two lists must run in
// the same order.
void appendJsonRule(RuleId r, const AnalysisResult& result, std::string& out) {
  const RuleAnalysis& rule = result.rules[r];
  out += "{\"name\":";
  appendJsonString(result.tree.nameOf(r), out);
  out += ",\"line\":";
  appendDecimal(result.tree.rules[r].position.line, out);
  out += ",\"reachable\":";
  appendBool(rule.reachable, out);
  out += ",\"productive\":";
  appendBool(rule.productive, out);
  out += ",\"nullable\":";
  appendBool(rule.nullable, out);
  out += ",\"first\":";
  appendTokens(result, result.tokens(rule.first), out);
  out += ",\"follow\":";
  appendTokens(result, result.tokens(rule.follow), out);
  out += ",\"follow_end_of_input\":";
  appendBool(rule.followEndOfInput, out);
  out += '}';
}

}  // namespace

// Callers with the Json format use analysisJsonMember instead; here it would get the text lines
// without their heading.
void writeAnalysis(std::FILE* out, const AnalysisResult& result, ReportFormat format, std::string_view fileName) {
  std::string text;
  if (format == ReportFormat::Text) {
    text += captions::Analysis;
    text += '\n';
  }
  for (const Finding& f : result.findings) {
    if (format == ReportFormat::Gnu) {
      text += fileName;
      text += ':';
      appendLine(f, result, severityName(f.severity()), text);
    } else {
      appendLine(f, result, severityWord(f.severity()), text);
    }
  }
  // A failed write sets the stream's error flag, which analyzeCommand tests after its flush.
  std::fwrite(text.data(), 1, text.size(), out);
}

// The text has no outer braces and no comma at either end: whoever places it in the object
// supplies them.
std::string analysisJsonMember(const AnalysisResult& result) {
  std::string out = "\"analysis\": {\"start\": ";
  if (result.start)
    appendJsonString(*result.start, out);
  else
    out += "null";
  out += ", \"analysed\": ";
  appendBool(result.analysed(), out);
  out += ", \"findings\": [";
  for (std::size_t i = 0; i < result.findings.size(); ++i) {
    if (i > 0) out += ", ";
    appendJsonFinding(result.findings[i], result, out);
  }
  out += "], \"rules\": [";
  for (RuleId r = 0; r < result.rules.size(); ++r) {
    if (r > 0) out += ", ";
    appendJsonRule(r, result, out);
  }
  out += "]}";
  return out;
}

}  // namespace gramvik::cli
