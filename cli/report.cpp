/*
 * Turns a check's result into output by cutting its faults, undefined names and symbol tables into
 * pieces and queueing a format function for each piece on an OrderedOutput. writeReport builds a
 * Report, calls the writer for the chosen form and then finish(). The queued functions hold spans
 * and references into the CheckResult and the Report, so both must stay alive and unchanged until
 * the output is finished. The check's gate shapes the result: when it was not passed, the text
 * form stops after the faults and the JSON form leaves its tables empty, while the Gnu form does
 * not look at it.
 */
#include "cli/report.h"

#include <algorithm>
#include <span>
#include <string>

#include "checker/error_lines.h"
#include "cli/json_string.h"
#include "cli/ordered_output.h"
#include "cli/output.h"
#include "text/decimal.h"
#include "text/windows1251.h"

namespace gramvik::cli {
namespace {

// Entries and messages are formatted this many to a piece.
constexpr std::size_t PieceSize = 16384;

// A report of more than one piece is worth the threads.
bool isLarge(const CheckResult& result) {
  // A total of exactly 16384 still counts as small; 16385 is large.
  return result.faults.size() + result.undefinedNames.size() + result.LeftNames.size() + result.Terminals.size() >
         PieceSize;
}

class Report {
 public:
  // out_ is declared first and so initialised first: it has to be given the parameter, as result_
  // is not bound yet. fileName_ is a view, so the name must outlive the report.
  Report(std::FILE* out, const CheckResult& result, std::string_view fileName, ThreadPool& pool)
      : out_(out, pool, isLarge(result)), result_(result), fileName_(fileName) {}

  void writeText() {
    forEachPiece(result_.faults, [](std::span<const Fault> faults, std::string& out) {
      for (const Fault& fault : faults) {
        appendErrorLine(fault, out);
        out += '\n';
      }
    });
    // Without the gate the undefined names are left out along with the tables; the other two forms
    // write them regardless.
    if (!result_.gatePassed()) return;
    forEachPiece(result_.undefinedNames, [this](std::span<const UndefinedName> names, std::string& out) {
      for (const UndefinedName& name : names) {
        appendUndefinedNameLine(utf8(name.name), out);
        out += '\n';
      }
    });
    writeTextTable(captions::Terminals, result_.Terminals, false);
    writeTextTable(captions::Nonterminals, result_.LeftNames, false);
    // The service words have no list of their own: they are the terminals gone through again with
    // a filter.
    writeTextTable(captions::ServiceWords, result_.Terminals, true);
  }

  void writeGnu() {
    forEachPiece(result_.faults, [this](std::span<const Fault> faults, std::string& out) {
      for (const Fault& fault : faults) {
        appendPlace(fault.line, fault.span, out);
        out += faultMessage(fault.code);
        out += '\n';
      }
    });
    forEachPiece(result_.undefinedNames, [this](std::span<const UndefinedName> names, std::string& out) {
      for (const UndefinedName& name : names) {
        appendPlace(name.line, name.span, out);
        appendUndefinedNameLine(utf8(name.name), out);
        out += '\n';
      }
    });
  }

  void writeJson(std::string_view separator) {
    std::string opening(separator);
    opening += "\"messages\": [";
    // Captured by copy, since `opening` ends with this function and the piece may be formatted
    // after that.
    out_.add([opening](std::string& out) { out += opening; });
    out_.startList();
    forEachPiece(
        result_.faults,
        [](std::span<const Fault> faults, std::string& out) {
          for (const Fault& fault : faults)
            appendJsonMessage(fault.code, fault.line, fault.span, errorLine(fault), out);
        },
        Piece::Items);
    // No new list is started here, so these items continue the array that holds the faults.
    forEachPiece(
        result_.undefinedNames,
        [this](std::span<const UndefinedName> names, std::string& out) {
          for (const UndefinedName& name : names)
            appendJsonMessage(FaultCode::UndefinedName, name.line, name.span, undefinedNameLine(utf8(name.name)), out);
        },
        Piece::Items);
    const bool shown = result_.gatePassed();
    // Lets a reader tell a table that is empty from one held back by the gate.
    out_.add(shown ? "], \"tables_shown\": true" : "], \"tables_shown\": false");
    writeJsonTable("terminals", result_.Terminals, false);
    writeJsonTable("nonterminals", result_.LeftNames, false);
    writeJsonTable("service_words", result_.Terminals, true);
  }

  void finish() { out_.finish(); }

 private:
  std::string utf8(std::string_view text) const { return utf8Of(text, result_.encoding); }

  void appendEntry(std::string_view entry, std::string& out) const {
    if (result_.encoding == Encoding::Windows1251)
      appendWindows1251AsUtf8(entry, out);
    else
      out += entry;
  }

