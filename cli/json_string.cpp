/*
 * Writes a text as a quoted JSON string. A table tells which bytes need an escape; the stretches
 * between them are copied whole.
 */
#include "cli/json_string.h"

#include <array>

namespace gramvik::cli {
namespace {

constexpr auto NeedsEscape = [] {
  std::array<bool, 256> table{};
  for (unsigned c = 0; c < 0x20; ++c) table[c] = true;
  table['"'] = table['\\'] = true;
  return table;
}();

void appendEscape(char c, std::string& out) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: {
      constexpr char Hex[] = "0123456789abcdef";
      const auto u = static_cast<unsigned char>(c);
      out += "\\u00";
      out += Hex[u >> 4];
      out += Hex[u & 0xF];
    }
  }
}

}  // namespace

void appendJsonString(std::string_view utf8, std::string& out) {
  out += '"';
  // Start of the stretch not yet copied. For a"b, the quote at index 1 first sends out the a, then
  // its escape, and moves the start to 2; the b follows after the loop.
  std::size_t run = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (!NeedsEscape[static_cast<unsigned char>(utf8[i])]) continue;
    out.append(utf8.substr(run, i - run));
    appendEscape(utf8[i], out);
    run = i + 1;
  }
  out.append(utf8.substr(run));
  out += '"';
}

}  // namespace gramvik::cli
