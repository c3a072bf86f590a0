// Texts of a document taken once each ignoring letter case, hashed on the
// case-folded hash the line symbols carry; the texts stay in the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "text/case_fold.h"

namespace gramvik::lsp {

struct FoldedText {
  std::string_view text;
  std::uint32_t key = 0;  // foldedHash(text)
};

struct FoldedTextHash {
  std::size_t operator()(const FoldedText& t) const noexcept { return t.key; }
};

struct FoldedTextEqual {
  bool operator()(const FoldedText& a, const FoldedText& b) const noexcept {
    return a.key == b.key && equalIgnoringCase(a.text, b.text);
  }
};

using FoldedSet = std::unordered_set<FoldedText, FoldedTextHash, FoldedTextEqual>;

}  // namespace gramvik::lsp
