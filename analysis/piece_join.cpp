#include "analysis/piece_join.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

#include "analysis/parallel_for.h"
#include "checker/check_result.h"
#include "checker/hash_groups.h"
#include "text/case_fold.h"

namespace gramvik::analysis {
namespace {

using Equality = bool (*)(std::string_view, std::string_view) noexcept;

// An entry of some piece's names or tokens, as piece << 32 | entry.
using EntryRef = std::uint64_t;
constexpr EntryRef refOf(std::size_t piece, std::size_t entry) { return (EntryRef{piece} << 32) | entry; }
constexpr std::uint32_t pieceOf(EntryRef ref) { return static_cast<std::uint32_t>(ref >> 32); }
constexpr std::uint32_t entryOf(EntryRef ref) { return static_cast<std::uint32_t>(ref); }
constexpr EntryRef NoEntry = ~EntryRef{0};

// What the join finds for each entry of one piece's names or tokens. The
// threads of the hash groups write in grouped order, where each writes a
// range of its own, and the piece then reads it by position.
struct EntryLinks {
  HashGroups groups;
  std::vector<std::uint32_t> positions;  // the entries in grouped order
  std::vector<std::uint8_t> defined;     // names, in grouped order: this piece defines it
  struct Found {
    EntryRef first = NoEntry;          // the first occurrence of its text, in this piece or before
    std::uint8_t firstDefined = 0;     // names: its first definition of all is this piece's
    std::uint8_t definedAnywhere = 0;  // names, on first occurrences: some piece defines it
  };
  std::vector<Found> grouped, byPosition;
};

// One table of the pieces, names or tokens: `text(p, e)`, `hash(p, e)` and
// `defined(p, e)` of entry e of piece p, `size(p)` entries in piece p.
template <class Table>
class TableJoin {
 public:
  TableJoin(const Table& table, std::size_t pieces, Equality equal) : table_(table), links_(pieces), equal_(equal) {}

  void groupPiece(std::size_t p) {
    const std::size_t size = table_.size(p);
    std::vector<std::uint32_t> hashes(size);
    for (std::size_t e = 0; e < size; ++e) hashes[e] = table_.hash(p, e);
    EntryLinks& links = links_[p];
    links.groups = HashGroups(hashes);
    links.positions.clear();
    links.positions.reserve(size);
    links.defined.clear();
    links.defined.reserve(size);
    for (std::size_t g = 0; g < HashGroupCount; ++g) {
      for (const HashedEntry& e : links.groups.group(g)) {
        links.positions.push_back(e.position);
        links.defined.push_back(table_.defined(p, e.position));
      }
    }
    links.grouped.assign(size, {});
  }

  // The groups [first, last) of every piece, in the order of the pieces.
  // Entries are named by their grouped index until the pieces ungroup.
  void joinGroups(std::size_t firstGroup, std::size_t lastGroup) {
    std::size_t entries = 0;
    for (const EntryLinks& links : links_) entries += links.groups.countIn(firstGroup, lastGroup);
    if (entries == 0) return;
    std::vector<Slot> slots(std::bit_ceil(2 * entries + 2));
    const std::size_t mask = slots.size() - 1;
    for (std::size_t p = 0; p < links_.size(); ++p) {
      EntryLinks& links = links_[p];
      std::size_t i = links.groups.groupStart(firstGroup);
      for (std::size_t g = firstGroup; g < lastGroup; ++g) {
        for (const HashedEntry& e : links.groups.group(g)) {
          Slot& slot = find(slots, mask, e.hash, [&] { return table_.text(p, e.position); });
          if (slot.first == NoEntry) slot = Slot{e.hash, refOf(p, i), NoEntry};
          EntryLinks::Found& found = links.grouped[i];
          found.first = slot.first;
          if (slot.firstDefinition == NoEntry && links.defined[i]) {
            slot.firstDefinition = refOf(p, i);
            found.firstDefined = 1;
          }
          ++i;
        }
      }
    }
    for (const Slot& slot : slots)
      if (slot.first != NoEntry && slot.firstDefinition != NoEntry)
        links_[pieceOf(slot.first)].grouped[entryOf(slot.first)].definedAnywhere = 1;
  }

