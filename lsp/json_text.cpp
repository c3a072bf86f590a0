/*
 * Appends JSON strings and numbers to one growing text, without building a JSON value for the
 * common case. Commas, braces and keys are left to the caller, who must put them between the
 * calls.
 */
#include "lsp/json_text.h"

#include <algorithm>
#include <utility>

#include "lsp/json_rpc.h"
#include "text/decimal.h"
#include "text/utf8.h"

namespace gramvik::lsp {

JsonText& JsonText::string(std::string_view utf8) {
  // Most texts hold nothing to escape, and go as they are.
  const bool plain = std::none_of(utf8.begin(), utf8.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\'; });
  // Both tests are needed: the first finds what JSON must escape, the second finds broken UTF-8,
  // which the slower path replaces.
  if (plain && isWellFormedUtf8(utf8))
    text_.append(1, '"').append(utf8).append(1, '"');
  else
    text_ += Json(utf8).dump(-1, ' ', false, Json::error_handler_t::replace);
  return *this;
}

JsonText& JsonText::number(std::size_t n) {
  appendDecimal(n, text_);
  return *this;
}

}  // namespace gramvik::lsp
