/*
 * Scans one chunk and collects its faults and tables, touching no other chunk's data except a
 * shared fault flag. Lines go through the common line check into a sink, which records faults and,
 * while the flag is down, names and terminals with their hashes. When the scan ends without a
 * fault seen, the tables are trimmed for the merge.
 */
#include "checker/chunk_check.h"

#include <string>

#include "checker/check_line.h"
#include "checker/chunk_lines.h"
#include "checker/line_characters.h"

namespace gramvik {

namespace {

// Must be paired with the `foldedHash` of the same character type, as names equal under one have
// to hash alike under the other.
FirstOccurrences::Equal equalityOf(Encoding encoding) {
  return encoding == Encoding::Utf8 ? Utf8Characters::equalIgnoringCase : Windows1251Characters::equalIgnoringCase;
}

// Takes what the scanner reports on the lines of one chunk: the faults
// always, the names and terminals only while no fault has been seen.
template <class Characters>
class ChunkSink {
 public:
  static constexpr bool WantsPunctuation = false;

  ChunkSink(ChunkResult& result, std::atomic<bool>& faultSeen) : result_(result), faultSeen_(faultSeen) {}

  void startLine(std::string_view line) {
    // Raised first, so during a line the count is also its number, starting at 1.
    ++result_.lineCount;
    columns_.reset(line);
    // The shared flag is read once per line, and tables that have gone dead stay dead. Relaxed
    // order is enough: a flag seen late costs some needless table work, while the join decides by
    // the faults themselves.
    tablesLive_ = tablesLive_ && !faultSeen_.load(std::memory_order_relaxed);
  }

  bool erline(bool condition, FaultCode code, std::optional<ByteSpan> span) {
    if (!condition) return false;
    Fault& fault = result_.faults.emplace_back(Fault{code, result_.lineCount, std::nullopt});
    if (span) fault.span = Span{columns_.at(span->begin), columns_.at(span->end)};
    // Dead tables mean the flag is up already, so later faults need not write to it again.
    if (tablesLive_) faultSeen_.store(true, std::memory_order_relaxed);
    tablesLive_ = false;
    return true;
  }

  // Name and hash are appended together, so position p means the same definition in both lists.
  void define(std::string_view name, ByteSpan, std::size_t) {
    if (!tablesLive_) return;
    result_.tables.LeftNames.append(name);
    result_.tables.leftHashes.push_back(Characters::foldedHash(name));
  }

  void name(std::string_view identifier, ByteSpan span) {
    if (!tablesLive_) return;
    ChunkTables& t = result_.tables;
    // A place is stored only for a new name: if A, B, A are used, there are two names and two
    // places, and A keeps its first.
    if (t.RightNames.addIfAbsent(identifier, Characters::foldedHash(identifier)))
      t.rightPlaces.push_back({result_.lineCount, columns_.at(span.begin)});
  }

  void terminal(std::string_view text, ByteSpan) {
    if (tablesLive_) result_.tables.Terminals.addIfAbsent(text, Characters::foldedHash(text));
  }

  void symbol(Punctuation, std::size_t) {}

 private:
  ChunkResult& result_;
  std::atomic<bool>& faultSeen_;
  typename Characters::Columns columns_;
  bool tablesLive_ = true;
};

template <class Characters>
void checkLines(std::string_view chunk, LineEnds lineEnds, ChunkResult& result, std::atomic<bool>& faultSeen) {
  ChunkSink<Characters> sink(result, faultSeen);
  RuleLineScanner<Characters, ChunkSink<Characters>> scanner;
  forEachChunkLine(chunk, Characters::encoding, lineEnds, [&](std::string_view line, bool) {
    sink.startLine(line);
    checkLineWith(line, scanner, sink);
  });
}

}  // namespace

ChunkTables::ChunkTables(Encoding encoding) : RightNames(equalityOf(encoding)), Terminals(equalityOf(encoding)) {}

namespace {

// Most names are defined near where they are used: those the chunk itself
// defines are dropped at once, and need no look-up among all the chunks'
// definitions, nor room until then.
void dropNamesDefinedHere(ChunkTables& t, Encoding encoding) {
  FirstOccurrences defined(equalityOf(encoding));
  for (std::size_t p = 0; p < t.LeftNames.size(); ++p) defined.addIfAbsent(t.LeftNames[p], t.leftHashes[p]);
  std::vector<std::uint8_t> undefinedHere(t.RightNames.size());
  std::size_t kept = 0;
  for (std::size_t p = 0; p < t.RightNames.size(); ++p) {
    undefinedHere[p] = !defined.contains(t.RightNames.entries()[p], t.RightNames.hashes()[p]);
    // Closes the gaps in place; `kept` never passes p, so no unread place is overwritten. With B
    // defined here, places of A, B, C become those of A, C, matching what `keepOnly` leaves of the
    // names.
    if (undefinedHere[p]) t.rightPlaces[kept++] = t.rightPlaces[p];
  }
  t.rightPlaces.resize(kept);
  t.RightNames.keepOnly(undefinedHere);
}

}  // namespace

// The tables of all chunks are held until the merge: each gives back the
// room its growth left.
void finishChunkTables(ChunkTables& t, Encoding encoding) {
  // The index can go first, because the next step reads the used names by position and looks them
  // up in an index of its own.
  t.RightNames.dropIndex();
  dropNamesDefinedHere(t, encoding);
  t.RightNames.shrinkToFit();
  // Shrinking by `resize` keeps the old capacity, so a copy of the present size is swapped in.
  std::vector<Position>(t.rightPlaces).swap(t.rightPlaces);
  t.Terminals.shrinkToFit();
  t.LeftNames.shrinkToFit();
  std::vector<std::uint32_t>(t.leftHashes).swap(t.leftHashes);
}

ChunkResult checkChunk(std::string_view chunk, Encoding encoding, LineEnds lineEnds, std::atomic<bool>& faultSeen) {
  ChunkResult result(encoding);
  if (encoding == Encoding::Windows1251)
    checkLines<Windows1251Characters>(chunk, lineEnds, result, faultSeen);
  else
    checkLines<Utf8Characters>(chunk, lineEnds, result, faultSeen);
  // Skipping this when another chunk raised the flag is harmless: the join then finds a fault and
  // returns before it uses any table.
  if (result.faults.empty() && !faultSeen.load(std::memory_order_relaxed)) finishChunkTables(result.tables, encoding);
  return result;
}

}  // namespace gramvik
