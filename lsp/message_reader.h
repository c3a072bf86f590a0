// The reading thread's work: bytes from a file descriptor cut into
// messages, each parsed as JSON and handed on, with a fault for each that
// cannot be read, until the input ends.
#pragma once

#include "lsp/event_queue.h"
#include "lsp/message_framing.h"

namespace gramvik::lsp {

// Why the framing could not read a message, for the client's log.
std::string_view faultText(FramingFault fault) noexcept;

// What one framed message is: its JSON, or why it is none.
Event eventOf(Framed framed);

void readMessages(int fd, EventQueue& queue);

}  // namespace gramvik::lsp
