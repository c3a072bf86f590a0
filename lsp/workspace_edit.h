// Edits of one document as the client applies them: tied to the version
// they were made for where the client can tell versions, so that it
// refuses them once the text has moved on.
#pragma once

#include "lsp/client_features.h"
#include "lsp/document.h"
#include "lsp/json_rpc.h"

namespace gramvik::lsp {

// `edits` is an array of TextEdit.
Json workspaceEdit(const Document& document, Json edits, const ClientFeatures& client);

}  // namespace gramvik::lsp
