// --diagrams DIR: the syntax diagram of every rule of a grammar that passed
// the check, as DIR/NAME.svg, and all of them on one page, DIR/index.html;
// --diagrams-page FILE: only that page, as FILE. Every file is written
// whole; when one cannot be, the run stops there and tells which files are
// new and which as they were.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "cli/diagram_names.h"
#include "cli/diagram_run.h"
#include "cli/exit_status.h"
#include "cli/output_folder.h"
#include "cli/stage.h"

namespace gramvik::cli {
namespace {

void tell(const std::string& line) { std::fprintf(stderr, "gramvik-check: %s\n", line.c_str()); }

std::string inGuillemets(std::string_view name) { return "«" + std::string(name) + "»"; }

// What a run stopped half way left: the files of the rules before the one
// that failed are new, the others as they were, and the page is new once
// it is whole.
void tellWhatWasReplaced(const DiagramRun& run, const OutputFolder* folder, const std::string& page) {
  const std::size_t written = run.rulesWritten(), count = run.ruleCount();
  const std::string index(IndexFileName);
  if (folder != nullptr && written < count && written == 0) {
    tell(folder->path() + ": ни один файл не заменен");
  } else if (folder != nullptr && written < count) {
    tell(folder->path() + ": новые файлы у первых " + std::to_string(written) + " правил из " + std::to_string(count) +
         ", по " + inGuillemets(run.nameOf(static_cast<analysis::RuleId>(written - 1))) +
         " включительно; остальные и " + index + " остались прежними");
  } else if (folder != nullptr && !run.indexWritten()) {
    tell(folder->path() + ": новые файлы у всех правил (" + std::to_string(count) + "), а " + index +
         " остался прежним");
  }
  if (!page.empty() && !run.pageWritten()) tell(page + ": файл остался прежним");
}

class DiagramsStage final : public Stage {
 public:
  void declareOptions(OptionList& list) override {
    list.value("diagrams", "ПАПКА",
               "нарисовать синтаксическую диаграмму каждого правила в ПАПКА/ИМЯ.svg и страницу всех диаграмм в "
               "ПАПКА/index.html",
               [this](const std::string& folder) {
                 folder_ = folder;
                 return folder.empty() ? std::string("пустое имя папки") : std::string();
               });
    list.value("diagrams-page", "ФАЙЛ", "записать только страницу всех диаграмм, одним файлом",
               [this](const std::string& file) {
                 page_ = file;
                 return std::filesystem::path(file).filename().empty() ? std::string("нужно имя файла") : std::string();
               });
  }
  Needs needs() const override { return folder_.empty() && page_.empty() ? Needs::Nothing : Needs::Tree; }

  // A grammar with a faulty line gets none, which is told on standard
  // error.
  int write(const Grammar& grammar, Output& out) override {
    if (!grammar.check.gatePassed()) {
      for (const std::string& target : {folder_, page_})
        if (!target.empty()) tell(target + ": диаграммы не нарисованы: в грамматике есть ошибочные строки");
      return ExitClean;
    }
    try {
      return draw(grammar, out);
    } catch (const NotAFile& refusal) {
      tell(std::string(refusal.what()) + "; диаграммы не записаны");
    } catch (const std::system_error& failure) {
      tell(failure.what());
    }
    return ExitFailure;
  }

 private:
  // Everything is opened and looked at before the first file is written.
  int draw(const Grammar& grammar, Output& out) {
    DiagramRun run(grammar.tree(), out.options().file == "-" ? "" : out.options().file);
    std::optional<OutputFolder> folder, pageFolder;
    if (!folder_.empty()) {
      folder.emplace(folder_);
      run.expectFilesReplaceable(*folder);
    }
    const std::filesystem::path page(page_);
    if (!page_.empty()) {
      const std::filesystem::path parent = page.parent_path();
      pageFolder.emplace(parent.empty() ? std::string(".") : parent.string(), OutputFolder::Missing::Fail);
      pageFolder->expectFileOrNothing(page.filename().string());
    }
    try {
      run.write(out.pool(),
                {folder ? &*folder : nullptr, pageFolder ? &*pageFolder : nullptr, page.filename().string()});
    } catch (const std::system_error& failure) {
      tell(failure.what());
      tellWhatWasReplaced(run, folder ? &*folder : nullptr, page_);
      return ExitFailure;
    }
    return ExitClean;
  }

  std::string folder_;
  std::string page_;
};

}  // namespace

std::unique_ptr<Stage> diagramsStage() { return std::make_unique<DiagramsStage>(); }

}  // namespace gramvik::cli
