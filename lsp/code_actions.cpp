/*
 * Offers a quick fix for each DidYouMean finding whose undefined name is used somewhere in the
 * requested range. The range is first turned into places in the text; then each such finding looks
 * up the uses of its name and becomes one workspace edit that covers them all, or null when no use
 * touches the range.
 */
#include "lsp/code_actions.h"

#include <string>
#include <vector>

#include "lsp/protocol_places.h"
#include "lsp/texts.h"
#include "lsp/workspace_edit.h"
#include "text/case_fold.h"

namespace gramvik::lsp {
namespace {

using analysis::Finding;
using analysis::FindingCode;

// Both ends count as touching, so a bare caret works: a use in columns 3 to 6 is touched by a
// caret at 3 or at 6, but not at 7.
bool touches(const Found& use, const Place& from, const Place& to) {
  const auto before = [](std::size_t line, std::size_t column, const Place& p) {
    return line < p.line || (line == p.line && column <= p.column);
  };
  return before(from.line, from.column, {use.line, use.occurrence.columns.end}) &&
         before(use.line, use.occurrence.columns.begin, to);
}

std::string quoted(std::string_view name) { return "«" + std::string(name) + "»"; }

// Replaces every use of the undefined name by the one suggested.
Json replacement(const Document& document, const Finding& finding, const Place& from, const Place& to,
                 const ClientFeatures& client) {
  const analysis::GrammarTree& tree = document.analysed->analysis.tree;
  // A DidYouMean finding must carry two indexes into the tree's names: first the undefined name,
  // then the suggested one.
  const std::string_view undefined = tree.names[finding.names[0]].text;
  const std::string_view suggested = tree.names[finding.names[1]].text;
  std::vector<Found> uses;
  // A probe for the search: it carries the kind, folded hash and text of the name, while its line
  // and columns are mere fillers.
  const Found like{0, Occurrence{OccurrenceKind::Use, foldedHash(undefined), {}, 0, 0}, undefined};
  document.symbols().forEachLike(like, [&uses](const Found& f) { uses.push_back(f); });
  bool touched = false;
  for (const Found& use : uses) touched = touched || touches(use, from, to);
  if (!touched) return nullptr;
  Places places(document.text, client.encoding);
  Json edits = Json::array();
  for (const Found& use : uses)
    edits.push_back(Json{{"range", places.range(use.line, use.occurrence.columns)}, {"newText", suggested}});
  return Json{
      {"title", std::string(texts::Replace).append(quoted(undefined)).append(texts::With).append(quoted(suggested))},
      {"kind", "quickfix"},
      {"isPreferred", true},
      {"edit", workspaceEdit(document, std::move(edits), client)}};
}

}  // namespace

Json codeActionsOf(const Document& document, const Json& range, const ClientFeatures& client) {
  Places places(document.text, client.encoding);
  const std::optional<Place> from = places.place(range.at("start"));
  const std::optional<Place> to = places.place(range.at("end"));
  Json actions = Json::array();
  if (!from || !to) return actions;
  for (const Finding& finding : document.analysed->analysis.findings) {
    if (finding.code != FindingCode::DidYouMean) continue;
    Json action = replacement(document, finding, *from, *to, client);
    if (!action.is_null()) actions.push_back(std::move(action));
  }
  return actions;
}

}  // namespace gramvik::lsp
