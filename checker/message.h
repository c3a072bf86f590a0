// A line of the Error area, with the place in the grammar it speaks of.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace gramvik {

enum class MessageKind {
  Fault,          // a fault of a line: shown as "Строка (N): text"
  UndefinedName,  // a name used but never defined: shown as text alone
};

struct Message {
  MessageKind kind = MessageKind::Fault;
  std::size_t line = 0;               // 1-based
  std::optional<std::size_t> column;  // 1-based; none for the balance pre-check
  std::string text;                   // UTF-8, without the "Строка (N): " prefix

  // The line exactly as the Error area shows it.
  std::string errorLine() const;

  friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace gramvik
