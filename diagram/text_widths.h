// How wide a text is drawn: the layout asks, the renderer answers. The
// window measures with its font; the SVG writer, which cannot know the font
// a browser will pick, counts a fixed advance per character.
#pragma once

#include <string_view>

namespace gramvik::diagram {

class TextWidths {
 public:
  virtual ~TextWidths() = default;
  // The width of a UTF-8 text, in the layout's units.
  virtual double width(std::string_view utf8) const = 0;
};

// `advance` per code point, twice that for the characters that East Asian
// and emoji fonts draw double wide.
class FixedAdvance final : public TextWidths {
 public:
  explicit FixedAdvance(double advance) : advance_(advance) {}
  double width(std::string_view utf8) const override;

 private:
  double advance_;
};

bool isDoubleWide(char32_t c) noexcept;

}  // namespace gramvik::diagram
