// Whether a file fits in the memory there is, told before it is read: a
// file far larger would fail inside Qt's text layout, which cannot report
// it, so it is refused while nothing has been taken yet.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace gramvik::window {

// What the window holds for each byte of a file it opens, checked: the
// bytes read, the text in the document, its lines laid out, the text
// handed to the check and what the check keeps of each line.
inline constexpr std::uint64_t BytesHeldPerFileByte = 16;

// The memory this process may still take: what the system has available,
// within the address space it lets the process have. Nothing when neither
// can be told.
std::optional<std::uint64_t> memoryRoom();

// Throws FileFailure, naming the file and what it needs, when a file of
// `size` bytes would not fit in `room`.
void requireRoomToOpen(const QString& path, std::uint64_t size, std::optional<std::uint64_t> room = memoryRoom());

}  // namespace gramvik::window
