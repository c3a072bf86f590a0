#include "cli/stages.h"

namespace gramvik::cli {

// Each in a file of its own.
std::unique_ptr<Stage> reportStage();
std::unique_ptr<Stage> analysisStage();
std::unique_ptr<Stage> diagramsStage();

std::vector<std::unique_ptr<Stage>> commandLineStages() {
  std::vector<std::unique_ptr<Stage>> stages;
  stages.push_back(reportStage());    // the Error area and the tables
  stages.push_back(analysisStage());  // --analyze
  stages.push_back(diagramsStage());  // --diagrams
  return stages;
}

}  // namespace gramvik::cli
