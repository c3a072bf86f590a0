// The rules of a grammar that passed the check, read from the check's own
// lines: one rule for each name, whether defined on one line or on several
// (names equal ignoring case are one), in the order of first definition,
// and the expression of each, all its lines' alternatives in line order.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "checker/line_result.h"
#include "diagram/expression.h"

namespace gramvik::diagram {

struct GrammarRule {
  std::string name;                // UTF-8, spelled as on its first definition
  SourcePlace place;               // of that name
  std::vector<std::size_t> lines;  // indices of its defining lines, in order
};

class GrammarRules {
 public:
  // `lines` were checked with positions kept, none has a fault, and they
  // outlive the rules.
  explicit GrammarRules(std::span<const LineResult> lines);

  const std::vector<GrammarRule>& rules() const noexcept { return rules_; }
  // The rule a name stands for, ignoring case.
  std::optional<std::size_t> find(std::string_view name) const;
  Expression expressionOf(std::size_t rule) const;

 private:
  struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept;
  };
  struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };

  std::span<const LineResult> lines_;
  std::vector<GrammarRule> rules_;
  std::unordered_map<std::string, std::size_t, FoldedHash, FoldedEqual> byName_;
};

// Adds the alternatives of one rule line's right part to the choice that
// `builder` has open.
void appendAlternatives(const LineResult& line, ExpressionBuilder& builder);

}  // namespace gramvik::diagram
