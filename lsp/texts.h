// Every text the language server writes of its own, in one table: what the
// user reads in the editor, in Russian like the rest of the program, and
// what the client's log is told about the protocol, in English like the
// platform's messages. The check's and the analysis's texts are their
// libraries' own and are never written here.
#pragma once

#include <string_view>

namespace gramvik::lsp::texts {

inline constexpr std::string_view ServerName = "gramvik-lsp";
inline constexpr std::string_view Source = "gramvik";

// Hover.
inline constexpr std::string_view Nullable = "Выводит пустую цепочку: ";
inline constexpr std::string_view Yes = "да";
inline constexpr std::string_view No = "нет";
inline constexpr std::string_view First = "FIRST: ";
inline constexpr std::string_view Follow = "FOLLOW: ";
inline constexpr std::string_view EmptySet = "∅";
inline constexpr std::string_view EndOfInput = "«конец текста»";
inline constexpr std::string_view Terminal = "Терминал ";
inline constexpr std::string_view ServiceWord = ", служебное слово";
inline constexpr std::string_view Occurrences = "; вхождений: ";

// Completion.
inline constexpr std::string_view DefinedName = "нетерминал";
inline constexpr std::string_view UndefinedName = "неопределенный нетерминал";
inline constexpr std::string_view TerminalDetail = "терминал";
inline constexpr std::string_view ServiceWordDetail = "служебное слово";

// Rename.
inline constexpr std::string_view OnlyNames = "Переименовать можно только нетерминал.";
inline constexpr std::string_view NotAName = " не может быть именем: имя начинается с буквы и состоит из букв и цифр.";
inline constexpr std::string_view Nonterminal = "Нетерминал ";
inline constexpr std::string_view AlreadyDefined = " уже определен.";
inline constexpr std::string_view Name = "Имя ";
inline constexpr std::string_view AlreadyUsed = " уже есть в грамматике.";

// Code actions.
inline constexpr std::string_view Replace = "Заменить ";
inline constexpr std::string_view With = " на ";

// The places a finding's related information points to.
inline constexpr std::string_view FirstDefinition = "первое определение";
inline constexpr std::string_view RuleOfCycle = "правило цикла";
inline constexpr std::string_view EarlierAlternative = "альтернатива, с которой конфликт";
inline constexpr std::string_view Suggested = "предлагаемое определение";
inline constexpr std::string_view Related = "связанное место";

// The protocol, for the client's log.
inline constexpr std::string_view NotInitialized = "the server is not initialized";
inline constexpr std::string_view AlreadyInitialized = "the server is initialized already";
inline constexpr std::string_view ShutDown = "the server is shut down";
inline constexpr std::string_view UnknownMethod = "unknown method: ";
inline constexpr std::string_view NotOpen = "document not open: ";
inline constexpr std::string_view ChangeOutOfRange = "change out of range, the rest of it left out: ";
inline constexpr std::string_view Overtaken = "the document changed before the answer was ready";
inline constexpr std::string_view Cancelled = "cancelled";
inline constexpr std::string_view Closed = "the document was closed";
inline constexpr std::string_view AnalysisFailed = "the analysis failed: ";
inline constexpr std::string_view BadJson = "malformed JSON";
inline constexpr std::string_view InputEndedInside = "the input ended inside a message";
inline constexpr std::string_view NoContentLength = "a message with no Content-Length header";
inline constexpr std::string_view BadContentLength = "a Content-Length that is no number, or two that differ";
inline constexpr std::string_view MalformedHeader = "a header line that is not \"Name: value\"";
inline constexpr std::string_view HeaderTooLong = "a header longer than 64 KiB";
inline constexpr std::string_view BodyTooLong = "a message longer than 256 MiB, passed over";

}  // namespace gramvik::lsp::texts
