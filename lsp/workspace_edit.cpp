/*
 * Wraps one document's edits for the client: a map from URI to edits, or one versioned entry where
 * it supports documentChanges.
 */
#include "lsp/workspace_edit.h"

namespace gramvik::lsp {

Json workspaceEdit(const Document& document, Json edits, const ClientFeatures& client) {
  if (!client.documentChanges) return Json{{"changes", Json{{document.uri, std::move(edits)}}}};
  const Json identifier{{"uri", document.uri}, {"version", document.version}};
  return Json{{"documentChanges", Json::array({Json{{"textDocument", identifier}, {"edits", std::move(edits)}}})}};
}

}  // namespace gramvik::lsp
