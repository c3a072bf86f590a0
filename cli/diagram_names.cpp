/*
 * Makes file stems out of rule names and encodes them for links.
 */
#include "cli/diagram_names.h"

#include "text/utf8.h"

namespace gramvik::cli {
namespace {

// Linux file systems hold names of up to 255 bytes.
constexpr std::size_t LongestStem = 255 - 4;
// Leaves 11 bytes below the limit of 251 for the "~" and a number of up to ten digits.
constexpr std::size_t CutStem = 240;

}  // namespace

std::string diagramStem(std::string_view name, std::size_t rule) {
  if (name.size() <= LongestStem) return std::string(name);
  // Steps back while the first byte dropped is a trail byte, so that no letter is split. The
  // rule's number then keeps apart long names that begin alike.
  std::size_t cut = CutStem;
  while (cut > 0 && isUtf8Trail(name[cut])) --cut;
  return std::string(name.substr(0, cut)) + "~" + std::to_string(rule + 1);
}

void appendPercentEncoded(std::string_view text, std::string& out) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = byte >= 0x80 || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += Hex[byte >> 4];
      out += Hex[byte & 0xF];
    }
  }
}

}  // namespace gramvik::cli
