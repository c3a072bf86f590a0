#include "cli/diagram_run.h"

#include <algorithm>
#include <memory>

#include "cli/diagram_names.h"
#include "diagram/layout.h"
#include "diagram/rule_expression.h"
#include "diagram/svg_writer.h"

namespace gramvik::cli {
namespace {

using analysis::GrammarTree;
using analysis::RuleId;
using diagram::Box;

constexpr std::size_t Wave = 1024;
constexpr std::size_t Block = 32;

std::string fileNameOf(const std::string& stem) { return stem + ".svg"; }

// A file links to the other files; the page to its own headings.
enum class Links { ToFiles, ToHeadings };

diagram::LinkOf linkOf(const GrammarTree& tree, const std::vector<std::string>& stems, Links links) {
  return [&tree, &stems, links](const Box& box, std::string& href) {
    if (box.symbol == diagram::NoSymbol) return false;
    const RuleId rule = tree.names[box.symbol].rule;
    if (rule == analysis::None) return false;
    if (links == Links::ToHeadings) {
      appendHeadingLink(stems[rule], href);
    } else {
      appendPercentEncoded(stems[rule], href);
      href += ".svg";
    }
    return true;
  };
}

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

DiagramRun::DiagramRun(const GrammarTree& tree, std::string_view source) : tree_(tree), source_(source) {
  const std::size_t rules = tree.rules.size();
  stems_.reserve(rules);
  entries_.reserve(rules);
  for (RuleId r = 0; r < rules; ++r) {
    stems_.push_back(diagramStem(tree.nameOf(r), r));
    entries_.push_back({std::string(tree.nameOf(r)), stems_.back()});
  }
}

void DiagramRun::expectFilesReplaceable(const OutputFolder& folder) const {
  for (const std::string& stem : stems_) folder.expectFileOrNothing(fileNameOf(stem));
  folder.expectFileOrNothing(IndexFileName);
}

void DiagramRun::drawRule(RuleId r, std::string* file, std::string& section) const {
  const std::string& name = entries_[r].name;
  const diagram::Diagram laidOut = diagram::layOut(diagram::ruleExpression(tree_, r), diagram::svgTextWidths());
  if (file != nullptr) diagram::appendSvg(laidOut, {name, true, linkOf(tree_, stems_, Links::ToFiles)}, *file);
  appendSectionHead(entries_[r], section);
  diagram::appendSvg(laidOut, {name, false, linkOf(tree_, stems_, Links::ToHeadings)}, section);
  section += SectionTail;
}

// Hands the wave's blocks to the pool, and returns at once: the pool's
// wait() tells when they are drawn.
void DiagramRun::drawWave(ThreadPool& pool, std::size_t first, bool files, Drawn& drawn) const {
  const std::size_t last = std::min(entries_.size(), first + Wave);
  drawn.first = first;
  drawn.files.assign(files ? last - first : 0, std::string());
  drawn.sections.assign(last - first, std::string());
  for (std::size_t begin = first; begin < last; begin += Block) {
    pool.submit([this, &drawn, begin, last, files] {
      for (std::size_t r = begin; r < std::min(last, begin + Block); ++r) {
        const std::size_t i = r - drawn.first;
        drawRule(static_cast<RuleId>(r), files ? &drawn.files[i] : nullptr, drawn.sections[i]);
      }
    });
  }
}

void DiagramRun::writeWave(const Drawn& drawn, OutputFolder* folder, std::optional<FileReplacement>& index,
                           std::optional<FileReplacement>& page) {
  for (std::size_t i = 0; i < drawn.files.size(); ++i) {
    const std::string_view content = drawn.files[i];
    folder->replace(fileNameOf(stems_[drawn.first + i]), std::span(&content, 1));
    rulesWritten_ = drawn.first + i + 1;
  }
  const std::vector<std::string_view> sections(drawn.sections.begin(), drawn.sections.end());
  if (index) index->append(sections);
  if (page) page->append(sections);
}

void DiagramRun::write(ThreadPool& pool, const DiagramTargets& targets) {
  std::optional<FileReplacement> index, page;
  const std::string head = indexHead(source_, entries_);
  if (targets.folder != nullptr) index.emplace(*targets.folder, IndexFileName);
  if (targets.pageFolder != nullptr) page.emplace(*targets.pageFolder, targets.pageName);
  for (auto* file : {&index, &page})
    if (*file) (*file)->append(head);

  // One wave is written while the next is drawn.
  auto drawing = std::make_unique<Drawn>(), drawn = std::make_unique<Drawn>();
  const WaitForPool waiting{pool};
  const bool files = targets.folder != nullptr;
  if (!entries_.empty()) drawWave(pool, 0, files, *drawing);
  for (std::size_t first = 0; first < entries_.size(); first += Wave) {
    pool.wait();
    std::swap(drawing, drawn);
    if (first + Wave < entries_.size()) drawWave(pool, first + Wave, files, *drawing);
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
