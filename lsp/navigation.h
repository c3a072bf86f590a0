// Where names are defined and used, and the rules of a document, answered
// from its line symbols: go to definition, find references, the document's
// symbols, and rename.
#pragma once

#include <string_view>

#include "lsp/client_features.h"
#include "lsp/document.h"
#include "lsp/json_rpc.h"

namespace gramvik::lsp {

// Every line that defines the name at `position`.
Json definitionOf(const Document& document, const Json& position, PositionEncoding encoding);
// Every use of the name or terminal at `position`, and with `declarations`
// every definition of the name.
Json referencesOf(const Document& document, const Json& position, bool declarations, PositionEncoding encoding);
// One symbol a rule, at its first definition.
Json documentSymbolsOf(const Document& document, const ClientFeatures& client);

// The name at `position` that a rename would change, or null.
Json prepareRenameOf(const Document& document, const Json& position, PositionEncoding encoding);
// The edits that rename the name at `position` everywhere; a RequestError,
// whose message the user reads, when the rename is refused.
Json renameOf(const Document& document, const Json& position, std::string_view newName, const ClientFeatures& client);

}  // namespace gramvik::lsp
