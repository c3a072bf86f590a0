/*
 * Works out how many bytes the process may still take and refuses a file that would need more. The
 * room is the smaller of two readings, the system's available memory and what is left of the
 * address space limit. A reading that cannot be had is left out, and with neither of them the file
 * is let through.
 */
#include "window/memory_room.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "window/captions.h"
#include "window/file_failure.h"

namespace gramvik::window {
namespace {

std::optional<std::uint64_t> availableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  // Words are read in threes, as in "MemAvailable: 2048 kB", which gives 2097152 bytes.
  while (meminfo >> key >> kilobytes >> unit)
    if (key == "MemAvailable:") return kilobytes * 1024;
  return std::nullopt;
}

std::optional<std::uint64_t> addressSpaceLeft() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  // The first number in statm is the whole virtual size in pages, the quantity that RLIMIT_AS
  // bounds.
  if (!(statm >> pages)) return std::nullopt;
  const std::uint64_t used = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  // A process already past its limit has no room; the plain unsigned difference would wrap to a
  // huge number.
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

constexpr std::uint64_t Megabyte = 1 << 20;

}  // namespace

std::optional<std::uint64_t> memoryRoom() {
  const std::optional<std::uint64_t> available = availableMemory();
  const std::optional<std::uint64_t> left = addressSpaceLeft();
  if (available && left) return std::min(*available, *left);
  return available ? available : left;
}

// A file of 1000 bytes in 10 lines needs 1000 * 16 + 10 * 512 = 21120 bytes.
void requireRoomToOpen(const QString& path, std::uint64_t size, std::uint64_t lines,
                       std::optional<std::uint64_t> room) {
  // A file can hold no more lines than bytes, and no file this large fits.
  const std::uint64_t needed = size > UINT64_MAX / (BytesHeldPerFileByte + BytesHeldPerLine)
                                   ? UINT64_MAX
                                   : size * BytesHeldPerFileByte + std::min(lines, size) * BytesHeldPerLine;
  if (!room || needed <= *room) return;
  throw FileFailure(path,
                    captions::FileTooLarge.toString().arg((needed + Megabyte - 1) / Megabyte).arg(*room / Megabyte));
}

}  // namespace gramvik::window
