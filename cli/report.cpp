#include "cli/report.h"

#include <nlohmann/json.hpp>

#include "checker/messages.h"

namespace gramvik::cli {
namespace {

void put(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

void writeTable(std::FILE* out, std::string_view label, const SymbolTable& table) {
  put(out, label);
  put(out, "\n");
  for (std::size_t i = 0; i < table.size(); ++i) {
    put(out, "  ");
    put(out, table[i]);
    put(out, "\n");
  }
}

void writeText(std::FILE* out, const Checker& checker) {
  for (const Message& message : checker.messages()) {
    put(out, message.errorLine());
    put(out, "\n");
  }
  if (!checker.tablesShown()) return;
  writeTable(out, messages::TerminalsLabel, checker.tables().Terminals);
  writeTable(out, messages::NonterminalsLabel, checker.tables().LeftNames);
  writeTable(out, messages::ServiceWordsLabel, checker.tables().ServiceWords);
}

void writeGnu(std::FILE* out, const Checker& checker, std::string_view fileName) {
  for (const Message& message : checker.messages()) {
    std::string line(fileName);
    line += ':' + std::to_string(message.line);
    if (message.column) line += ':' + std::to_string(*message.column);
    line += ": ";
    line += message.text;
    line += '\n';
    put(out, line);
  }
}

std::string jsonString(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The document is written piece by piece, so that tables of any size are
// never held twice.
void writeJsonList(std::FILE* out, std::string_view key, const SymbolTable& table, bool shown) {
  put(out, ", ");
  put(out, jsonString(key));
  put(out, ": [");
  for (std::size_t i = 0; shown && i < table.size(); ++i) {
    if (i != 0) put(out, ", ");
    put(out, jsonString(table[i]));
  }
  put(out, "]");
}

void writeJson(std::FILE* out, const Checker& checker) {
  put(out, "{\"messages\": [");
  bool first = true;
  for (const Message& message : checker.messages()) {
    nlohmann::ordered_json item;
    item["line"] = message.line;
    item["column"] = message.column ? nlohmann::ordered_json(*message.column) : nlohmann::ordered_json(nullptr);
    item["text"] = message.errorLine();
    if (!first) put(out, ", ");
    first = false;
    put(out, item.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  put(out, "], \"tables_shown\": ");
  const bool shown = checker.tablesShown();
  put(out, shown ? "true" : "false");
  writeJsonList(out, "terminals", checker.tables().Terminals, shown);
  writeJsonList(out, "nonterminals", checker.tables().LeftNames, shown);
  writeJsonList(out, "service_words", checker.tables().ServiceWords, shown);
  put(out, "}\n");
}

}  // namespace

void writeReport(std::FILE* out, const Checker& checker, ReportFormat format, std::string_view fileName) {
  switch (format) {
    case ReportFormat::Text: writeText(out, checker); break;
    case ReportFormat::Gnu: writeGnu(out, checker, fileName); break;
    case ReportFormat::Json: writeJson(out, checker); break;
  }
}

}  // namespace gramvik::cli
