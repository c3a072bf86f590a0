// What hovering over a name or a terminal tells: of a rule, whether it
// derives the empty sequence, its FIRST and its FOLLOW, from the analysis;
// of a name that no rule defines, the check's message; of a terminal, how
// often it occurs.
#pragma once

#include <optional>

#include "lsp/document.h"
#include "lsp/json_rpc.h"
#include "lsp/position_encoding.h"

namespace gramvik::lsp {

struct HoverQuestion {
  Found found;
  bool needsAnalysis = false;  // a rule's sets come from the analysis of the text as it is
};

// What stands at `position`, if anything.
std::optional<HoverQuestion> hoverQuestion(const Document& document, const Json& position, PositionEncoding encoding);

// The answer; with `needsAnalysis`, the document's analysis must be current.
Json hoverAnswer(const Document& document, const HoverQuestion& question, PositionEncoding encoding);

}  // namespace gramvik::lsp
