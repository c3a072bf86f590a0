#include "cli/report.h"

#include <nlohmann/json.hpp>

#include "checker/messages.h"

namespace gramvik::cli {
namespace {

// Gathers output in large pieces: a report of a big grammar is millions of
// short lines.
class Writer {
 public:
  explicit Writer(std::FILE* out) : out_(out) { buffer_.reserve(Capacity); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { flush(); }

  Writer& operator<<(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= Capacity) flush();
    return *this;
  }

 private:
  static constexpr std::size_t Capacity = std::size_t{1} << 20;
  void flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
  }

  std::FILE* out_;
  std::string buffer_;
};

void writeTable(Writer& out, std::string_view label, const SymbolTable& table) {
  out << label << "\n";
  for (std::size_t i = 0; i < table.size(); ++i) out << "  " << table[i] << "\n";
}

void writeText(Writer& out, const Checker& checker) {
  for (const Message& message : checker.messages()) out << message.errorLine() << "\n";
  if (!checker.tablesShown()) return;
  writeTable(out, messages::TerminalsLabel, checker.tables().Terminals);
  writeTable(out, messages::NonterminalsLabel, checker.tables().LeftNames);
  writeTable(out, messages::ServiceWordsLabel, checker.tables().ServiceWords);
}

void writeGnu(Writer& out, const Checker& checker, std::string_view fileName) {
  for (const Message& message : checker.messages()) {
    out << fileName << ":" << std::to_string(message.line);
    if (message.column) out << ":" << std::to_string(*message.column);
    out << ": " << message.text << "\n";
  }
}

std::string jsonText(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The document is written piece by piece, so that tables of any size are
// never held twice.
void writeJsonList(Writer& out, std::string_view key, const SymbolTable& table, bool shown) {
  out << ", " << jsonText(key) << ": [";
  for (std::size_t i = 0; shown && i < table.size(); ++i) out << (i == 0 ? "" : ", ") << jsonText(table[i]);
  out << "]";
}

void writeJson(Writer& out, const Checker& checker) {
  out << "{\"messages\": [";
  bool first = true;
  for (const Message& message : checker.messages()) {
    nlohmann::ordered_json item;
    item["line"] = message.line;
    item["column"] = message.column ? nlohmann::ordered_json(*message.column) : nlohmann::ordered_json(nullptr);
    item["text"] = message.errorLine();
    out << (first ? "" : ", ") << jsonText(item);
    first = false;
  }
  const bool shown = checker.tablesShown();
  out << "], \"tables_shown\": " << (shown ? "true" : "false");
  writeJsonList(out, "terminals", checker.tables().Terminals, shown);
  writeJsonList(out, "nonterminals", checker.tables().LeftNames, shown);
  writeJsonList(out, "service_words", checker.tables().ServiceWords, shown);
  out << "}\n";
}

}  // namespace

void writeReport(std::FILE* out, const Checker& checker, ReportFormat format, std::string_view fileName) {
  Writer writer(out);
  switch (format) {
    case ReportFormat::Text: writeText(writer, checker); break;
    case ReportFormat::Gnu: writeGnu(writer, checker, fileName); break;
    case ReportFormat::Json: writeJson(writer, checker); break;
  }
}

}  // namespace gramvik::cli
