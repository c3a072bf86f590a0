// How a file's bytes are taken apart: the encoding, the byte-order mark and
// the end-of-file mark, whole and fed in pieces of every size.
#include "reading/file_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace gramvik {
namespace {

// The expected text is in the file's own bytes, not converted: a Windows-1251 "\xC0" stays "\xC0".
// Only the byte-order mark and one final Ctrl-Z are taken off.
struct Case {
  std::string name;
  std::string bytes;
  FileEncoding encoding;
  std::string text;
  bool endMark;
};

class FileTextTest : public testing::TestWithParam<Case> {};

TEST_P(FileTextTest, TakesTheBytesApart) {
  const Case& c = GetParam();
  const FileText file = fileTextOf(c.bytes);
  EXPECT_EQ(file.encoding, c.encoding);
  EXPECT_EQ(file.text, c.text);
  EXPECT_EQ(file.endMark, c.endMark);
}

// Small pieces cut the byte-order mark and multi-byte characters between two feeds, so the
// detector has to carry a half-seen character over. The largest piece is the whole text; an empty
// text makes no round at all.
TEST_P(FileTextTest, FedInPiecesTellsTheSame) {
  const Case& c = GetParam();
  for (std::size_t piece = 1; piece <= c.bytes.size(); ++piece) {
    FileEncodingDetector detector;
    for (std::size_t at = 0; at < c.bytes.size(); at += piece) detector.feed(std::string_view(c.bytes).substr(at, piece));
    EXPECT_EQ(detector.result(), c.encoding) << "pieces of " << piece;
  }
}

// The byte 0xC0 cannot occur in UTF-8, so in MalformedAfterABom the whole file counts as
// Windows-1251 and the three bytes of the mark stay in the text. A character cut short by the end
// of the file has the same effect. Of two Ctrl-Zs at the end only the last is removed, and one
// inside a line is neither removed nor reported as the end mark.
INSTANTIATE_TEST_SUITE_P(
    Files, FileTextTest,
    testing::Values(Case{"Empty", "", FileEncoding::Utf8, "", false},
                    Case{"Ascii", "A = \"x\" .\n", FileEncoding::Utf8, "A = \"x\" .\n", false},
                    Case{"Utf8Cyrillic", "\xD0\x90 = \"\xD1\x8F\" .", FileEncoding::Utf8, "\xD0\x90 = \"\xD1\x8F\" .", false},
                    Case{"Utf8WithBom", "\xEF\xBB\xBF\xD0\x90 = .", FileEncoding::Utf8WithBom, "\xD0\x90 = .", false},
                    Case{"BomAlone", "\xEF\xBB\xBF", FileEncoding::Utf8WithBom, "", false},
                    Case{"StartOfABomAlone", "\xEF\xBB", FileEncoding::Windows1251, "\xEF\xBB", false},
                    Case{"Windows1251", "\xC0 = \"\xFF\" .", FileEncoding::Windows1251, "\xC0 = \"\xFF\" .", false},
                    Case{"MalformedAfterABom", "\xEF\xBB\xBF\xC0", FileEncoding::Windows1251, "\xEF\xBB\xBF\xC0", false},
                    Case{"CharacterCutAtTheEnd", "A = \xD0", FileEncoding::Windows1251, "A = \xD0", false},
                    Case{"FourByteCharacter", "A\xF0\x9F\x98\x80", FileEncoding::Utf8, "A\xF0\x9F\x98\x80", false},
                    Case{"EndMark", "A = .\n\x1A", FileEncoding::Utf8, "A = .\n", true},
                    Case{"OnlyTheLastCtrlZIsTheMark", "A\x1A\n\x1A\x1A", FileEncoding::Utf8, "A\x1A\n\x1A", true},
                    Case{"CtrlZInsideALine", "A \x1A = .", FileEncoding::Utf8, "A \x1A = .", false},
                    Case{"EndMarkAfterABom", "\xEF\xBB\xBF\x1A", FileEncoding::Utf8WithBom, "", true},
                    Case{"EndMarkInWindows1251", "\xC0\x1A", FileEncoding::Windows1251, "\xC0", true}),
    test::caseName<Case>);

}  // namespace
}  // namespace gramvik
