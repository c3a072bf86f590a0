#include "cli/checked_lines.h"

#include <algorithm>
#include <string>

#include "reading/line_reader.h"
#include "text/windows1251.h"

namespace gramvik::cli {

std::vector<LineResult> checkedLines(std::string_view text, Encoding encoding, ThreadPool& pool) {
  std::vector<std::string> lines;
  LineReader reader;
  const auto keep = [&lines](std::string_view line) { lines.emplace_back(line); };
  reader.feed(text, keep);
  reader.finish(keep);

  // Sized before the tasks start, so each writes to elements of its own and needs no lock.
  std::vector<LineResult> results(lines.size());
  constexpr std::size_t Block = 512;
  pool.forEach((lines.size() + Block - 1) / Block, [&](std::size_t block) {
    std::string utf8;
    const std::size_t end = std::min(lines.size(), (block + 1) * Block);
    for (std::size_t l = block * Block; l < end; ++l) {
      std::string_view line = lines[l];
      if (encoding == Encoding::Windows1251) {
        windows1251ToUtf8(line, utf8);
        line = utf8;
      }
      // Line numbers count from 1, indexes from 0.
      results[l] = checkRuleLine(line, l + 1, Positions::Kept);
    }
  });
  return results;
}

}  // namespace gramvik::cli
