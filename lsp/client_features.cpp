/*
 * Turns the capabilities JSON into a ClientFeatures, starting from the defaults and changing only
 * what the client states in the expected type.
 */
#include "lsp/client_features.h"

namespace gramvik::lsp {
namespace {

bool flag(const Json& capabilities, const char* pointer) {
  // A missing path gives null, which then counts as false.
  const Json value = capabilities.value(Json::json_pointer(pointer), Json());
  return value.is_boolean() && value.get<bool>();
}

}  // namespace

ClientFeatures clientFeaturesOf(const Json& capabilities) {
  ClientFeatures features;
  if (!capabilities.is_object()) return features;
  const Json offered = capabilities.value(Json::json_pointer("/general/positionEncodings"), Json());
  if (offered.is_array()) {
    for (const Json& name : offered) {
      if (!name.is_string()) continue;
      // Names that encodingNamed does not know are passed over, so the first known one wins; with
      // none, the default stays.
      if (const auto encoding = encodingNamed(name.get<std::string>())) {
        features.encoding = *encoding;
        break;
      }
    }
  }
  features.prepareRename = flag(capabilities, "/textDocument/rename/prepareSupport");
  features.hierarchicalSymbols = flag(capabilities, "/textDocument/documentSymbol/hierarchicalDocumentSymbolSupport");
  features.documentChanges = flag(capabilities, "/workspace/workspaceEdit/documentChanges");
  return features;
}

}  // namespace gramvik::lsp
