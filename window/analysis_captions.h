// The analysis view's own texts, one table, used everywhere in it. The
// findings and the verdict are the analysis's own, rendered by its library.
#pragma once

#include <QStringView>

namespace gramvik::window::captions {

inline constexpr QStringView Analysis = u"Анализ грамматики";
inline constexpr QStringView StartSymbol = u"Начальный символ:";
inline constexpr QStringView Analysing = u"Идет анализ…";
inline constexpr QStringView SaveDiagram = u"Сохранить диаграмму…";

// The findings' columns.
inline constexpr QStringView Place = u"Место";
inline constexpr QStringView Finding = u"Сообщение";

// The rules' columns, and what each tells, as its tooltip.
inline constexpr QStringView Rule = u"Правило";
inline constexpr QStringView Nullable = u"ε";
inline constexpr QStringView NullableTip = u"Выводит пустую цепочку";
inline constexpr QStringView First = u"FIRST";
inline constexpr QStringView FirstTip = u"Терминалы, с которых начинаются цепочки, выводимые из правила";
inline constexpr QStringView Follow = u"FOLLOW";
inline constexpr QStringView FollowTip = u"Терминалы, которые могут идти за правилом";
inline constexpr QStringView Reachable = u"Достижимо";
inline constexpr QStringView ReachableTip = u"Достижимо из начального символа";
inline constexpr QStringView Productive = u"Продуктивно";
inline constexpr QStringView ProductiveTip = u"Из правила выводится цепочка терминалов";
inline constexpr QStringView Yes = u"да";
inline constexpr QStringView No = u"нет";
inline constexpr QStringView EndOfInput = u"«конец текста»";

// The chooser of the file a diagram is saved to.
inline constexpr QStringView SaveDiagramTitle = u"Сохранить диаграмму";
inline constexpr QStringView SvgFilter = u"Диаграмма SVG (*.svg)";
inline constexpr QStringView PngFilter = u"Рисунок PNG (*.png)";
inline constexpr QStringView ImageTooLarge = u"диаграмма слишком велика для рисунка PNG; сохраните ее как SVG";
inline constexpr QStringView ImageNotEncoded = u"не удалось составить рисунок PNG";

}  // namespace gramvik::window::captions
