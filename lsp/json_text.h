// JSON written straight as text, for the one message that can be large:
// the diagnostics of a grammar with a finding on every line, where a
// document of values built first and written then costs several times
// what the analysis does. Strings are escaped by nlohmann-json, as every
// other message's are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gramvik::lsp {

class JsonText {
 public:
  // Text that is JSON already: punctuation, keys, literals.
  JsonText& raw(std::string_view json) {
    text_ += json;
    return *this;
  }
  JsonText& string(std::string_view utf8);
  JsonText& number(std::size_t n);

  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace gramvik::lsp
