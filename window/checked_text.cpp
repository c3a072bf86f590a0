#include "window/checked_text.h"

#include <QStringEncoder>

#include <cstring>

#include "window/stand_ins.h"

namespace gramvik::window {
namespace {

void appendUtf8(QStringView text, QByteArray& out) {
  const qsizetype at = out.size();
  out.resize(at + 3 * text.size());
  QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
  char* const end = encoder.appendToBuffer(out.data() + at, text);
  out.resize(end - out.constData());
}

// The rare text with stand-ins is mapped in UTF-16 first; a block
// separator becomes a line feed.
QString withStandInsMapped(QStringView text) {
  QString mapped;
  mapped.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar unit = text[i];
    const char16_t standsFor = i > 0 && text[i - 1].isHighSurrogate() ? 0 : characterOfStandIn(unit);
    if (unit == QChar::ParagraphSeparator)
      mapped += u'\n';
    else if (standsFor != u'\r')
      mapped += standsFor ? QChar(standsFor) : unit;
  }
  return mapped;
}

// The block separators U+2029 (E2 80 A9) become line feeds, in place: a
// pass over the bytes that stops only at E2, which no Cyrillic letter has.
void separatorsToLineFeeds(QByteArray& bytes) {
  char* const data = bytes.data();
  const char* const end = data + bytes.size();
  char* out = data;
  const char* in = data;
  while (const void* found = std::memchr(in, 0xE2, static_cast<std::size_t>(end - in))) {
    const char* lead = static_cast<const char*>(found);
    const bool separator = end - lead >= 3 && lead[1] == '\x80' && lead[2] == '\xA9';
    const char* keptEnd = separator ? lead : lead + 1;
    if (out != in) std::memmove(out, in, static_cast<std::size_t>(keptEnd - in));
    out += keptEnd - in;
    if (separator) *out++ = '\n';
    in = separator ? lead + 3 : lead + 1;
  }
  if (out != in) std::memmove(out, in, static_cast<std::size_t>(end - in));
  out += end - in;
  bytes.truncate(out - data);
}

}  // namespace

void appendCheckedLine(QStringView line, QByteArray& out) {
  if (holdsStandIns(line))
    appendUtf8(withStandInsMapped(line), out);
  else
    appendUtf8(line, out);
}

// One conversion of the whole text, which is faster than one a line. The
// raw text ends with a separator exactly when its last line is empty, and
// is empty when its only line is.
QByteArray endedLinesUtf8(const QString& rawText) {
  QByteArray bytes;
  if (holdsStandIns(rawText)) {
    appendUtf8(withStandInsMapped(rawText), bytes);
  } else {
    appendUtf8(rawText, bytes);
    separatorsToLineFeeds(bytes);
  }
  if (!rawText.isEmpty() && !rawText.endsWith(QChar::ParagraphSeparator)) bytes += '\n';
  return bytes;
}

}  // namespace gramvik::window
