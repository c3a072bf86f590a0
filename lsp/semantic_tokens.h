// The colours of a document as semantic tokens: a name that some line
// defines, a name that none does, a terminal and a service word, each as
// the protocol's nearest standard type so that every client colours them;
// the name a rule line defines also carries "declaration".
#pragma once

#include "lsp/document.h"
#include "lsp/json_rpc.h"
#include "lsp/position_encoding.h"

namespace gramvik::lsp {

Json semanticTokensLegend();
Json semanticTokensOf(const Document& document, PositionEncoding encoding);

}  // namespace gramvik::lsp
