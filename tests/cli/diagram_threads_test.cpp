// gramvik-check --diagrams draws the rules on the threads a wave of rules
// at a time and writes them in rule order from one: the files are the
// same, byte for byte, on one thread as on many, over several waves.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/process_runner.h"

namespace gramvik::test {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> filesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    files[entry.path().filename().string()] = content.str();
  }
  return files;
}

TEST(DiagramThreads, SameFilesOnAnyNumberOfThreads) {
  std::string pattern = ::testing::TempDir() + "gramvik_diagram_threads_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path scratch = pattern;
  std::ostringstream grammar;
  for (int i = 0; i < 2500; ++i) grammar << 'S' << i << " = \"x\" { S" << (i * 7 + 1) % 2500 << " } | \"y\" .\n";

  std::map<std::string, std::string> alone;
  for (const char* threads : {"1", "2", "7"}) {
    const fs::path folder = scratch / threads;
    const ProcessResult r = runProcess(GRAMVIK_CHECK_PATH,
                                       {"--threads", threads, "--diagrams", folder.string(), "--diagrams-page",
                                        (scratch / (std::string(threads) + ".html")).string()},
                                       grammar.str());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::map<std::string, std::string> files = filesOf(folder);
    EXPECT_EQ(files.size(), 2501u);
    if (alone.empty()) alone = files;
    EXPECT_TRUE(files == alone) << threads << " threads differ";
  }
  std::ifstream page(scratch / "7.html", std::ios::binary);
  std::stringstream content;
  content << page.rdbuf();
  EXPECT_TRUE(content.str() == alone.at("index.html")) << "the page alone is index.html";
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace gramvik::test
