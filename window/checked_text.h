// The grammar text as the check reads it: in UTF-8, each stand-in the
// character it stands for, and a carriage return that ends no line dropped,
// as the check of a text file drops it (see stand_ins.h). A line alone, for
// the lines checked one by one, and the whole text, for the analysis,
// come out byte for byte the same.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace gramvik::window {

// Appends one line of a document (a block's text) to `out`.
void appendCheckedLine(QStringView line, QByteArray& out);

// A document's raw text, its lines apart by U+2029: each line ended by
// '\n', an empty last line left out.
QByteArray endedLinesUtf8(const QString& rawText);

}  // namespace gramvik::window
