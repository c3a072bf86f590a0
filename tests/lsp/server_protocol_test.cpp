// gramvik-lsp as an editor runs it, a process spoken to over pipes: a table
// of requests about one grammar with the whole reply each expects, the
// diagnostics of faults and findings, edits, the positions of each
// encoding, the life of a session, and input that is not the protocol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/error_lines.h"
#include "tests/support/lsp_session.h"

namespace gramvik::test {
namespace {

constexpr std::string_view Uri = "file:///grammar.gramvik";

// Three rules, one name undefined and one letter off a rule's, a
// Cyrillic rule, and a terminal that UTF-16 writes in two units.
const std::string Grammar =
    "Stmt = \"if\" Cond \"then\" Stmt [ \"else\" Stmt ] | \"go\" | Цикл .\n"
    "Cond = \"😀\" | \"c\" .\n"
    "Цикл = \"пока\" Cond Stmt | Цекл .\n";

// What the client says it can do. A client without hierarchical symbols would be due a flat list
// in another form, so the replies expected below depend on these flags. `general` is where a test
// offers position encodings.
Json capabilities(Json general = Json::object()) {
  return Json{
      {"general", std::move(general)},
      {"textDocument",
       {{"rename", {{"prepareSupport", true}}}, {"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}};
}

Json textDocument() { return Json{{"uri", Uri}}; }

// The protocol counts lines and characters from 0, unlike the messages in Russian, which count
// lines from 1.
Json at(int line, int character) { return Json{{"line", line}, {"character", character}}; }

// A range within one line, its end exclusive. Its units are those of the encoding agreed on,
// UTF-16 unless a test offers another.
Json range(int line, int from, int to) { return Json{{"start", at(line, from)}, {"end", at(line, to)}}; }

Json positionParams(int line, int character) {
  return Json{{"textDocument", textDocument()}, {"position", at(line, character)}};
}

// A session past initialize, with the grammar open and its first
// diagnostics read.
class Session {
 public:
  // The order is the protocol's: the reply to initialize is awaited before anything else is sent.
  // Waiting for the diagnostics of version 1 means that each test starts with the first analysis
  // done.
  explicit Session(const std::string& text = Grammar, Json general = Json::object()) {
    const int id = lsp.request("initialize", Json{{"processId", nullptr}, {"capabilities", capabilities(general)}});
    initialized = lsp.replyTo(id).value_or(Json());
    lsp.notify("initialized", Json::object());
    lsp.notify("textDocument/didOpen",
               Json{{"textDocument", {{"uri", Uri}, {"languageId", "gramvik"}, {"version", 1}, {"text", text}}}});
    // If no diagnostics come, the lookups go into a null value and give null, so a test's
    // comparison fails instead of the constructor throwing.
    diagnostics = lsp.diagnosticsOf(Uri, 1).value_or(Json())["params"]["diagnostics"];
  }

  // A missing reply becomes an object with neither "result" nor "error", which shows up in the
  // failure's output.
  Json ask(std::string_view method, Json params) {
    return lsp.replyTo(lsp.request(method, std::move(params))).value_or(Json{{"no reply", true}});
  }

  // The session ends as a client ends it, and the server with status 0.
  void end() {
    // The server exits with status 0 only when shutdown has come before exit.
    EXPECT_EQ(ask("shutdown", nullptr)["result"], nullptr);
    lsp.notify("exit", nullptr);
    EXPECT_EQ(lsp.exitStatus(), 0);
  }

  LspSession lsp{GRAMVIK_LSP_PATH};
  // `initialized` is the whole reply to initialize, while `diagnostics` is only the list out of
  // the notification.
  Json initialized, diagnostics;
};

struct RequestCase {
  const char* name;
  const char* method;
  Json params;
  // The presence of "code" decides which half of the reply is compared, so no expected result may
  // have that key at its top level.
  Json expected;  // the result, or the error when it has "code"
};

Json location(int line, int from, int to) { return Json{{"uri", Uri}, {"range", range(line, from, to)}}; }

Json renameTo(int line, int character, const char* name) {
  Json params = positionParams(line, character);
  params["newName"] = name;
  return params;
}

// The code is the protocol's RequestFailed: the request was well formed but cannot be carried out,
// and the message is for the user.
Json refusal(const std::string& message) { return Json{{"code", -32803}, {"message", message}}; }

Json hover(const std::string& text, Json where) {
  return Json{{"contents", {{"kind", "plaintext"}, {"value", text}}}, {"range", std::move(where)}};
}

Json edit(int line, int from, int to, const char* text) {
  return Json{{"range", range(line, from, to)}, {"newText", text}};
}

std::vector<RequestCase> requestCases() {
  Json references = positionParams(0, 25);
  references["context"] = {{"includeDeclaration", false}};
  Json referencesWithDefinition = positionParams(0, 25);
  referencesWithDefinition["context"] = {{"includeDeclaration", true}};
  // An empty range, just the caret inside "Цекл". The list of diagnostics is empty too, so the
  // server must find the misspelling by itself.
  const Json actionsAtTypo{
      {"textDocument", textDocument()}, {"range", range(2, 27, 27)}, {"context", {{"diagnostics", Json::array()}}}};
  const Json actionsAtStart{
      {"textDocument", textDocument()}, {"range", range(0, 0, 0)}, {"context", {{"diagnostics", Json::array()}}}};
  return {
      {"DefinitionOfAName", "textDocument/definition", positionParams(0, 13), Json::array({location(1, 0, 4)})},
      {"DefinitionWithTheCaretAfterTheName", "textDocument/definition", positionParams(0, 16),
       Json::array({location(1, 0, 4)})},
      {"DefinitionOfACyrillicName", "textDocument/definition", positionParams(0, 56), Json::array({location(2, 0, 4)})},
      {"DefinitionOfAnUndefinedName", "textDocument/definition", positionParams(2, 27), Json::array()},
      {"DefinitionOfATerminal", "textDocument/definition", positionParams(0, 8), Json::array()},
      {"DefinitionOfNothing", "textDocument/definition", positionParams(0, 5), Json::array()},
      {"DefinitionPastTheLastLine", "textDocument/definition", positionParams(9, 0), Json::array()},
      {"ReferencesOfARule", "textDocument/references", references,
       Json::array({location(0, 24, 28), location(0, 38, 42), location(2, 19, 23)})},
      {"ReferencesWithTheDefinition", "textDocument/references", referencesWithDefinition,
       Json::array({location(0, 0, 4), location(0, 24, 28), location(0, 38, 42), location(2, 19, 23)})},
      {"ReferencesOfATerminal", "textDocument/references", positionParams(1, 15), Json::array({location(1, 14, 17)})},
      {"DocumentSymbols", "textDocument/documentSymbol", Json{{"textDocument", textDocument()}},
       Json::array({{{"name", "Stmt"}, {"kind", 12}, {"range", range(0, 0, 60)}, {"selectionRange", range(0, 0, 4)}},
                    {{"name", "Cond"}, {"kind", 12}, {"range", range(1, 0, 19)}, {"selectionRange", range(1, 0, 4)}},
                    {{"name", "Цикл"}, {"kind", 12}, {"range", range(2, 0, 32)}, {"selectionRange", range(2, 0, 4)}}})},
      {"HoverOverARule", "textDocument/hover", positionParams(1, 1),
       hover("«Cond»\nВыводит пустую цепочку: нет\nFIRST: \"😀\", \"c\"\nFOLLOW: \"if\", \"then\", \"go\", \"пока\"",
             range(1, 0, 4))},
      {"HoverOverANullableRule", "textDocument/hover", positionParams(0, 1),
       hover("«Stmt»\nВыводит пустую цепочку: нет\nFIRST: \"if\", \"go\", \"пока\"\nFOLLOW: \"else\", «конец текста»",
             range(0, 0, 4))},
      {"HoverOverAnUndefinedName", "textDocument/hover", positionParams(2, 27),
       hover(undefinedNameLine("Цекл"), range(2, 26, 30))},
      {"HoverOverAServiceWord", "textDocument/hover", positionParams(0, 33),
       hover("Терминал \"else\", служебное слово; вхождений: 1", range(0, 31, 37))},
      {"HoverOverATerminal", "textDocument/hover", positionParams(1, 9),
       hover("Терминал \"😀\"; вхождений: 1", range(1, 7, 11))},
      {"HoverOverNothing", "textDocument/hover", positionParams(0, 5), nullptr},
      {"PrepareRenameOfAName", "textDocument/prepareRename", positionParams(0, 1),
       Json{{"range", range(0, 0, 4)}, {"placeholder", "Stmt"}}},
      {"PrepareRenameOfATerminal", "textDocument/prepareRename", positionParams(0, 8), nullptr},
      {"RenameEverywhere", "textDocument/rename", renameTo(2, 20, "Оператор"),
       Json{{"changes",
             {{Uri, Json::array({edit(0, 0, 4, "Оператор"), edit(0, 24, 28, "Оператор"), edit(0, 38, 42, "Оператор"),
                                 edit(2, 19, 23, "Оператор")})}}}}},
      {"RenameToAnotherSpelling", "textDocument/rename", renameTo(1, 0, "COND"),
       Json{{"changes",
             {{Uri, Json::array({edit(0, 12, 16, "COND"), edit(1, 0, 4, "COND"), edit(2, 14, 18, "COND")})}}}}},
      {"RenameAnUndefinedName", "textDocument/rename", renameTo(2, 26, "Конец"),
       Json{{"changes", {{Uri, Json::array({edit(2, 26, 30, "Конец")})}}}}},
      {"RenameToWhatIsNoName", "textDocument/rename", renameTo(0, 1, "1x"),
       refusal("«1x» не может быть именем: имя начинается с буквы и состоит из букв и цифр.")},
      {"RenameToADefinedName", "textDocument/rename", renameTo(0, 1, "cond"),
       refusal("Нетерминал «cond» уже определен.")},
      {"RenameToAUsedName", "textDocument/rename", renameTo(0, 1, "ЦЕКЛ"),
       refusal("Имя «ЦЕКЛ» уже есть в грамматике.")},
      {"RenameATerminal", "textDocument/rename", renameTo(0, 8, "x"),
       refusal("Переименовать можно только нетерминал.")},
      {"SemanticTokens", "textDocument/semanticTokens/full", Json{{"textDocument", textDocument()}},
       Json{{"data", {0, 0, 4, 0, 1, 0, 7, 4, 3, 0, 0, 5, 4, 0, 0, 0, 5, 6, 3, 0, 0, 7, 4, 0, 0, 0, 7, 6, 3,
                      0, 0, 7, 4, 0, 0, 0, 9, 4, 3, 0, 0, 7, 4, 0, 0, 1, 0, 4, 0, 1, 0, 7, 4, 2, 0, 0, 7, 3,
                      2, 0, 1, 0, 4, 0, 1, 0, 7, 6, 3, 0, 0, 7, 4, 0, 0, 0, 5, 4, 0, 0, 0, 7, 4, 1, 0}}}},
      {"FixOfAMisspelledName", "textDocument/codeAction", actionsAtTypo,
       Json::array({{{"title", "Заменить «Цекл» на «Цикл»"},
                     {"kind", "quickfix"},
                     {"isPreferred", true},
                     {"edit", {{"changes", {{Uri, Json::array({edit(2, 26, 30, "Цикл")})}}}}}}})},
      {"NoFixElsewhere", "textDocument/codeAction", actionsAtStart, Json::array()},
      {"AnUnknownMethod", "textDocument/formatting", Json{{"textDocument", textDocument()}},
       Json{{"code", -32601}, {"message", "unknown method: textDocument/formatting"}}},
      {"ADocumentNeverOpened", "textDocument/definition",
       Json{{"textDocument", {{"uri", "file:///other"}}}, {"position", at(0, 0)}},
       Json{{"code", -32602}, {"message", "document not open: file:///other"}}},
      {"ANegativeLine", "textDocument/definition", positionParams(-1, 0),
       Json{{"code", -32602}, {"message", "\"line\" must be an unsigned integer"}}},
  };
}

TEST(Requests, AnswerEachAsExpected) {
  // One session serves all cases. No request changes the text, since a rename only returns its
  // edits, so the order of the cases does not matter.
  Session session;
  for (const RequestCase& c : requestCases()) {
    SCOPED_TRACE(c.name);
    // The default used below for a missing result is the reply itself. That tells a reply without
    // a result from one whose result is null, as over empty space.
    const Json reply = session.ask(c.method, c.params);
    if (c.expected.is_object() && c.expected.contains("code"))
      EXPECT_EQ(reply.value("error", Json()), c.expected) << reply.dump();
    else
      EXPECT_EQ(reply.value("result", Json{{"no result", reply}}), c.expected);
  }
  session.end();
}

TEST(Requests, CompleteNamesAndTerminals) {
  Session session;
  // Gives each item as "label:kind" and leaves in `range` the range of the last item, for the
  // caller to check. With no items it stays as the call before left it.
  const auto labelsAt = [&](int line, int character, Json& range) {
    const Json result = session.ask("textDocument/completion", positionParams(line, character))["result"];
    std::vector<std::string> labels;
    for (const Json& item : result["items"]) {
      labels.push_back(item["label"].get<std::string>() + ":" + std::to_string(item["kind"].get<int>()));
      range = item["textEdit"]["range"];
    }
    return labels;
  };
  // Kinds are the protocol's: 3 for a defined name, 6 for one only used, 14 for a service word and
  // 12 for any other terminal.
  Json replaced;
  // After "Це" the names and the terminals, but for the name being typed;
  // the name replaces the word.
  EXPECT_EQ(labelsAt(2, 28, replaced),
            (std::vector<std::string>{"Stmt:3", "Cond:3", "Цикл:3", "\"if\":14", "\"then\":14", "\"else\":14",
                                      "\"go\":14", "\"😀\":12", "\"c\":12", "\"пока\":14"}));
  // The range runs from the start of the word to the caret at 28, not to the word's end at 30.
  EXPECT_EQ(replaced, range(2, 26, 28));
  // Elsewhere the undefined name is offered too.
  EXPECT_EQ(labelsAt(0, 60, replaced),
            (std::vector<std::string>{"Stmt:3", "Cond:3", "Цикл:3", "Цекл:6", "\"if\":14", "\"then\":14", "\"else\":14",
                                      "\"go\":14", "\"😀\":12", "\"c\":12", "\"пока\":14"}));
  // At the end of the line there is no word to replace, so the range is empty and the item is
  // inserted.
  EXPECT_EQ(replaced, range(0, 60, 60));
  // Inside a terminal only the terminals, from its quote.
  EXPECT_EQ(labelsAt(1, 16, replaced), (std::vector<std::string>{"\"if\":14", "\"then\":14", "\"else\":14", "\"go\":14",
                                                                 "\"😀\":12", "\"c\":12", "\"пока\":14"}));
  // The opening quote at 14 is inside the range because the labels carry their own quotes.
  EXPECT_EQ(replaced, range(1, 14, 16));
  session.end();
}

// Severity is the protocol's: 1 an error, 2 a warning, 3 information.
Json finding(Json where, int severity, std::string_view code, const std::string& message) {
  return Json{
      {"range", std::move(where)}, {"severity", severity}, {"code", code}, {"source", "gramvik"}, {"message", message}};
}

// Code and text are taken from the checker's own tables, so a diagnostic that strays from the
// error lines fails here.
Json fault(Json where, FaultCode code) {
  return finding(std::move(where), 1, faultCodeName(code), std::string(faultMessage(code)));
}

Json undefined(Json where, std::string_view name) {
  return finding(std::move(where), 1, faultCodeName(FaultCode::UndefinedName), undefinedNameLine(name));
}

TEST(Diagnostics, TellUndefinedNamesAtEveryUseAndTheFindings) {
  Session session;
  // The same place is told twice: as an error, and as a hint that names the likely rule. The
  // related information points at that rule's definition, where an editor can jump.
  Json didYouMean =
      finding(range(2, 26, 30), 3, "did-you-mean", "Нетерминал «Цекл» не определен; возможно, имелся в виду «Цикл».");
  didYouMean["relatedInformation"] =
      Json::array({{{"location", location(2, 0, 4)}, {"message", "предлагаемое определение"}}});
  // The whole list is compared, so its order counts and nothing may be added. The verdict has no
  // place of its own and is put on the first rule's name.
  EXPECT_EQ(session.diagnostics,
            Json::array({undefined(range(2, 26, 30), "Цекл"), didYouMean,
                         finding(range(0, 0, 4), 3, "verdict",
                                 "Условия LL(1) не проверены: есть неопределенные нетерминалы.")}));
  session.end();
}

TEST(Diagnostics, TellTheFaultsWithTheMessagesOfTheErrorLines) {
  Session session(
      "A = B .\n"
      " B = \"x\" .\n"
      "C = \"y\" 1 .\n"
      "D = { \"z\" .\n"
      "E = \"w\"\n");
  // A fault with a column marks one character, as the "1" at 8 of the third line. The open brace
  // has no column and marks its whole line, 0 to 11. The missing end is marked on the last
  // character, 6 to 7, so that there is something to underline. The verdict counts lines from 1,
  // the ranges from 0.
  EXPECT_EQ(session.diagnostics,
            Json::array({
                fault(range(1, 1, 2), FaultCode::BadIdentifier),
                fault(range(2, 8, 9), FaultCode::BadRightCharacter),
                fault(range(3, 0, 11), FaultCode::UnbalancedBraces),
                fault(range(4, 6, 7), FaultCode::NoEndOfDefinition),
                finding(range(0, 0, 1), 3, "verdict", "Грамматика не проанализирована: ошибки в строках 2, 3, 4, 5."),
            }));
  session.end();
}

TEST(Diagnostics, TellAConflictAndTheVerdict) {
  // The dangling else: the inner Stmt is followed by [ "else" Stmt ], so "else" can both open the
  // bracket's content and come after it. The conflict is put on the "[" at 29.
  Session session("Stmt = \"if\" Cond \"then\" Stmt [ \"else\" Stmt ] | \"go\" .\r\nCond = \"c\" .\r\n");
  EXPECT_EQ(session.diagnostics,
            Json::array(
                {finding(range(0, 29, 30), 2, "ll1-option",
                         "Конфликт LL(1) в [ ]: содержимое может начинаться с того, что идет за скобками: \"else\"."),
                 finding(range(0, 0, 4), 3, "verdict", "Грамматика не удовлетворяет условиям LL(1): конфликтов: 1.")}));
  session.end();
}

TEST(Edits, IncrementalAndWholeChangesAreFollowed) {
  Session session("A = B .\nB = \"x\" .\n");
  // Versions must rise with each call, since the tests wait for the diagnostics of a given
  // version.
  auto change = [&](int version, Json changes) {
    session.lsp.notify("textDocument/didChange", Json{{"textDocument", {{"uri", Uri}, {"version", version}}},
                                                      {"contentChanges", std::move(changes)}});
  };
  // "B" becomes "Бе" on line 2: "B" on line 1 is left undefined.
  change(2, Json::array({{{"range", range(1, 0, 1)}, {"text", "Бе"}}}));
  EXPECT_EQ(session.lsp.diagnosticsOf(Uri, 2).value()["params"]["diagnostics"][0], undefined(range(0, 4, 5), "B"));
  // Two edits in one change, the second on the text the first left.
  change(3, Json::array({{{"range", range(0, 4, 7)}, {"text", "Бе .\nX = Y"}},
                         {{"range", range(1, 0, 5)}, {"text", "X = \"y\""}}}));
  EXPECT_EQ(session.ask("textDocument/definition", positionParams(0, 5))["result"], Json::array({location(2, 0, 2)}));
  EXPECT_EQ(session.lsp.diagnosticsOf(Uri, 3).value()["params"]["diagnostics"][0]["message"],
            "Конец определения отсутствует.");
  // The whole text at once.
  change(4, Json::array({{{"text", "S = \"a\" .\r\n"}}}));
  // A change without a range replaces everything, so no finding about the earlier rules may
  // remain.
  EXPECT_EQ(session.lsp.diagnosticsOf(Uri, 4).value()["params"]["diagnostics"].size(), 1u);  // the verdict
  EXPECT_EQ(session.ask("textDocument/documentSymbol", Json{{"textDocument", textDocument()}})["result"][0]["name"],
            "S");
  session.end();
}

TEST(Edits, AChangeOvertakenByANewerOneIsDropped) {
  Session session("A = \"a\" .\n");
  for (int version = 2; version <= 60; ++version) {
    const std::string line = std::string(1, 'R').append(std::to_string(version)).append(" = A .\n");
    session.lsp.notify("textDocument/didChange",
                       Json{{"textDocument", {{"uri", Uri}, {"version", version}}},
                            {"contentChanges", Json::array({{{"range", range(version - 1, 0, 0)}, {"text", line}}})}});
  }
  // A hover that waits for the analysis is answered, at the latest when
  // its text changes.
  const int hover = session.lsp.request("textDocument/hover", positionParams(0, 0));
  session.lsp.notify("textDocument/didChange",
                     Json{{"textDocument", {{"uri", Uri}, {"version", 61}}},
                          {"contentChanges", Json::array({{{"range", range(60, 0, 0)}, {"text", "Z = Q ."}}})}});
  const Json answer = session.lsp.replyTo(hover).value();
  // Either outcome is right, depending on which comes first: the analysis gives a result, or the
  // newer text makes the request fail with ContentModified, -32801. Only silence would be wrong.
  EXPECT_TRUE(answer.contains("result") || answer["error"]["code"] == -32801) << answer.dump();
  int last = 1;
  for (;;) {
    const std::optional<Json> published = session.lsp.diagnosticsOf(Uri);
    ASSERT_TRUE(published);
    const int version = published.value()["params"]["version"];
    // Versions may be missing but may not go back or repeat. The count starts from 1, which the
    // session has already read.
    EXPECT_GT(version, last);
    last = version;
    // The latest version may never be dropped. The loop ends only with it, or at the assertion
    // when no more diagnostics come.
    if (version == 61) {
      EXPECT_EQ(published.value()["params"]["diagnostics"][0]["message"], undefinedNameLine("Q"));
      break;
    }
  }
  session.end();
}

TEST(Edits, AChangeOutOfRangeIsLoggedAndLeftOut) {
  Session session("A = \"a\" .\n");
  session.lsp.notify("textDocument/didChange",
                     Json{{"textDocument", {{"uri", Uri}, {"version", 2}}},
                          {"contentChanges", Json::array({{{"range", range(7, 0, 0)}, {"text", "x"}}})}});
  const std::optional<Json> logged =
      session.lsp.waitFor([](const Json& m) { return m.value("method", "") == "window/logMessage"; });
  ASSERT_TRUE(logged);
  // A notification has no reply to carry an error, so the fault is told as a log message of type
  // 1, an error.
  EXPECT_EQ(logged.value()["params"],
            (Json{{"type", 1}, {"message", "change out of range, the rest of it left out: " + std::string(Uri)}}));
  // The document stays open with the text it had, and requests about it are still answered.
  EXPECT_EQ(session.ask("textDocument/documentSymbol", Json{{"textDocument", textDocument()}})["result"][0]["name"],
            "A");
  session.end();
}

TEST(Encodings, PositionsAreCountedInTheEncodingTheClientOffersFirst) {
  const struct {
    Json offered;
    const char* chosen;
    int cStart;       // where "c" of line 2 begins, after "😀"
    int cyrillicEnd;  // where "Цикл" of line 3 ends
  } cases[] = {
      {Json::object(), "utf-16", 14, 4},
      {Json{{"positionEncodings", {"utf-32", "utf-16"}}}, "utf-32", 13, 4},
      {Json{{"positionEncodings", {"utf-7", "utf-8"}}}, "utf-8", 16, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    Session session(Grammar, c.offered);
    EXPECT_EQ(session.initialized["result"]["capabilities"]["positionEncoding"], c.chosen);
    // The caret is placed on the "c" just after its opening quote, so both the reading of the
    // request and the writing of the reply depend on the encoding.
    EXPECT_EQ(session.ask("textDocument/references", positionParams(1, c.cStart + 1))["result"],
              Json::array({location(1, c.cStart, c.cStart + 3)}));
    EXPECT_EQ(session.ask("textDocument/definition", positionParams(0, 55))["result"],
              Json::array({location(2, 0, c.cyrillicEnd)}));
    session.end();
  }
}

TEST(Session, EndsWithStatusZeroOnlyAfterShutdown) {
  {
    LspSession lsp(GRAMVIK_LSP_PATH);
    // Before initialize a request is refused with ServerNotInitialized, -32002. An exit that no
    // shutdown preceded then gives status 1.
    EXPECT_EQ(lsp.replyTo(lsp.request("textDocument/hover", positionParams(0, 0))).value()["error"]["code"], -32002);
    lsp.notify("exit", nullptr);
    EXPECT_EQ(lsp.exitStatus(), 1);
  }
  {
    Session session;
    // A second initialize is an invalid request but does not harm the session. After shutdown the
    // same code answers everything but exit.
    EXPECT_EQ(session.ask("initialize", Json{{"capabilities", Json::object()}})["error"]["code"], -32600);
    EXPECT_EQ(session.ask("shutdown", nullptr)["result"], nullptr);
    EXPECT_EQ(session.ask("textDocument/hover", positionParams(0, 0))["error"]["code"], -32600);
    session.lsp.notify("exit", nullptr);
    EXPECT_EQ(session.lsp.exitStatus(), 0);
  }
  {
    // The input ends without an exit.
    Session session;
    // An end of input is treated like an exit without a shutdown, so a server whose editor has
    // died does not stay behind.
    session.lsp.closeInput();
    EXPECT_EQ(session.lsp.exitStatus(), 1);
  }
}

struct BadInput {
  const char* name;
  std::string bytes;
  Json error;         // of the reply it draws, null when it draws none
  // Null where the server could not learn the id, as when the JSON around it is malformed. Only
  // the message without a version is read far enough to have its own id returned.
  Json id = nullptr;  // of that reply
};

std::string framedBody(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(Session, AnswersInputThatIsNotTheProtocolAndGoesOn) {
  // The two inputs without a proper header leave bytes that belong to no message, and the server
  // must read past them to the next header. The 100,000 nested arrays must be refused without
  // exhausting the stack. A notification or a response draws no reply even when it is unknown,
  // since nobody waits for one.
  const std::vector<BadInput> cases = {
      {"MalformedJson", framedBody("{\"jsonrpc\": \"2.0\", \"id\": 7,"),
       Json{{"code", -32700}, {"message", "malformed JSON"}}},
      {"NoContentLength", "Content-Type: application/json\r\n\r\n{}",
       Json{{"code", -32700}, {"message", "a message with no Content-Length header"}}},
      {"NoHeader", "{\"jsonrpc\": \"2.0\", \"id\": 7, \"method\": \"shutdown\"}",
       Json{{"code", -32700}, {"message", "a header line that is not \"Name: value\""}}},
      {"NotAnObject", framedBody("[1, 2]"), Json{{"code", -32600}, {"message", "a message is a JSON object"}}},
      {"NoVersion", framedBody("{\"id\": 3, \"method\": \"shutdown\"}"),
       Json{{"code", -32600}, {"message", "\"jsonrpc\" must be \"2.0\""}}, 3},
      {"DeeplyNested", framedBody(std::string(100'000, '[') + std::string(100'000, ']')),
       Json{{"code", -32600}, {"message", "a message is a JSON object"}}},
      {"UnknownNotification", framedBody("{\"jsonrpc\": \"2.0\", \"method\": \"$/unknown\", \"params\": {}}"), nullptr},
      {"AResponse", framedBody("{\"jsonrpc\": \"2.0\", \"id\": 99, \"result\": null}"), nullptr},
  };
  // One session takes all the bad input in turn, so any case that broke the server would also fail
  // those after it.
  Session session;
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    session.lsp.sendBytes(c.bytes);
    // The next request is answered, and whatever came before it was the
    // error the bad input drew.
    const int id = session.lsp.request("textDocument/documentSymbol", Json{{"textDocument", textDocument()}});
    std::vector<Json> before;
    std::optional<Json> reply;
    while (!reply) {
      std::optional<Json> m = session.lsp.next();
      if (!m) break;
      // Notifications, such as diagnostics and log messages, may come at any time and are no
      // answer to the bad input.
      if (m->contains("method")) continue;
      if ((*m)["id"] == id)
        reply = std::move(m);
      else
        before.push_back(std::move(*m));
    }
    ASSERT_TRUE(reply);
    // All three rules are still listed, so the open document has come through the bad input
    // unchanged.
    EXPECT_EQ(reply.value()["result"].size(), 3u);
    if (c.error.is_null()) {
      EXPECT_TRUE(before.empty()) << Json(before).dump();
    } else {
      // Exactly one error for each bad input: a server that told a fault again for every piece it
      // skipped would fail here.
      ASSERT_EQ(before.size(), 1u) << Json(before).dump();
      EXPECT_EQ(before[0]["error"], c.error);
      EXPECT_EQ(before[0]["id"], c.id);
    }
  }
  session.end();
}

}  // namespace
}  // namespace gramvik::test