  void appendPlace(std::size_t line, const std::optional<Span>& span, std::string& out) const {
    out += fileName_;
    out += ':';
    appendDecimal(line, out);
    if (span) {
      out += ':';
      appendDecimal(span->begin, out);
    }
    out += ": ";
  }

  // Every message of the check is an error of the grammar.
  static void appendJsonMessage(FaultCode code, std::size_t line, const std::optional<Span>& span,
                                std::string_view text, std::string& out) {
    // The comma is written before the first message too, as a piece cannot tell whether it comes
    // first. Such items are therefore queued with addItems after startList, not with add.
    out += ", {\"code\":\"";
    out += faultCodeName(code);
    out += "\",\"severity\":\"error\",\"line\":";
    appendDecimal(line, out);
    out += ",\"column\":";
    if (span)
      appendDecimal(span->begin, out);
    else
      out += "null";
    out += ",\"text\":";
    appendJsonString(text, out);
    out += '}';
  }

  void writeTextTable(std::string_view caption, const SymbolList& table, bool serviceWordsOnly) {
    std::string heading(caption);
    heading += '\n';
    out_.add([heading](std::string& out) { out += heading; });
    forEachTablePiece(table, serviceWordsOnly, Piece::Text, [this](std::string_view entry, std::string& out) {
      out += "  ";
      appendEntry(entry, out);
      out += '\n';
    });
  }

  void writeJsonTable(std::string_view key, const SymbolList& table, bool serviceWordsOnly) {
    std::string opening = ", ";
    appendJsonString(key, opening);
    opening += ": [";
    out_.add([opening](std::string& out) { out += opening; });
    out_.startList();
    // The key and the brackets are written either way, so the member is present, with an empty
    // array, when the gate was not passed.
    if (result_.gatePassed()) {
      forEachTablePiece(table, serviceWordsOnly, Piece::Items, [this](std::string_view entry, std::string& out) {
        out += ", ";
        if (result_.encoding == Encoding::Utf8) {
          appendJsonString(entry, out);
          return;
        }
        // One buffer for each thread, reused from entry to entry: pieces may be formatted at the
        // same time, and a buffer kept in the Report would be shared between them.
        thread_local std::string utf8Entry;
        windows1251ToUtf8(entry, utf8Entry);
        appendJsonString(utf8Entry, out);
      });
    }
    out_.add("]");
  }

  // Whether a piece is plain text or items of the list last started.
  enum class Piece { Text, Items };

  void add(Piece kind, OrderedOutput::Format format) {
    if (kind == Piece::Items)
      out_.addItems(std::move(format));
    else
      out_.add(std::move(format));
  }

  // Formats the items PieceSize at a time: format(span of items, out).
  template <class Item, class Format>
  void forEachPiece(const std::vector<Item>& items, Format format, Piece kind = Piece::Text) {
    // 40000 items make pieces of 16384, 16384 and 7232; an empty vector queues nothing.
    for (std::size_t begin = 0; begin < items.size(); begin += PieceSize) {
      const std::span<const Item> piece(items.data() + begin, std::min(PieceSize, items.size() - begin));
      // The span and the format are copied into the queued function, but the items themselves are
      // not.
      add(kind, [piece, format](std::string& out) { format(piece, out); });
    }
  }

  // Formats the entries of a table, or only its service words, PieceSize
  // at a time: onEntry(entry, out).
  template <class OnEntry>
  void forEachTablePiece(const SymbolList& table, bool serviceWordsOnly, Piece kind, OnEntry onEntry) {
    for (const SymbolSegment& segment : table.segments()) {
      // Pieces do not cross segments: segments of 20000 and 100 entries give pieces of 16384, 3616
      // and 100.
      for (std::size_t begin = 0; begin < segment.size(); begin += PieceSize) {
        const std::size_t end = std::min(segment.size(), begin + PieceSize);
        add(kind, [this, &segment, begin, end, serviceWordsOnly, onEntry](std::string& out) {
          // The filter runs while the piece is formatted, so a piece is cut by the entries it
          // scans and may yield no text at all.
          for (std::size_t i = begin; i < end; ++i)
            if (!serviceWordsOnly || isServiceWord(segment[i], result_.encoding)) onEntry(segment[i], out);
        });
      }
    }
  }

  OrderedOutput out_;
  const CheckResult& result_;
  std::string_view fileName_;
};

}  // namespace

void writeReport(const CheckResult& result, Output& output) {
  Report report(output.file(), result, output.fileName(), output.pool());
  switch (output.format()) {
    case ReportFormat::Text: report.writeText(); break;
    case ReportFormat::Gnu: report.writeGnu(); break;
    case ReportFormat::Json: report.writeJson(output.memberSeparator()); break;
  }
  // Must come before `report` goes out of scope, because queued pieces point into it.
  report.finish();
}

}  // namespace gramvik::cli