  // Once every group is joined: each entry by position, its first
  // occurrence by position in its piece.
  void ungroupPiece(std::size_t p) {
    EntryLinks& links = links_[p];
    links.byPosition.resize(links.grouped.size());
    for (std::size_t i = 0; i < links.grouped.size(); ++i) {
      EntryLinks::Found found = links.grouped[i];
      const std::uint32_t q = pieceOf(found.first);
      found.first = refOf(q, links_[q].positions[entryOf(found.first)]);
      links.byPosition[links.positions[i]] = found;
    }
  }

  // After the pieces ungroup.
  bool isFirst(std::size_t p, std::size_t e) const { return links_[p].byPosition[e].first == refOf(p, e); }
  EntryRef first(std::size_t p, std::size_t e) const { return links_[p].byPosition[e].first; }
  bool firstDefined(std::size_t p, std::size_t e) const { return links_[p].byPosition[e].firstDefined != 0; }
  bool definedAnywhere(std::size_t p, std::size_t e) const { return links_[p].byPosition[e].definedAnywhere != 0; }
  std::size_t firstsIn(std::size_t p) const {
    std::size_t n = 0;
    for (std::size_t e = 0; e < table_.size(p); ++e) n += isFirst(p, e) ? 1u : 0u;
    return n;
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    EntryRef first = NoEntry;  // NoEntry: a free slot
    EntryRef firstDefinition = NoEntry;
  };

  // The texts are looked at only when the hashes are equal: most probes
  // never leave the slots.
  template <class Text>
  Slot& find(std::vector<Slot>& slots, std::size_t mask, std::uint32_t hash, Text&& text) const {
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      Slot& slot = slots[s];
      if (slot.first == NoEntry) return slot;
      if (slot.hash == hash && equal_(textOf(slot.first), text())) return slot;
    }
  }

  std::string_view textOf(EntryRef grouped) const {
    const std::uint32_t p = pieceOf(grouped);
    return table_.text(p, links_[p].positions[entryOf(grouped)]);
  }

  const Table& table_;
  std::vector<EntryLinks> links_;
  Equality equal_;
};

struct NameTable {
  const std::vector<TreePiece>& pieces;
  std::size_t size(std::size_t p) const { return pieces[p].names.size(); }
  std::string_view text(std::size_t p, std::size_t e) const { return pieces[p].names[e].text; }
  std::uint32_t hash(std::size_t p, std::size_t e) const { return pieces[p].names[e].hash; }
  bool defined(std::size_t p, std::size_t e) const { return pieces[p].names[e].defined; }
};

struct TokenTable {
  const std::vector<TreePiece>& pieces;
  std::size_t size(std::size_t p) const { return pieces[p].tokens.size(); }
  std::string_view text(std::size_t p, std::size_t e) const { return pieces[p].tokens[e].text; }
  std::uint32_t hash(std::size_t p, std::size_t e) const { return pieces[p].tokens[e].hash; }
  bool defined(std::size_t, std::size_t) const { return false; }
};

bool equalUtf8(std::string_view a, std::string_view b) noexcept { return equalIgnoringCase(a, b); }
bool equalWindows1251(std::string_view a, std::string_view b) noexcept { return equalIgnoringCaseWindows1251(a, b); }

// Ranges of a few thousand entries, whose sets stay in the cache, and many
// of them, so that no thread waits for an uneven one.
template <class... Joins>
void joinInRanges(std::size_t entries, ThreadPool& pool, Joins&... joins) {
  const std::size_t ranges = std::clamp<std::size_t>(entries / 4096, 1, HashGroupCount);
  parallelFor(pool, ranges, [&](std::size_t r) {
    (joins.joinGroups(r * HashGroupCount / ranges, (r + 1) * HashGroupCount / ranges), ...);
  });
}

}  // namespace

