// Texts as JSON strings, escaped exactly as nlohmann::json escapes them.
#include "cli/json_string.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace gramvik::cli {
namespace {

TEST(JsonString, EscapesAsNlohmannJsonDoes) {
  std::string every;
  for (int c = 1; c < 128; ++c) every.push_back(static_cast<char>(c));
  for (const std::string& text : {std::string(), std::string("plain"), std::string("a\0b", 3), every,
                                  std::string("Жук \"ё\" \\ 😀 \u2028 \x7F"), std::string(70000, 'x') + "\n"}) {
    std::string ours;
    appendJsonString(text, ours);
    EXPECT_EQ(ours, nlohmann::json(text).dump()) << text;
  }
}

}  // namespace
}  // namespace gramvik::cli
