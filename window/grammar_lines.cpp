/*
 * Keeps per-line check results and derives the marks of the whole text from them. An edit goes
 * first to follow(), which makes the line slots match the text, and then to check(), which scans
 * the given lines in parallel and stores the results one by one. The stored lines point into a
 * shared table that counts each name's definitions and uses, so a line must be released before it
 * is dropped or overwritten. marks() only reads these counts.
 */
#include "window/grammar_lines.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "checker/line_result.h"
#include "text/case_fold.h"
#include "window/columns.h"
#include "window/text_area.h"

namespace gramvik::window {
namespace {

LineFindings::Place placeOf(const Fault& fault, QStringView line, ColumnWalk& columns) {
  const auto begin = [&](std::size_t column) { return static_cast<int>(columns.offsetOf(column)); };
  const auto end = [&](std::size_t column) { return static_cast<int>(columns.endOffsetOf(column)); };
  if (!fault.span) return {fault.code, 0, static_cast<int>(line.size())};
  const Span span = *fault.span;
  if (span.begin < span.end) return {fault.code, begin(span.begin), end(span.end)};
  // Nothing stands where the missing part belongs: the character before it
  // is marked.
  const std::size_t before = span.begin > 1 ? span.begin - 1 : 1;
  // An empty span at column 5 marks column 4, up to column 5. At column 1 there is nothing before
  // it, so column 1 itself is marked.
  return {fault.code, begin(before), end(before + 1)};
}

}  // namespace

NameKey nameKeyOf(std::string_view name) {
  NameKey key;
  appendFolded(name, key.folded);
  key.hash = std::hash<std::string>{}(key.folded);
  return key;
}

LineFindings findInLine(QStringView line) {
  // The last byte of the converted text is left out of the check below; the max keeps the length
  // from going below zero if there are no bytes.
  const QByteArray utf8 = endedLinesUtf8(line.toString());
  const LineResult result = checkRuleLine(
      std::string_view(utf8.constData(), static_cast<std::size_t>(std::max<qsizetype>(utf8.size() - 1, 0))), 1,
      Positions::Kept);
  LineFindings found;
  ColumnWalk faultColumns(line);
  for (const Fault& fault : result.faults) found.faults.push_back(placeOf(fault, line, faultColumns));
  if (result.defined) found.defined = nameKeyOf(result.defined->text);
  // The symbols start again from the beginning of the line, so they get a walk of their own.
  ColumnWalk useColumns(line);
  for (const LineSymbol& symbol : result.symbols) {
    if (symbol.kind != SymbolKind::Name) continue;
    const auto begin = static_cast<int>(useColumns.offsetOf(symbol.span.begin));
    found.uses.push_back({nameKeyOf(symbol.text), begin, static_cast<int>(useColumns.endOffsetOf(symbol.span.end))});
  }
  return found;
}

GrammarLines::GrammarLines(int lineCount) : lines_(static_cast<std::size_t>(lineCount)) {}

GrammarLines::~GrammarLines() = default;

// An edit within lines leaves the count as it was, and nothing moves.
void GrammarLines::follow(const LineSplice& splice) {
  const auto first = lines_.begin() + splice.first;
  // The counts of the removed lines must go down before their slots are erased or used again.
  std::for_each(first, first + splice.removed, [this](LineState& state) { release(state); });
  // Released slots are reused as far as they go. With 1 line removed and 3 added, one slot stays
  // and two go in after it; with 3 removed and 1 added, one stays and two are erased.
  const int kept = std::min(splice.removed, splice.added);
  if (splice.removed > kept)
    lines_.erase(first + kept, first + splice.removed);
  else
    lines_.insert(first + kept, static_cast<std::size_t>(splice.added - kept), LineState{});
}

void GrammarLines::check(std::span<const LineText> lines, ThreadPool& pool) {
  constexpr std::size_t LinesATask = 512;
  std::vector<LineFindings> found(lines.size());
  const std::size_t tasks = (lines.size() + LinesATask - 1) / LinesATask;
  // Each task writes only its own elements of found and leaves the name table alone, so the tasks
  // need no lock.
  const auto checkPart = [&](std::size_t task) {
    const std::size_t end = std::min(lines.size(), (task + 1) * LinesATask);
    for (std::size_t i = task * LinesATask; i < end; ++i) found[i] = findInLine(lines[i].text);
  };
  // A single task is done on the calling thread, without the pool.
  if (tasks <= 1) {
    if (tasks == 1) checkPart(0);
  } else {
    pool.forEach(tasks, checkPart);
  }
  if (lines.size() > names_.size()) names_.reserve(lines.size());
  // The name table is changed here only after all tasks are done, on one thread.
  for (std::size_t i = 0; i < lines.size(); ++i) put(lines[i].line, std::move(found[i]));
}

void GrammarLines::put(int line, LineFindings findings) {
  LineState& state = lines_[static_cast<std::size_t>(line)];
  // Releasing first lets a line be checked again without its names being counted twice.
  release(state);
  state.faults = std::move(findings.faults);
  // Adds 1 for a line with faults, however many it has.
  faultyLines_ += !state.faults.empty();
  if (findings.defined) state.defined = count(std::move(*findings.defined), &Name::definitions);
  state.uses.reserve(findings.uses.size());
  for (LineFindings::Use& use : findings.uses)
    state.uses.push_back({count(std::move(use.key), &Name::uses), use.begin, use.end});
}

void GrammarLines::release(LineState& state) {
  // This must come before the faults are cleared, for it looks at whether there are some.
  faultyLines_ -= !state.faults.empty();
  state.faults.clear();
  if (state.defined) uncount(std::exchange(state.defined, nullptr), &Name::definitions);
  for (const Use& use : state.uses) uncount(use.name, &Name::uses);
  state.uses.clear();
}

// The pointer given back outlives later insertions and rehashing, as an unordered_map keeps its
// elements in place; only erasing the entry ends it.
GrammarLines::NameEntry* GrammarLines::count(NameKey&& key, int Name::*counter) {
  NameEntry& entry = *names_.try_emplace(std::move(key)).first;
  ++(entry.second.*counter);
  return &entry;
}

void GrammarLines::uncount(NameEntry* entry, int Name::*counter) {
  // A name whose last definition goes but which is still used keeps its entry with 0 definitions,
  // which is how marks() knows it as undefined. Once both counts are 0 the entry is gone, and no
  // line may keep a pointer to it.
  if (--(entry->second.*counter) == 0 && entry->second.definitions == 0 && entry->second.uses == 0)
    names_.erase(names_.find(entry->first));
}

// The marks come out in line order, within a line the faults before the uses.
std::vector<Mark> GrammarLines::marks() const {
  std::vector<Mark> marks;
  const bool namesShown = faultyLines_ == 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const LineState& state = lines_[i];
    const int line = static_cast<int>(i);
    for (const LineFindings::Place& fault : state.faults) marks.push_back({line, fault.begin, fault.end, fault.code});
    if (!namesShown) continue;
    for (const Use& use : state.uses)
      if (use.name->second.definitions == 0) marks.push_back({line, use.begin, use.end, FaultCode::UndefinedName});
  }
  return marks;
}

}  // namespace gramvik::window
