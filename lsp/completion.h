// The names and terminals of a document offered where the caret stands:
// inside a terminal being typed, the terminals; elsewhere the names and
// the terminals, each once, in the order of the text. A document of very
// many gives those that begin as the word before the caret does, and says
// that the list is not whole.
#pragma once

#include "lsp/document.h"
#include "lsp/json_rpc.h"
#include "lsp/position_encoding.h"

namespace gramvik::lsp {

inline constexpr std::size_t MaxCompletions = 1000;

Json completionOf(const Document& document, const Json& position, PositionEncoding encoding);

}  // namespace gramvik::lsp
