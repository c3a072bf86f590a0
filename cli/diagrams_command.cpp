/*
 * Draws the diagrams of a grammar whose check has passed. The text is split and checked again,
 * this time keeping the symbols' places, and the rules are made from those lines. The run then
 * writes one SVG file for each rule from the pool's threads and gathers the page sections in
 * memory; index.html is put together from them, so drawAll must come before writeIndex.
 */
#include "cli/diagrams_command.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "cli/checked_lines.h"
#include "cli/diagram_index.h"
#include "cli/diagram_names.h"
#include "cli/output_folder.h"
#include "diagram/grammar_rules.h"
#include "diagram/layout.h"
#include "diagram/svg_writer.h"

namespace gramvik::cli {
namespace {

using diagram::Box;
using diagram::GrammarRules;

// Stems and entries are complete once the constructor ends, since drawing one rule may need the
// stem of another for a link. After that the drawing threads only read them. The rules and the
// folder are held by reference and must outlive the run.
class DiagramRun {
 public:
  DiagramRun(const GrammarRules& rules, OutputFolder& folder) : rules_(rules), folder_(folder) {
    const auto& list = rules.rules();
    stems_.reserve(list.size());
    for (std::size_t r = 0; r < list.size(); ++r) stems_.push_back(diagramStem(list[r].name, r));
    entries_.reserve(list.size());
    for (std::size_t r = 0; r < list.size(); ++r) entries_.push_back({list[r].name, stems_[r]});
    // One slot for each rule from the start: the vector must not grow while threads write to its
    // elements.
    sections_.resize(list.size());
  }

  void drawAll(ThreadPool& pool) {
    constexpr std::size_t Block = 32;
    const std::size_t count = rules_.rules().size();
    // Rounds up, so that a last, shorter block is drawn too: 70 rules make three blocks, the third
    // holding rules 64 to 69.
    pool.forEach((count + Block - 1) / Block, [&](std::size_t block) {
      for (std::size_t r = block * Block; r < std::min(count, (block + 1) * Block); ++r) draw(r);
    });
  }

  // The head, the sections and the tail of index.html.
  void writeIndex(std::string_view source) {
    const std::string head = indexHead(source, entries_);
    // The pieces are views of the head and the sections, which must stay unchanged until the file
    // is written.
    std::vector<std::string_view> pieces = {head};
    pieces.insert(pieces.end(), sections_.begin(), sections_.end());
    pieces.push_back(IndexTail);
    folder_.replace(IndexFileName, pieces);
  }

 private:
  // A file links to the other files; the index to its own headings.
  enum class Links { ToFiles, ToHeadings };

  // Looks a box up by its label; one that names no rule gets no link.
  diagram::LinkOf linkOf(Links links) const {
    return [this, links](const Box& box, std::string& href) {
      const auto rule = rules_.find(box.label);
      if (!rule) return false;
      if (links == Links::ToHeadings) {
        appendHeadingLink(stems_[*rule], href);
      } else {
        appendPercentEncoded(stems_[*rule], href);
        href += ".svg";
      }
      return true;
    };
  }

  // Runs on several threads at once, each with a different rule: it touches no section but its
  // own, and the files are written in no fixed order. One layout serves both the file and the
  // section.
  void draw(std::size_t r) {
    const std::string& name = rules_.rules()[r].name;
    const diagram::Diagram laidOut = diagram::layOut(rules_.expressionOf(r), diagram::svgTextWidths());
    std::string file;
    diagram::appendSvg(laidOut, {name, true, linkOf(Links::ToFiles)}, file);
    folder_.write(stems_[r] + ".svg", file);
    std::string& section = sections_[r];
    appendSectionHead(entries_[r], section);
    diagram::appendSvg(laidOut, {name, false, linkOf(Links::ToHeadings)}, section);
    section += SectionTail;
  }

  const GrammarRules& rules_;
  OutputFolder& folder_;
  std::vector<std::string> stems_;
  std::vector<IndexEntry> entries_;
  std::vector<std::string> sections_;
};

}  // namespace

// Expects options.diagrams to be set, since it is read on both paths.
int drawDiagrams(std::string_view text, const Options& options, const CheckResult& result, ThreadPool& pool) {
  if (!result.gatePassed()) {
    std::fprintf(stderr, "gramvik-check: %s: no diagrams drawn: the grammar has faulty lines\n",
                 options.diagrams->c_str());
    return 0;
  }
  try {
    const std::vector<LineResult> lines = checkedLines(text, options.encoding, pool);
    const GrammarRules rules(lines);
    OutputFolder folder(*options.diagrams);
    DiagramRun run(rules, folder);
    run.drawAll(pool);
    // Standard input has no name to show, so the title gets an empty source.
    run.writeIndex(options.file == "-" ? "" : options.file);
  } catch (const std::system_error& failure) {
    std::fprintf(stderr, "gramvik-check: %s\n", failure.what());
    return 2;
  }
  return 0;
}

}  // namespace gramvik::cli
