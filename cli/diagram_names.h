// What the files of the diagrams are called and how they point at each
// other. A rule's name is letters, digits and "_", so it is its own file
// name; one too long for a file system is cut and numbered with a "~",
// which no name holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gramvik::cli {

inline constexpr std::string_view IndexFileName = "index.html";

// The file name of rule number `rule` (from 0) without ".svg".
std::string diagramStem(std::string_view name, std::size_t rule);

// `text` as part of an address, an IRI: every ASCII byte but letters,
// digits and "-._~" as %XX; the others, the letters of other scripts among
// them, as they are.
void appendPercentEncoded(std::string_view text, std::string& out);

}  // namespace gramvik::cli
