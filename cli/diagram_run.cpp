#include "cli/diagram_run.h"

#include <algorithm>
#include <memory>

#include "cli/diagram_names.h"

namespace gramvik::cli {
namespace {

// Rules are drawn this many at a time, and handed to the pool this many to
// a task.
constexpr std::size_t Wave = 1024;
constexpr std::size_t Block = 32;

// Waits for the pool's tasks, which write into what the caller holds,
// however the caller leaves.
struct WaitForPool {
  ThreadPool& pool;
  ~WaitForPool() {
    try {
      pool.wait();
    } catch (...) {
    }
  }
};

}  // namespace

DiagramRun::DiagramRun(const analysis::GrammarTree& tree, std::string_view source)
    : documents_(tree), source_(source) {}

void DiagramRun::expectFilesReplaceable(const OutputFolder& folder) const {
  for (analysis::RuleId r = 0; r < documents_.ruleCount(); ++r) folder.expectFileOrNothing(documents_.fileNameOf(r));
  folder.expectFileOrNothing(IndexFileName);
}

// Hands the wave's blocks to the pool, and returns at once: the pool's
// wait() tells when they are drawn.
void DiagramRun::drawWave(ThreadPool& pool, std::size_t first, bool files, Drawn& drawn) const {
  const std::size_t last = std::min(documents_.ruleCount(), first + Wave);
  drawn.first = first;
  drawn.files.assign(files ? last - first : 0, std::string());
  drawn.sections.assign(last - first, std::string());
  for (std::size_t begin = first; begin < last; begin += Block) {
    pool.submit([this, &drawn, begin, last, files] {
      for (std::size_t r = begin; r < std::min(last, begin + Block); ++r) {
        const auto rule = static_cast<analysis::RuleId>(r);
        const diagram::Diagram laidOut = documents_.layOut(rule);
        if (files) documents_.appendFile(rule, laidOut, drawn.files[r - drawn.first]);
        documents_.appendSection(rule, laidOut, drawn.sections[r - drawn.first]);
      }
    });
  }
}

void DiagramRun::writeWave(const Drawn& drawn, OutputFolder* folder, std::optional<FileReplacement>& index,
                           std::optional<FileReplacement>& page) {
  for (std::size_t i = 0; i < drawn.files.size(); ++i) {
    const std::string_view content = drawn.files[i];
    folder->replace(documents_.fileNameOf(static_cast<analysis::RuleId>(drawn.first + i)), std::span(&content, 1));
    rulesWritten_ = drawn.first + i + 1;
  }
  const std::vector<std::string_view> sections(drawn.sections.begin(), drawn.sections.end());
  if (index) index->append(sections);
  if (page) page->append(sections);
}

void DiagramRun::write(ThreadPool& pool, const DiagramTargets& targets) {
  std::optional<FileReplacement> index, page;
  const std::string head = documents_.pageHead(source_);
  if (targets.folder != nullptr) index.emplace(*targets.folder, IndexFileName);
  if (targets.pageFolder != nullptr) page.emplace(*targets.pageFolder, targets.pageName);
  for (auto* file : {&index, &page})
    if (*file) (*file)->append(head);

  // One wave is written while the next is drawn.
  auto drawing = std::make_unique<Drawn>(), drawn = std::make_unique<Drawn>();
  const WaitForPool waiting{pool};
  const bool files = targets.folder != nullptr;
  const std::size_t count = documents_.ruleCount();
  if (count > 0) drawWave(pool, 0, files, *drawing);
  for (std::size_t first = 0; first < count; first += Wave) {
    pool.wait();
    std::swap(drawing, drawn);
    if (first + Wave < count) drawWave(pool, first + Wave, files, *drawing);
    writeWave(*drawn, targets.folder, index, page);
  }

  for (auto* file : {&index, &page})
    if (*file) (*file)->append(IndexTail);
  if (index) {
    index->commit();
    indexWritten_ = true;
  }
  if (page) {
    page->commit();
    pageWritten_ = true;
  }
}

}  // namespace gramvik::cli
