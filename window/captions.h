// The window's own texts, one table, used everywhere.
#pragma once

#include <QStringView>

namespace gramvik::window::captions {

// The name the window system lists the program under, and the title of the
// failure box; the window itself carries the caption below.
inline constexpr QStringView ApplicationTitle = u"Gramvik";
inline constexpr QStringView DesktopFileName = u"gramvik";

inline constexpr QStringView Window = u"Грамвик БНФ";

// The program's own help, `gramvik --help`.
inline constexpr QStringView ProgramDescription =
    u"Проверяет грамматики в расширенной форме Бэкуса — Наура (по Вирту), одно правило в строке.";
inline constexpr QStringView FileArgument = u"ФАЙЛ";
inline constexpr QStringView FileArgumentHelp = u"Грамматика, которую открыть.";
inline constexpr QStringView FileArgumentSyntax = u"[ФАЙЛ]";
// Between the name of the open file and the window's caption.
inline constexpr QStringView FileNameSeparator = u" — ";
inline constexpr QStringView UnsavedMark = u"*";

inline constexpr QStringView Program = u"Программа:";
inline constexpr QStringView Terminals = u"Таблица терминалов";
inline constexpr QStringView Nonterminals = u"Таблица нетерминалов";
inline constexpr QStringView ServiceWords = u"Таблица служебных слов";
inline constexpr QStringView Errors = u"Ошибки";

inline constexpr QStringView Check = u"Распознать";
inline constexpr QStringView NewText = u"Новый текст";
inline constexpr QStringView Exit = u"Exit";
inline constexpr QStringView Example = u"Пример";
inline constexpr QStringView CheckKeys = u"Распознать: F5, Ctrl+Enter";

// The commands of the text's menu.
inline constexpr QStringView Open = u"Открыть…";
inline constexpr QStringView Save = u"Сохранить";
inline constexpr QStringView SaveAs = u"Сохранить как…";
inline constexpr QStringView CheckAsYouType = u"Проверять при вводе";

// The file choosers and the questions about saving.
inline constexpr QStringView OpenTitle = u"Открыть грамматику";
inline constexpr QStringView SaveTitle = u"Сохранить грамматику";
inline constexpr QStringView FileFilter = u"Грамматики (*.txt);;Все файлы (*)";
inline constexpr QStringView UnsavedChanges = u"Сохранить изменения в файле «%1»?";
inline constexpr QStringView UnsavedText = u"Текст не сохранен. Сохранить его в файл?";
inline constexpr QStringView DoNotSave = u"Не сохранять";
inline constexpr QStringView Cancel = u"Отмена";
inline constexpr QStringView NotInWindows1251 =
    u"В тексте есть символы, которых нет в кодировке Windows-1251. Сохранить файл в UTF-8?";
inline constexpr QStringView SaveAsUtf8 = u"Сохранить в UTF-8";
inline constexpr QStringView LooksBinary =
    u"В файле «%1» есть нулевые байты: похоже на двоичный файл, а не на текст грамматики. Открыть его все равно?";
inline constexpr QStringView OpenAllTheSame = u"Открыть";
inline constexpr QStringView ChangedOnDisk =
    u"Файл «%1» изменен другой программой после того, как был открыт или сохранен здесь. Сохранить поверх этих "
    u"изменений?";
inline constexpr QStringView SaveOverIt = u"Сохранить поверх";

inline constexpr QStringView OutOfMemory = u"Недостаточно памяти";

// Over a stand-in in the text; %1 is the character's code, in hexadecimal.
inline constexpr QStringView CarriageReturnInALine =
    u"Возврат каретки (U+000D) внутри строки: проверка его пропускает, как и gramvik-check";
inline constexpr QStringView HiddenCharacter = u"Символ U+%1 внутри строки";

// Why a file of the user's could not be read or written; each follows its
// name.
inline constexpr QStringView NotARegularFile = u"это не обычный файл";
inline constexpr QStringView NoSuchFile = u"файл не найден";
inline constexpr QStringView NotAFolderOnThePath = u"в пути к файлу есть файл, а не папка";
inline constexpr QStringView NameTooLong = u"слишком длинное имя";
inline constexpr QStringView AccessDenied = u"нет доступа";
inline constexpr QStringView AFolder = u"это папка, а не файл";
inline constexpr QStringView TooManyOpenFiles = u"открыто слишком много файлов";
inline constexpr QStringView DiskFull = u"на диске нет места";
inline constexpr QStringView QuotaExceeded = u"превышена дисковая квота";
inline constexpr QStringView ReadOnlyFileSystem = u"диск доступен только для чтения";
inline constexpr QStringView TooManyLinks = u"слишком много символических ссылок";
inline constexpr QStringView TooLargeForTheFileSystem = u"файл слишком велик для этой файловой системы";
inline constexpr QStringView FileBusy = u"файл занят";
// %1 is the error code.
inline constexpr QStringView InputOutputError = u"ошибка ввода-вывода (код %1)";
// %1 and %2 are megabytes.
inline constexpr QStringView FileTooLarge =
    u"файл слишком велик: чтобы открыть его, нужно около %1 МБ памяти, а свободно %2 МБ";
inline constexpr QStringView NoRoomForTheFile = u"файл слишком велик: для него не хватило памяти";
// After the reason a write over a file failed; %1 is the copy's path.
inline constexpr QStringView WholeTextKeptIn = u"; весь текст сохранен рядом, в файле «%1»";

}  // namespace gramvik::window::captions
