// The codes of the check's messages and of the analysis's findings are
// names that tools match on: each one distinct, and each listed in the
// README's tables, where users look them up.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "analysis/finding.h"
#include "checker/error_lines.h"

namespace gramvik::test {
namespace {

std::vector<std::string> everyCode() {
  std::vector<std::string> codes;
  for (std::size_t c = 0; c < FaultCodeCount; ++c) codes.emplace_back(faultCodeName(static_cast<FaultCode>(c)));
  for (std::size_t c = 0; c < analysis::FindingCodeCount; ++c)
    codes.emplace_back(analysis::codeName(static_cast<analysis::FindingCode>(c)));
  return codes;
}

TEST(MessageCodes, AreDistinctLowerCaseWords) {
  const std::vector<std::string> codes = everyCode();
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
  for (const std::string& code : codes) {
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(code.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << code;
  }
}

TEST(MessageCodes, AreEachInARowOfTheReadme) {
  std::ifstream in(GRAMVIK_SOURCE_DIR "/README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  const std::string text = readme.str();
  ASSERT_FALSE(text.empty());
  for (const std::string& code : everyCode()) {
    const bool alone = text.find("\n| `" + code + "` |") != std::string::npos;
    const bool among =
        text.find("`" + code + "`, ") != std::string::npos || text.find(", `" + code + "` |") != std::string::npos;
    EXPECT_TRUE(alone || among) << code;
  }
}

}  // namespace
}  // namespace gramvik::test
