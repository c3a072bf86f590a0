#include "notation/name_spelling.h"

#include <algorithm>

#include "analysis/parallel_for.h"
#include "notation/scanning.h"
#include "text/case_fold.h"
#include "text/decimal.h"

namespace gramvik::notation {
namespace {

// Whether the character at `at` of `name` may stand there in `notation`.
bool spellable(std::string_view name, std::size_t at, std::size_t end, Notation notation) {
  if (at == 0) return letterAt(name, 0);
  if (letterAt(name, at) || isDigit(name[at])) return true;
  const char c = name[at];
  if (notation == Notation::W3c) return c == '-' || c == '.' || c == ':';
  // A word after one blank, and no blank at the end.
  return notation == Notation::Iso && c == ' ' && end < name.size() && name[at - 1] != ' ';
}

bool spelledAsRead(std::string_view name, Notation notation) {
  for (std::size_t at = 0; at < name.size();) {
    std::size_t next = at;
    nextCodePoint(name, next);
    if (!spellable(name, at, next, notation)) return false;
    at = next;
  }
  return true;
}

std::string spelledIn(std::string_view name, Notation notation) {
  std::string out;
  for (std::size_t at = 0; at < name.size();) {
    std::size_t next = at;
    nextCodePoint(name, next);
    out.append(spellable(name, at, next, notation) ? name.substr(at, next - at) : "_");
    at = next;
  }
  return out;
}

}  // namespace

NameSpelling::NameSpelling(const analysis::GrammarTree& tree, Notation notation, ThreadPool& pool,
                           std::vector<WriteNote>& notes)
    : tree_(tree), spelled_(tree.names.size()), nextNumber_(tree.rules.size(), 1) {
  constexpr std::size_t Stretch = 1 << 14;
  std::vector<std::vector<analysis::NameId>> renamed(tree.names.size() / Stretch + 1);
  analysis::parallelFor(pool, renamed.size(), [&](std::size_t s) {
    const std::size_t end = std::min(tree.names.size(), (s + 1) * Stretch);
    for (std::size_t n = s * Stretch; n < end; ++n) {
      if (spelledAsRead(tree.names[n].text, notation))
        spelled_[n] = tree.names[n].text;
      else
        renamed[s].push_back(static_cast<analysis::NameId>(n));
    }
  });
  // The names that need no change keep them; the others take what is left.
  for (const std::vector<analysis::NameId>& names : renamed) {
    for (analysis::NameId n : names) {
      indexNames();
      const std::string base = spelledIn(tree.names[n].text, notation);
      std::string name = base;
      for (std::size_t number = 1; taken(name); ++number) {
        name = base + "_";
        appendDecimal(number, name);
      }
      spelled_[n] = *owned_.emplace_back(std::make_unique<std::string>(name));
      index_.insert(n, foldedHash(name));
      notes.push_back({WriteNote::Kind::Renamed, std::move(name), tree.names[n].text, tree.names[n].firstOccurrence});
    }
  }
}

// The names kept as read, which are no two alike, as names are told apart
// ignoring case; those still to be renamed have no spelling yet.
void NameSpelling::indexNames() {
  std::call_once(indexed_, [this] {
    for (analysis::NameId n = 0; n < spelled_.size(); ++n)
      if (!spelled_[n].empty()) index_.insert(n, foldedHash(spelled_[n]));
  });
}

std::string NameSpelling::madeFor(analysis::RuleId rule) {
  indexNames();
  const std::string_view base = spelled_[tree_.rules[rule].name];
  std::string name;
  do {
    name.assign(base);
    name += '_';
    appendDecimal(nextNumber_[rule]++, name);
  } while (taken(name));
  return name;
}

bool NameSpelling::taken(std::string_view name) const {
  const auto textOf = [this](std::uint32_t id) { return spelled_[id]; };
  return index_.find(name, foldedHash(name), textOf) != analysis::FoldedIndex::Absent;
}

}  // namespace gramvik::notation
