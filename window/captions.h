// The window's own texts, one table, used everywhere.
#pragma once

#include <QStringView>

namespace gramvik::window::captions {

// The name the window system lists the program under, and the title of the
// failure box; the window itself carries the caption below.
inline constexpr QStringView ApplicationTitle = u"Gramvik";
inline constexpr QStringView DesktopFileName = u"gramvik";

inline constexpr QStringView Window = u"Грамвик БНФ";

inline constexpr QStringView Program = u"Программа:";
inline constexpr QStringView Terminals = u"Таблица терминалов";
inline constexpr QStringView Nonterminals = u"Таблица нетерминалов";
inline constexpr QStringView ServiceWords = u"Таблица служебных слов";
inline constexpr QStringView Errors = u"Ошибки";

inline constexpr QStringView Check = u"Распознать";
inline constexpr QStringView NewText = u"Новый текст";
inline constexpr QStringView Exit = u"Exit";
inline constexpr QStringView Example = u"Пример";

inline constexpr QStringView OutOfMemory = u"Out of memory";

}  // namespace gramvik::window::captions
