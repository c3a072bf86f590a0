// Helpers for the analysis tests: a grammar analysed as the command line
// does it, and its result in a form that compares and prints in one piece,
// with names and tokens as text and end of input as `End`.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/analyse.h"
#include "analysis/finding_text.h"
#include "tests/support/test_support.h"

namespace gramvik::test {

inline constexpr std::string_view End = "⊣";

// A rule as the rule table shows it; flags are "r" reachable, "p"
// productive, "n" nullable; `follow` holds End for end of input.
struct ShownRule {
  std::string name;
  std::size_t line = 0;
  std::string flags;
  std::vector<std::string> first, follow;
  friend bool operator==(const ShownRule&, const ShownRule&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const std::vector<std::string>& items) {
  os << "{";
  for (std::size_t i = 0; i < items.size(); ++i) os << (i ? ", " : "") << '"' << items[i] << '"';
  return os << "}";
}

inline std::ostream& operator<<(std::ostream& os, const ShownRule& r) {
  return os << "rule(\"" << r.name << "\", " << r.line << ", \"" << r.flags << "\", " << r.first << ", " << r.follow
            << ")";
}

inline ShownRule rule(std::string name, std::size_t line, std::string flags, std::vector<std::string> first,
                      std::vector<std::string> follow) {
  return {std::move(name), line, std::move(flags), std::move(first), std::move(follow)};
}

using At = analysis::Position;

inline std::ostream& operator<<(std::ostream& os, const At& at) { return os << at.line << ":" << at.column; }

struct ShownFinding {
  std::string code;
  At at;
  std::vector<std::string> tokens;  // End when end of input is shared
  std::vector<At> related;
  friend bool operator==(const ShownFinding&, const ShownFinding&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const ShownFinding& f) {
  os << "finding(\"" << f.code << "\", {" << f.at << "}, " << f.tokens << ", {";
  for (std::size_t i = 0; i < f.related.size(); ++i) os << (i ? ", " : "") << "{" << f.related[i] << "}";
  return os << "})";
}

inline ShownFinding finding(std::string code, At at, std::vector<std::string> tokens = {},
                            std::vector<At> related = {}) {
  return {std::move(code), at, std::move(tokens), std::move(related)};
}

struct ShownAnalysis {
  bool analysed = true;
  std::optional<std::string> start;
  std::vector<ShownRule> rules;
  std::vector<ShownFinding> findings;  // the verdict apart
  std::string verdict;
  friend bool operator==(const ShownAnalysis&, const ShownAnalysis&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const ShownAnalysis& a) {
  os << "\n  analysed: " << a.analysed << "\n  start: " << a.start.value_or("(none)") << "\n  rules:";
  for (const ShownRule& r : a.rules) os << "\n    " << r;
  os << "\n  findings:";
  for (const ShownFinding& f : a.findings) os << "\n    " << f;
  return os << "\n  verdict: " << a.verdict;
}

inline std::vector<std::string> tokenTexts(const analysis::AnalysisResult& result,
                                           std::span<const analysis::TokenId> ids, bool endOfInput) {
  std::vector<std::string> out;
  for (analysis::TokenId id : ids) out.push_back(result.tree.tokens[id]);
  if (endOfInput) out.emplace_back(End);
  return out;
}

inline ShownAnalysis shownAnalysis(const analysis::AnalysisResult& result) {
  ShownAnalysis a;
  a.analysed = result.analysed();
  a.start = result.start;
  for (analysis::RuleId r = 0; r < result.rules.size(); ++r) {
    const analysis::RuleAnalysis& sets = result.rules[r];
    std::string flags =
        std::string(sets.reachable ? "r" : "") + (sets.productive ? "p" : "") + (sets.nullable ? "n" : "");
    a.rules.push_back({std::string(result.tree.nameOf(r)), result.tree.rules[r].position.line, flags,
                       tokenTexts(result, result.tokens(sets.first), false),
                       tokenTexts(result, result.tokens(sets.follow), sets.followEndOfInput)});
  }
  for (const analysis::Finding& f : result.findings) {
    if (f.code == analysis::FindingCode::Verdict) {
      a.verdict = analysis::findingText(f, result);
      continue;
    }
    a.findings.push_back(
        {std::string(analysis::codeName(f.code)), f.position, tokenTexts(result, f.tokens, f.endOfInput), f.related});
  }
  return a;
}

// The check and then the analysis of UTF-8 lines, on `threads` threads in
// chunks of about `chunkBytes`.
inline analysis::AnalysisResult analyseLines(const std::vector<std::string>& grammar,
                                             std::optional<std::string_view> start = std::nullopt, unsigned threads = 1,
                                             std::size_t chunkBytes = DefaultChunkBytes) {
  ThreadPool pool(threads);
  const std::string text = joined(grammar);
  const CheckResult check = checkText(text, Encoding::Utf8, LineEnds::AsGiven, pool, chunkBytes);
  return analysis::analyseText(text, Encoding::Utf8, LineEnds::AsGiven, check, pool, start, chunkBytes);
}

// The analysis shown; the same grammar read on 2 to 8 threads in chunks of
// 16 bytes to 4 KiB is made to agree.
inline ShownAnalysis analyse(const std::vector<std::string>& grammar,
                             std::optional<std::string_view> start = std::nullopt) {
  const ShownAnalysis whole = shownAnalysis(analyseLines(grammar, start));
  for (unsigned threads : {2u, 3u, 8u})
    for (std::size_t chunkBytes : {16u, 64u, 4096u})
      EXPECT_EQ(shownAnalysis(analyseLines(grammar, start, threads, chunkBytes)), whole)
          << "in chunks of " << chunkBytes << " bytes on " << threads << " threads";
  return whole;
}

}  // namespace gramvik::test
