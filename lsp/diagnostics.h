// The diagnostics of a document, as the libraries found them in its text:
// the check's faults with the messages of its Error lines, every use of a
// name that no rule defines, and the analysis's findings with their
// severities and related places; each with the stable code its library
// names it by.
#pragma once

#include <string>

#include "lsp/document.h"
#include "lsp/position_encoding.h"

namespace gramvik::lsp {

// The whole "textDocument/publishDiagnostics" message, as JSON text.
// `analysed` is of the document's text as it is.
std::string diagnosticsMessage(const Document& document, const Analysed& analysed, PositionEncoding encoding);

}  // namespace gramvik::lsp
