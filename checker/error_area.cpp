/*
 * Collects the messages of a run in the order they are reported. A fault written through erline
 * also raises ErrorsFound while an undefined name does not, so the list can hold messages with the
 * flag still down.
 */
#include "checker/error_area.h"

#include "checker/messages.h"

namespace gramvik {

void ErrorArea::reset() {
  lines_.clear();
  ErrorsFound = false;
}

void ErrorArea::write(std::size_t line, std::optional<std::size_t> column, std::string_view message) {
  lines_.push_back(Message{MessageKind::Fault, line, column, std::string(message)});
  ErrorsFound = true;
}

void ErrorArea::addUndefinedName(std::string_view name, SourcePosition firstUse) {
  std::string text;
  text.reserve(messages::UndefinedOpening.size() + name.size() + messages::UndefinedClosing.size());
  text += messages::UndefinedOpening;
  text += name;
  text += messages::UndefinedClosing;
  lines_.push_back(Message{MessageKind::UndefinedName, firstUse.line, firstUse.column, std::move(text)});
}

}  // namespace gramvik
