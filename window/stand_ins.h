// Characters that Qt's text document takes for line breaks wherever they
// stand: a carriage return, the paragraph separator U+2029 and the frame
// marks U+FDD0 and U+FDD1. In a grammar file they are characters of their
// line, so the document holds each as a stand-in of its own, a lone low
// surrogate, which no file's text can hold: the text shows them (as Qt
// shows a lone surrogate) and they go back into the file as they came.
// The check reads them as gramvik-check does: a carriage return not
// before a line feed is dropped, and the others are characters of class
// other.
#pragma once

#include <QString>
#include <QStringView>

namespace gramvik::window {

inline constexpr char16_t CarriageReturnStandIn = 0xDC0D;

// The file's text as the document is to hold it: each character above in
// its stand-in. Its line feeds stay line breaks.
QString withStandIns(QString text);
// The document's text as the file holds it: each stand-in its character.
QString withoutStandIns(QString text);

// Whether a text holds a stand-in, that is a low surrogate that follows no
// high one.
bool holdsStandIns(QStringView text) noexcept;
// The character a unit stands for when it is a stand-in, or 0; whether it
// is one also depends on the unit before it (see above).
char16_t characterOfStandIn(QChar unit) noexcept;

}  // namespace gramvik::window