std::vector<PieceIds> joinPieceSymbols(const std::vector<TreePiece>& pieces, const std::vector<std::size_t>& firstLines,
                                       Encoding encoding, ThreadPool& pool, GrammarTree& tree) {
  const Equality equal = encoding == Encoding::Utf8 ? equalUtf8 : equalWindows1251;
  const NameTable nameTable{pieces};
  const TokenTable tokenTable{pieces};
  TableJoin names(nameTable, pieces.size(), equal);
  TableJoin tokens(tokenTable, pieces.size(), equal);
  std::size_t entries = 0;
  for (const TreePiece& piece : pieces) entries += piece.names.size() + piece.tokens.size();
  parallelFor(pool, pieces.size(), [&](std::size_t p) {
    names.groupPiece(p);
    tokens.groupPiece(p);
  });
  joinInRanges(entries, pool, names, tokens);

  // Each piece's first occurrences and first definitions come after those
  // of the pieces before it.
  struct Bases {
    std::size_t names = 0, tokens = 0, rules = 0;
  };
  std::vector<Bases> bases(pieces.size() + 1);
  parallelFor(pool, pieces.size(), [&](std::size_t p) {
    names.ungroupPiece(p);
    tokens.ungroupPiece(p);
    Bases& counts = bases[p + 1];
    counts.names = names.firstsIn(p);
    counts.tokens = tokens.firstsIn(p);
    for (NameId n : pieces[p].definedNames) counts.rules += names.firstDefined(p, n) ? 1u : 0u;
  });
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    bases[p + 1].names += bases[p].names;
    bases[p + 1].tokens += bases[p].tokens;
    bases[p + 1].rules += bases[p].rules;
  }
  if (bases.back().names >= None || bases.back().tokens >= None)
    throw std::length_error("grammar too large to analyse");
  tree.names.resize(bases.back().names);
  tree.tokens.resize(bases.back().tokens);
  tree.rules.resize(bases.back().rules);

  std::vector<PieceIds> ids(pieces.size());
  parallelFor(pool, pieces.size(), [&](std::size_t p) {
    const TreePiece& piece = pieces[p];
    ids[p].names.assign(piece.names.size(), None);
    auto next = static_cast<NameId>(bases[p].names);
    for (NameId n = 0; n < piece.names.size(); ++n) {
      if (!names.isFirst(p, n)) continue;
      Name& name = tree.names[ids[p].names[n] = next++];
      name.firstOccurrence = piece.names[n].firstOccurrence;
      name.firstOccurrence.line += firstLines[p];
      // A defined name is spelled as on its first definition, which sets it.
      if (!names.definedAnywhere(p, n)) name.text = utf8Of(piece.names[n].text, encoding);
    }
    ids[p].tokens.assign(piece.tokens.size(), None);
    auto nextToken = static_cast<TokenId>(bases[p].tokens);
    for (TokenId t = 0; t < piece.tokens.size(); ++t)
      if (tokens.isFirst(p, t)) tree.tokens[ids[p].tokens[t] = nextToken++] = utf8Of(piece.tokens[t].text, encoding);
  });
  parallelFor(pool, pieces.size(), [&](std::size_t p) {
    const TreePiece& piece = pieces[p];
    // Only the ids of first occurrences are read across pieces, and they
    // are set already.
    for (NameId n = 0; n < piece.names.size(); ++n) {
      if (names.isFirst(p, n)) continue;
      const EntryRef first = names.first(p, n);
      ids[p].names[n] = ids[pieceOf(first)].names[entryOf(first)];
    }
    for (TokenId t = 0; t < piece.tokens.size(); ++t) {
      if (tokens.isFirst(p, t)) continue;
      const EntryRef first = tokens.first(p, t);
      ids[p].tokens[t] = ids[pieceOf(first)].tokens[entryOf(first)];
    }
    auto rule = static_cast<RuleId>(bases[p].rules);
    for (NameId n : piece.definedNames) {
      if (!names.firstDefined(p, n)) continue;
      const PieceName& defined = piece.names[n];
      Name& name = tree.names[ids[p].names[n]];
      name.text = utf8Of(defined.definitionText, encoding);
      name.rule = rule;
      tree.rules[rule++] =
          Rule{ids[p].names[n], {defined.definitionLine + firstLines[p], defined.definitionColumn}, 0, 0, 0};
    }
  });
  return ids;
}

}  // namespace gramvik::analysis
