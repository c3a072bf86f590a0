/*
 * Answers go-to-definition, references, the symbol outline and rename from the symbols of one
 * document. The requests that carry a position find the symbol there first, then visit all
 * occurrences like it and turn their columns into protocol ranges in the client's encoding.
 * Looking things up yields an empty list or null when nothing fits, whereas a rename that cannot
 * be done throws, so no partial edit is returned.
 */
#include "lsp/navigation.h"

#include <string>

#include "lsp/protocol_places.h"
#include "lsp/texts.h"
#include "lsp/workspace_edit.h"
#include "text/case_fold.h"
#include "text/utf8.h"

namespace gramvik::lsp {
namespace {

constexpr int FunctionSymbol = 12;

// The caller passes its own `places`, which it goes on to use for the ranges of the answer.
std::optional<Found> foundAt(const Document& document, const Json& position, Places& places) {
  const std::optional<Place> at = places.place(position);
  if (!at) return std::nullopt;
  return document.symbols().at(at->line, at->column);
}

std::string quoted(std::string_view name) { return "«" + std::string(name) + "»"; }

[[noreturn]] void refuse(std::string message) { throw RequestError(ErrorCode::RequestFailed, message); }

// A rename must leave every use standing for what it stood for: the new
// name is a name, and no other name of the grammar.
void checkNewName(const SymbolQueries& symbols, const Found& renamed, std::string_view newName) {
  if (!isName(newName)) refuse(quoted(newName).append(texts::NotAName));
  const FoldedText folded{newName, foldedHash(newName)};
  // Must come before the tests below: a change of letter case alone, such as expr to Expr, folds
  // to the same name, which is itself defined or used and would be refused.
  if (FoldedTextEqual{}(folded, renamed.folded())) return;
  if (symbols.isDefined(folded))
    refuse(std::string(texts::Nonterminal).append(quoted(newName)).append(texts::AlreadyDefined));
  // A name may be used without being defined. Renaming onto it would merge two different names, so
  // a use is enough to refuse.
  bool used = false;
  // This occurrence stands nowhere in the document; it is made up to carry the kind, hash and text
  // to look for.
  symbols.forEachLike(Found{0, Occurrence{OccurrenceKind::Use, folded.key, {}, 0, 0}, newName},
                      [&used](const Found&) { used = true; });
  if (used) refuse(std::string(texts::Name).append(quoted(newName)).append(texts::AlreadyUsed));
}

}  // namespace

Json definitionOf(const Document& document, const Json& position, PositionEncoding encoding) {
  Places places(document.text, encoding);
  Json locations = Json::array();
  const std::optional<Found> found = foundAt(document, position, places);
  if (!found || !found->isName()) return locations;
  // A name defined more than once gives a location for each definition.
  document.symbols().forEachLike(*found, [&](const Found& f) {
    if (f.occurrence.kind == OccurrenceKind::Definition)
      locations.push_back(places.location(document.uri, f.line, f.occurrence.columns));
  });
  return locations;
}

Json referencesOf(const Document& document, const Json& position, bool declarations, PositionEncoding encoding) {
  Places places(document.text, encoding);
  Json locations = Json::array();
  const std::optional<Found> found = foundAt(document, position, places);
  if (!found) return locations;
  document.symbols().forEachLike(*found, [&](const Found& f) {
    // Terminals are never of kind Definition, so all of theirs are listed whatever `declarations`
    // says.
    if (declarations || f.occurrence.kind != OccurrenceKind::Definition)
      locations.push_back(places.location(document.uri, f.line, f.occurrence.columns));
  });
  return locations;
}

Json documentSymbolsOf(const Document& document, const ClientFeatures& client) {
  Places places(document.text, client.encoding);
  Json symbols = Json::array();
  for (const Found& rule : document.symbols().firstDefinitions()) {
    const Span name = rule.occurrence.columns;
    // Clients without support for nested symbols get the flat form, with a location that names the
    // document instead of two ranges.
    if (!client.hierarchicalSymbols) {
      symbols.push_back(Json{
          {"name", rule.text}, {"kind", FunctionSymbol}, {"location", places.location(document.uri, rule.line, name)}});
      continue;
    }
    // Columns count code points from 1 and the end is exclusive: a line of 3 code points gives 1
    // to 4. The protocol wants the selection range inside this one, and the whole line holds the
    // name.
    const Span line{1, codePointCount(document.text.line(rule.line)) + 1};
    symbols.push_back(Json{{"name", rule.text},
                           {"kind", FunctionSymbol},
                           {"range", places.range(rule.line, line)},
                           {"selectionRange", places.range(rule.line, name)}});
  }
  return symbols;
}

Json prepareRenameOf(const Document& document, const Json& position, PositionEncoding encoding) {
  Places places(document.text, encoding);
  const std::optional<Found> found = foundAt(document, position, places);
  // Null tells the client that nothing can be renamed here; terminals get it too.
  if (!found || !found->isName()) return nullptr;
  return Json{{"range", places.range(found->line, found->occurrence.columns)}, {"placeholder", found->text}};
}

Json renameOf(const Document& document, const Json& position, std::string_view newName, const ClientFeatures& client) {
  Places places(document.text, client.encoding);
  const std::optional<Found> found = foundAt(document, position, places);
  // `refuse` does not return, so `found` holds a value from here on.
  if (!found || !found->isName()) refuse(std::string(texts::OnlyNames));
  const SymbolQueries symbols = document.symbols();
  checkNewName(symbols, *found, newName);
  Json edits = Json::array();
  symbols.forEachLike(*found, [&](const Found& f) {
    // Definitions and uses alike get the new name exactly as typed, so spellings that differed in
    // letter case become one.
    edits.push_back(Json{{"range", places.range(f.line, f.occurrence.columns)}, {"newText", std::string(newName)}});
  });
  return workspaceEdit(document, std::move(edits), client);
}

}  // namespace gramvik::lsp
