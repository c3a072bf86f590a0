// The quick fixes for a range of a document, from the findings of its
// analysis: a name that no rule defines but another was likely meant is
// replaced, at every use, by the name suggested.
#pragma once

#include "lsp/client_features.h"
#include "lsp/document.h"
#include "lsp/json_rpc.h"

namespace gramvik::lsp {

// The document's analysis must be current.
Json codeActionsOf(const Document& document, const Json& range, const ClientFeatures& client);

}  // namespace gramvik::lsp
