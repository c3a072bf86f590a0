// Letter case is ignored in every table look-up, for all scripts alike,
// through Unicode simple case folding: one code point folds to one.
#pragma once

#include <cstdint>
#include <string_view>

namespace gramvik {

char32_t foldCase(char32_t c) noexcept;

// A hash of the folded text, so that texts equal ignoring case hash alike.
std::uint32_t foldedHash(std::u32string_view text) noexcept;

// Compares `text` with `utf8`, which must be well-formed UTF-8.
bool equalIgnoringCase(std::u32string_view text, std::string_view utf8) noexcept;

}  // namespace gramvik
