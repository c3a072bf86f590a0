// Whether a file fits in the memory there is, told before it is read: a
// file far larger would fail inside Qt's text layout, which cannot report
// it, so it is refused while nothing has been taken yet.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace gramvik::window {

// What the window holds for a file it opens, checked, measured on files of
// long and of short lines: for each byte, the bytes read, the text in the
// document and the copies handed to the check; for each line, the
// document's block, what the check keeps of it, and a line of the error
// area when it has a fault.
inline constexpr std::uint64_t BytesHeldPerFileByte = 16;
inline constexpr std::uint64_t BytesHeldPerLine = 512;

// The memory this process may still take: what the system has available,
// within the address space it lets the process have. Nothing when neither
// can be told.
std::optional<std::uint64_t> memoryRoom();

// Throws FileFailure, naming the file and what it needs, when a file of
// `size` bytes in `lines` lines would not fit in `room`.
void requireRoomToOpen(const QString& path, std::uint64_t size, std::uint64_t lines,
                       std::optional<std::uint64_t> room = memoryRoom());

}  // namespace gramvik::window
