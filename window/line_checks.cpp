/*
 * Keeps one check result per line while the text is edited, so that a check scans only the lines
 * it is given. Splices must be followed before the check that comes after them, because results
 * are stored by line number. The marks are then built from the joined result and the symbols kept
 * for each line.
 */
#include "window/line_checks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

#include "text/case_fold.h"
#include "window/checked_text.h"

namespace gramvik::window {

// An edit within lines leaves the count as it was, and nothing moves.
void LineChecks::follow(const LineSplice& splice) {
  const auto first = lines_.begin() + splice.first;
  // With 3 lines removed and 1 added, one entry is blanked and two are erased; with 1 removed and
  // 3 added, one is blanked and two are inserted.
  const int kept = std::min(splice.removed, splice.added);
  std::fill(first, first + kept, LineResult{});
  if (splice.removed > kept)
    lines_.erase(first + kept, first + splice.removed);
  else
    lines_.insert(first + kept, static_cast<std::size_t>(splice.added - kept), LineResult{});
}

void LineChecks::check(std::span<const LineToCheck> lines, ThreadPool& pool) {
  constexpr std::size_t LinesATask = 512;
  // Rounded up: 513 lines make two tasks, and no lines make none.
  const std::size_t tasks = (lines.size() + LinesATask - 1) / LinesATask;
  pool.forEach(tasks, [&](std::size_t task) {
    const std::size_t end = std::min(lines.size(), (task + 1) * LinesATask);
    QByteArray utf8;
    for (std::size_t i = task * LinesATask; i < end; ++i) {
      const LineToCheck& line = lines[i];
      utf8.resize(0);
      appendCheckedLine(line.text, utf8);
      // Tasks write to different elements without a lock, so no line may be given twice.
      lines_[static_cast<std::size_t>(line.line)] =
          checkRuleLine(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                        static_cast<std::size_t>(line.line) + 1, Positions::WithoutPunctuation);
    }
  });
}

std::vector<Mark> LineChecks::marks(const CheckResult& result) const {
  std::vector<Mark> marks;
  for (const Fault& fault : result.faults) marks.push_back({static_cast<int>(fault.line) - 1, fault.span, fault.code});
  if (!result.gatePassed() || result.undefinedNames.empty()) return marks;
  // Names are compared case-folded, so a use spelled in another case still matches.
  std::unordered_set<std::string> undefined;
  std::string folded;
  for (const UndefinedName& name : result.undefinedNames) {
    folded.clear();
    appendFolded(name.name, folded);
    undefined.insert(folded);
  }
  for (std::size_t line = 0; line < lines_.size(); ++line) {
    for (const LineSymbol& symbol : lines_[line].symbols) {
      if (symbol.kind != SymbolKind::Name) continue;
      folded.clear();
      appendFolded(symbol.text, folded);
      if (undefined.contains(folded)) marks.push_back({static_cast<int>(line), symbol.span, FaultCode::UndefinedName});
    }
  }
  return marks;
}

}  // namespace gramvik::window
