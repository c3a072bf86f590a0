// Letter case is ignored in every table look-up, for all scripts alike,
// through Unicode simple case folding: one code point folds to one.
#pragma once

#include <cstdint>
#include <string_view>

namespace gramvik {

// A hash of the folded UTF-8 text, so that texts equal ignoring case hash alike.
std::uint32_t foldedHash(std::string_view utf8) noexcept;

bool equalIgnoringCase(std::string_view utf8, std::string_view otherUtf8) noexcept;

}  // namespace gramvik
