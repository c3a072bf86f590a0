/*
 * Builds the text shown for one message, with its line number in front unless the message concerns
 * an undefined name.
 */
#include "checker/message.h"

#include "checker/messages.h"

namespace gramvik {

std::string Message::errorLine() const {
  if (kind == MessageKind::UndefinedName) return text;
  std::string out;
  // 20 is the most digits a 64-bit line number can take.
  out.reserve(messages::ErrorLineOpening.size() + 20 + messages::ErrorLineClosing.size() + text.size());
  out += messages::ErrorLineOpening;
  out += std::to_string(line);
  out += messages::ErrorLineClosing;
  out += text;
  return out;
}

}  // namespace gramvik
