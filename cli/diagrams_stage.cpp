// --diagrams DIR: the syntax diagram of every rule of a grammar that passed
// the check, as DIR/NAME.svg, and all of them in DIR/index.html.
#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "cli/diagram_index.h"
#include "cli/diagram_names.h"
#include "cli/exit_status.h"
#include "cli/output_folder.h"
#include "cli/stage.h"
#include "diagram/layout.h"
#include "diagram/rule_expression.h"
#include "diagram/svg_writer.h"

namespace gramvik::cli {
namespace {

using analysis::GrammarTree;
using analysis::RuleId;
using diagram::Box;

class DiagramRun {
 public:
  DiagramRun(const GrammarTree& tree, OutputFolder& folder) : tree_(tree), folder_(folder) {
    const std::size_t rules = tree.rules.size();
    stems_.reserve(rules);
    entries_.reserve(rules);
    for (RuleId r = 0; r < rules; ++r) {
      stems_.push_back(diagramStem(tree.nameOf(r), r));
      entries_.push_back({std::string(tree.nameOf(r)), stems_.back()});
    }
    sections_.resize(rules);
  }

  void drawAll(ThreadPool& pool) {
    constexpr std::size_t Block = 32;
    const std::size_t count = tree_.rules.size();
    pool.forEach((count + Block - 1) / Block, [&](std::size_t block) {
      for (std::size_t r = block * Block; r < std::min(count, (block + 1) * Block); ++r) draw(static_cast<RuleId>(r));
    });
  }

  // The head, the sections and the tail of index.html.
  void writeIndex(std::string_view source) {
    const std::string head = indexHead(source, entries_);
    std::vector<std::string_view> pieces = {head};
    pieces.insert(pieces.end(), sections_.begin(), sections_.end());
    pieces.push_back(IndexTail);
    folder_.replace(IndexFileName, pieces);
  }

 private:
  // A file links to the other files; the index to its own headings.
  enum class Links { ToFiles, ToHeadings };

  diagram::LinkOf linkOf(Links links) const {
    return [this, links](const Box& box, std::string& href) {
      if (box.symbol == diagram::NoSymbol) return false;
      const RuleId rule = tree_.names[box.symbol].rule;
      if (rule == analysis::None) return false;
      if (links == Links::ToHeadings) {
        appendHeadingLink(stems_[rule], href);
      } else {
        appendPercentEncoded(stems_[rule], href);
        href += ".svg";
      }
      return true;
    };
  }

  void draw(RuleId r) {
    const std::string& name = entries_[r].name;
    const diagram::Diagram laidOut = diagram::layOut(diagram::ruleExpression(tree_, r), diagram::svgTextWidths());
    {
      std::string file;  // gone before the section is made: a rule may be large
      diagram::appendSvg(laidOut, {name, true, linkOf(Links::ToFiles)}, file);
      folder_.write(stems_[r] + ".svg", file);
    }
    std::string& section = sections_[r];
    appendSectionHead(entries_[r], section);
    diagram::appendSvg(laidOut, {name, false, linkOf(Links::ToHeadings)}, section);
    section += SectionTail;
  }

  const GrammarTree& tree_;
  OutputFolder& folder_;
  std::vector<std::string> stems_;
  std::vector<IndexEntry> entries_;
  std::vector<std::string> sections_;
};

class DiagramsStage final : public Stage {
 public:
  void declareOptions(OptionList& list) override {
    list.value("diagrams", "ПАПКА",
               "нарисовать синтаксическую диаграмму каждого правила в ПАПКА/ИМЯ.svg и все вместе в ПАПКА/index.html",
               [this](const std::string& folder) {
                 folder_ = folder;
                 return folder.empty() ? std::string("пустое имя папки") : std::string();
               });
  }
  Needs needs() const override { return folder_.empty() ? Needs::Nothing : Needs::Tree; }

  // A grammar with a faulty line gets none, which is told on standard
  // error.
  int write(const Grammar& grammar, Output& out) override {
    if (!grammar.check.gatePassed()) {
      std::fprintf(stderr, "gramvik-check: %s: no diagrams drawn: the grammar has faulty lines\n", folder_.c_str());
      return ExitClean;
    }
    try {
      OutputFolder folder(folder_);
      DiagramRun run(grammar.tree(), folder);
      run.drawAll(out.pool());
      run.writeIndex(out.options().file == "-" ? "" : out.options().file);
    } catch (const std::system_error& failure) {
      std::fprintf(stderr, "gramvik-check: %s\n", failure.what());
      return ExitFailure;
    }
    return ExitClean;
  }

 private:
  std::string folder_;
};

}  // namespace

std::unique_ptr<Stage> diagramsStage() { return std::make_unique<DiagramsStage>(); }

}  // namespace gramvik::cli
