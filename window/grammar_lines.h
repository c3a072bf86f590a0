// What the check of each line of the grammar text found, kept from one
// check to the next, so that a check after an edit scans only the lines the
// edit left new. Each line is scanned on its own; the names it defines and
// uses are counted across lines by their case-folded keys, so that the
// undefined names are found again without a second look at the lines.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QStringView>

#include "checker/fault.h"
#include "checker/thread_pool.h"
#include "window/fault_marks.h"
#include "window/line_splice.h"

namespace gramvik::window {

// A name folded to its case-free key, and the key's hash, found where the
// lines are scanned so that counting them costs a look-up and no more.
struct NameKey {
  std::string folded;
  std::size_t hash = 0;
  friend bool operator==(const NameKey&, const NameKey&) = default;
};

NameKey nameKeyOf(std::string_view name);

// What one line's check found, with places in UTF-16 units of the line.
struct LineFindings {
  struct Place {
    FaultCode code = FaultCode::NoEndOfDefinition;
    int begin = 0;
    int end = 0;
    friend bool operator==(const Place&, const Place&) = default;
  };
  struct Use {
    NameKey key;
    int begin = 0;
    int end = 0;
    friend bool operator==(const Use&, const Use&) = default;
  };
  // A fault's mark covers what it names: its characters, the whole line
  // for the balance counts, and the last character before a missing end.
  std::vector<Place> faults;
  std::optional<NameKey> defined;
  std::vector<Use> uses;
  friend bool operator==(const LineFindings&, const LineFindings&) = default;
};

LineFindings findInLine(QStringView line);

struct LineText {
  int line = 0;  // 0-based
  QStringView text;
};

class GrammarLines {
 public:
  // Lines that hold nothing, as empty lines do.
  explicit GrammarLines(int lineCount = 1);
  GrammarLines(const GrammarLines&) = delete;
  GrammarLines& operator=(const GrammarLines&) = delete;
  GrammarLines(GrammarLines&&) = default;
  GrammarLines& operator=(GrammarLines&&) = default;
  ~GrammarLines();

  int lineCount() const noexcept { return static_cast<int>(lines_.size()); }

  // The lines an edit added hold nothing until checked.
  void follow(const LineSplice& splice);
  // Checks the lines given, many at once on the pool.
  void check(std::span<const LineText> lines, ThreadPool& pool);

  // The marks of the whole text: every fault, and, when no line has a
  // fault, every use of a name that no line defines.
  std::vector<Mark> marks() const;

 private:
  struct Name {
    int definitions = 0;
    int uses = 0;
  };
  struct KeyHash {
    std::size_t operator()(const NameKey& key) const noexcept { return key.hash; }
  };
  using Names = std::unordered_map<NameKey, Name, KeyHash>;
  using NameEntry = Names::value_type;
  struct Use {
    NameEntry* name;
    int begin, end;
  };
  // Empty for a line that holds nothing, as an empty line.
  struct LineState {
    std::vector<LineFindings::Place> faults;
    NameEntry* defined = nullptr;
    std::vector<Use> uses;
  };

  void put(int line, LineFindings findings);
  void release(LineState& state);
  NameEntry* count(NameKey&& key, int Name::*counter);
  void uncount(NameEntry* entry, int Name::*counter);

  std::vector<LineState> lines_;
  Names names_;
  std::size_t faultyLines_ = 0;
};

}  // namespace gramvik::window
