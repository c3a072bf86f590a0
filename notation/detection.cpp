// The notation a text is likely written in, from what stands outside its
// terminals and comments: "::=" is the W3C's; a "," or ";" between the
// parts of rules is ISO's; a "(", a comment "(* … *)" or a rule that
// goes on to the next line is Wirth's; anything else is Gramvik's own.
#include <string_view>

#include "notation/notation.h"

namespace gramvik::notation {
namespace {

struct Evidence {
  bool w3c = false, iso = false, wirth = false;
};

class Detection {
 public:
  explicit Detection(std::string_view text) : text_(text) {}

  Evidence run() {
    while (at_ < text_.size() && !evidence_.w3c) {
      const char c = text_[at_];
      if (c == '\n') {
        endLine();
      } else if (c == '"' || c == '\'') {
        passTerminal(c);
      } else if (text_.substr(at_).starts_with("(*")) {
        evidence_.wirth = true;
        passComment("*)");
      } else if (text_.substr(at_).starts_with("/*")) {
        passComment("*/");
      } else {
        see(c);
      }
    }
    endLine();
    return evidence_;
  }

 private:
  void see(char c) {
    if (c == ':' && text_.substr(at_).starts_with("::=")) evidence_.w3c = true;
    if (c == ',' || c == ';') evidence_.iso = true;
    if (c == '(') evidence_.wirth = true;
    if (c != ' ' && c != '\t' && c != '\r') last_ = c;
    ++at_;
  }

  // A line of a rule that does not end with its "." goes on below.
  void endLine() {
    if (last_ != '\0' && last_ != '.') evidence_.wirth = true;
    last_ = '\0';
    ++at_;
  }

  void passTerminal(char quote) {
    const std::size_t close = text_.find_first_of(quote == '"' ? "\"\n" : "'\n", at_ + 1);
    last_ = quote;
    at_ = close == std::string_view::npos ? text_.size() : close + (text_[close] == quote ? 1 : 0);
  }

  void passComment(std::string_view closing) {
    const std::size_t close = text_.find(closing, at_ + 2);
    at_ = close == std::string_view::npos ? text_.size() : close + closing.size();
  }

  std::string_view text_;
  std::size_t at_ = 0;
  char last_ = '\0';
  Evidence evidence_;
};

}  // namespace

Notation detectNotation(std::string_view text, Encoding) {
  const Evidence evidence = Detection(text).run();
  if (evidence.w3c) return Notation::W3c;
  if (evidence.iso) return Notation::Iso;
  if (evidence.wirth) return Notation::Wirth;
  return Notation::Lines;
}

}  // namespace gramvik::notation
