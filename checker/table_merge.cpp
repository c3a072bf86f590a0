#include "checker/table_merge.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "checker/line_characters.h"

namespace gramvik {
namespace {

// An entry of some chunk's table; a free slot has no entry.
struct Ref {
  std::uint32_t hash = 0;
  std::uint32_t chunk = 0;
  std::uint32_t entry = 0;  // position + 1, 0 for none
  bool used() const noexcept { return entry != 0; }
  std::uint32_t position() const noexcept { return entry - 1; }
};

// The distinct texts of one range of hash groups, by open addressing.
template <class Characters, class TextOf>
class RefSet {
 public:
  RefSet(std::size_t entries, TextOf textOf) : slots_(std::bit_ceil(2 * entries + 2)), textOf_(textOf) {}

  // Adds the entry unless an equal text is in; says whether it did.
  bool insert(std::uint32_t hash, std::uint32_t chunk, std::uint32_t position) {
    Ref& slot = find(hash, [&] { return textOf_(chunk, position); });
    if (slot.used()) return false;
    slot = Ref{hash, chunk, position + 1};
    return true;
  }
  template <class Text>
  bool contains(std::uint32_t hash, Text&& text) {
    return find(hash, text).used();
  }

 private:
  // The texts are looked at only when the hashes are equal: most probes
  // never leave the slots.
  template <class Text>
  Ref& find(std::uint32_t hash, Text&& text) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      Ref& s = slots_[slot];
      if (!s.used() || (s.hash == hash && Characters::equalIgnoringCase(textOf_(s.chunk, s.position()), text())))
        return s;
    }
  }

  std::vector<Ref> slots_;
  TextOf textOf_;
};

template <class Characters>
class Merge {
 public:
  explicit Merge(std::vector<ChunkResult>& chunks) : chunks_(chunks) {}

  void groupChunk(std::size_t c) {
    ChunkTables& t = chunks_[c].tables;
    // The grouped entries carry the hashes from here on.
    t.leftGroups = HashGroups(t.leftHashes);
    std::vector<std::uint32_t>().swap(t.leftHashes);
    t.rightGroups = HashGroups(t.RightNames.hashes());
    t.RightNames.dropHashes();
    t.terminalGroups = HashGroups(t.Terminals.hashes());
    t.Terminals.dropHashes();
    t.rightKept.assign(t.RightNames.size(), 0);
    t.rightDefined.assign(t.RightNames.size(), 0);
    t.terminalKept.assign(t.Terminals.size(), 0);
  }

  // The flags were set in grouped order.
  void ungroupChunk(std::size_t c) {
    ChunkTables& t = chunks_[c].tables;
    t.rightKept = t.rightGroups.byPosition(t.rightKept);
    t.rightDefined = t.rightGroups.byPosition(t.rightDefined);
    t.terminalKept = t.terminalGroups.byPosition(t.terminalKept);
  }

  // The groups [first, last) of every chunk, in the order of the chunks.
  void mergeGroups(std::size_t first, std::size_t last) {
    auto leftText = [this](std::uint32_t c, std::uint32_t p) { return chunks_[c].tables.LeftNames[p]; };
    auto rightText = [this](std::uint32_t c, std::uint32_t p) { return chunks_[c].tables.RightNames.entries()[p]; };
    auto terminalText = [this](std::uint32_t c, std::uint32_t p) { return chunks_[c].tables.Terminals.entries()[p]; };

    RefSet<Characters, decltype(leftText)> defined(count(&ChunkTables::leftGroups, first, last), leftText);
    forEachEntry(&ChunkTables::leftGroups, first, last,
                 [&](std::uint32_t c, HashedEntry e, std::size_t) { defined.insert(e.hash, c, e.position); });

    RefSet<Characters, decltype(rightText)> used(count(&ChunkTables::rightGroups, first, last), rightText);
    forEachEntry(&ChunkTables::rightGroups, first, last, [&](std::uint32_t c, HashedEntry e, std::size_t i) {
      ChunkTables& t = chunks_[c].tables;
      if (!used.insert(e.hash, c, e.position)) return;
      t.rightKept[i] = 1;
      t.rightDefined[i] = defined.contains(e.hash, [&] { return t.RightNames.entries()[e.position]; });
    });

    RefSet<Characters, decltype(terminalText)> terminals(count(&ChunkTables::terminalGroups, first, last),
                                                         terminalText);
    forEachEntry(&ChunkTables::terminalGroups, first, last, [&](std::uint32_t c, HashedEntry e, std::size_t i) {
      chunks_[c].tables.terminalKept[i] = terminals.insert(e.hash, c, e.position);
    });
  }

 private:
  std::size_t count(HashGroups ChunkTables::*groups, std::size_t first, std::size_t last) const {
    std::size_t n = 0;
    for (const ChunkResult& chunk : chunks_) n += (chunk.tables.*groups).countIn(first, last);
    return n;
  }

  // Hands `onEntry(chunk, entry, grouped index)` each entry of the groups.
  template <class OnEntry>
  void forEachEntry(HashGroups ChunkTables::*groups, std::size_t first, std::size_t last, OnEntry&& onEntry) {
    for (std::uint32_t c = 0; c < chunks_.size(); ++c) {
      const HashGroups& g = chunks_[c].tables.*groups;
      std::size_t i = g.groupStart(first);
      for (std::size_t group = first; group < last; ++group)
        for (const HashedEntry& e : g.group(group)) onEntry(c, e, i++);
    }
  }

  std::vector<ChunkResult>& chunks_;
};

template <class Characters>
void mergeIn(std::vector<ChunkResult>& chunks, ThreadPool& pool) {
  Merge<Characters> merge(chunks);
  pool.forEach(chunks.size(), [&](std::size_t c) { merge.groupChunk(c); });
  // Ranges of a few thousand entries, whose sets stay in the cache, and
  // many of them, so that no thread waits for an uneven one.
  std::size_t entries = 0;
  for (const ChunkResult& chunk : chunks)
    entries += chunk.tables.LeftNames.size() + chunk.tables.RightNames.size() + chunk.tables.Terminals.size();
  const std::size_t ranges = std::clamp<std::size_t>(entries / 4096, 1, HashGroupCount);
  pool.forEach(ranges, [&](std::size_t r) {
    merge.mergeGroups(r * HashGroupCount / ranges, (r + 1) * HashGroupCount / ranges);
  });
  pool.forEach(chunks.size(), [&](std::size_t c) { merge.ungroupChunk(c); });
}

}  // namespace

void mergeTables(std::vector<ChunkResult>& chunks, Encoding encoding, ThreadPool& pool) {
  if (encoding == Encoding::Windows1251)
    mergeIn<Windows1251Characters>(chunks, pool);
  else
    mergeIn<Utf8Characters>(chunks, pool);
}

}  // namespace gramvik
