/*
 * Turns one finding into its Russian text. findingText makes a Writer over the finding and the
 * analysis result; write() picks the wording by code, put() appends the pieces to `out_`, and the
 * helpers turn the finding's ids into words through the result's tree. The finding must therefore
 * come from that same result. A verdict is worded from the result's own Verdict instead. The
 * finding's position and severity are left out of the text; the severity functions at the end
 * stand apart from the Writer.
 */
#include "analysis/finding_text.h"
#include "text/decimal.h"

namespace gramvik::analysis {
namespace {

namespace text {
constexpr std::string_view EndOfInput = "«конец текста»";
// A beginning only: `OneLine` or `Lines` has to come next, and then the line numbers.
constexpr std::string_view NotAnalysed = "Грамматика не проанализирована: ошибки в ";
constexpr std::string_view OneLine = "строке ";
constexpr std::string_view Lines = "строках ";
constexpr std::string_view Satisfied = "Грамматика удовлетворяет условиям LL(1)";
// The count stands after a colon, so the Russian noun keeps one form whatever the number is.
constexpr std::string_view Conflicts = "Грамматика не удовлетворяет условиям LL(1): конфликтов: ";
// Carries its own separator, because it is appended to a verdict already begun.
constexpr std::string_view Unreachable = "; недостижимые правила не проверены: ";
constexpr std::string_view NotChecked = "Условия LL(1) не проверены: ";
constexpr std::string_view UndefinedNames = "есть неопределенные нетерминалы";
constexpr std::string_view Errors = "найдены ошибки (";
}  // namespace text

class Writer {
 public:
  Writer(const Finding& finding, const AnalysisResult& result) : finding_(finding), result_(result) {}

  std::string write() {
    switch (finding_.code) {
      case FindingCode::DuplicateRule:
        put("Нетерминал ", name(0), " определен повторно; первое определение в строке ", number(related(0).line), ".");
        break;
      case FindingCode::Unreachable:
        put("Нетерминал ", name(0), " недостижим из начального символа ", quoted(result_.start.value_or("")), ".");
        break;
      case FindingCode::Unproductive:
        put("Из нетерминала ", name(0), " не выводится ни одна цепочка терминалов.");
        break;
      case FindingCode::Circular:
        // A single name is a rule that derives itself; several are a cycle, which needs the plural
        // verb.
        if (finding_.names.size() == 1)
          put("Циклическое определение: ", name(0), " выводит сам себя.");
        else
          put("Циклическое определение: ", names(), " выводят друг друга.");
        break;
      case FindingCode::LeftRecursion:
        if (finding_.names.size() == 1)
          put("Левая рекурсия: ", name(0), " может начинаться с самого себя.");
        else
          put("Левая рекурсия: ", names(), " могут начинаться друг с друга.");
        break;
      case FindingCode::EmptyBody: put("Содержимое ", brackets(), " может быть пустым."); break;
      case FindingCode::Ll1Alternatives:
        // related(0) is the earlier alternative; the later one is where the finding itself is, so
        // the text does not repeat its place.
        put("Конфликт LL(1) с альтернативой в строке ", number(related(0).line), ", столбце ",
            number(related(0).column), ": общие направляющие символы ", tokens(), ".");
        break;
      case FindingCode::Ll1Option:
      case FindingCode::Ll1Repetition:
        put("Конфликт LL(1) в ", brackets(), ": содержимое может начинаться с того, что идет за скобками: ", tokens(),
            ".");
        break;
      case FindingCode::EmptyTerminal: put("Пустой терминал \"\" обозначает пустую цепочку."); break;
      case FindingCode::MixedScript: put("В имени ", name(0), " смешаны латинские и русские буквы."); break;
      case FindingCode::DidYouMean:
        // The order of the names matters: first the undefined one, then the suggestion.
        put("Нетерминал ", name(0), " не определен; возможно, имелся в виду ", name(1), ".");
        break;
      case FindingCode::StartSymbol:
        put("Нетерминал ", name(0), " не используется в других правилах: возможно, начальный символ — он.");
        break;
      case FindingCode::Verdict: verdict(); break;
    }
    // A plain return would copy a member, so the move is spelled out. It leaves `out_` spent:
    // write() is for one call.
    return std::move(out_);
  }

 private:
  template <class... Pieces>
  void put(const Pieces&... pieces) {
    (out_.append(pieces), ...);
  }

  // std::string's append takes no integers, so put() needs numbers as text.
  static std::string number(std::size_t n) {
    std::string out;
    appendDecimal(n, out);
    return out;
  }
  static std::string quoted(std::string_view name) { return "«" + std::string(name) + "»"; }
  // Two steps, from the finding's list to a NameId and from there to the text; the finding must
  // hold more than `i` names.
  std::string name(std::size_t i) const { return quoted(result_.tree.names[finding_.names[i]].text); }
  std::string names() const {
    std::string all;
    for (std::size_t i = 0; i < finding_.names.size(); ++i) all += (i == 0 ? "" : ", ") + name(i);
    return all;
  }
  // at() throws std::out_of_range when a finding lacks the place its text speaks of.
  Position related(std::size_t i) const { return finding_.related.at(i); }
  std::string_view brackets() const {
    // `node` must be a real index here, not None; whatever is not a Repetition is shown as an
    // option.
    return result_.tree.nodes[finding_.node].kind == NodeKind::Repetition ? "{ }" : "[ ]";
  }
  std::string tokens() const {
    std::string all;
    for (TokenId t : finding_.tokens) {
      if (!all.empty()) all += ", ";
      all += '"';
      all += result_.tree.tokens[t];
      all += '"';
    }
    // End of input has no entry in the tree's tokens, so it comes from the flag, last and in its
    // own quotes: "a", "b", «конец текста». When it is the only thing shared, no comma precedes
    // it.
    if (finding_.endOfInput) {
      if (!all.empty()) all += ", ";
      all += text::EndOfInput;
    }
    return all;
  }

  // The conditions were checked in the reachable rules only; the verdict
  // ends with its full stop.
  void unreachableRules() {
    if (result_.verdict.unreachableRules > 0) put(text::Unreachable, number(result_.verdict.unreachableRules));
    put(".");
  }

  void verdict() {
    const Verdict& v = result_.verdict;
    switch (v.kind) {
      case Verdict::Kind::NotAnalysed:
        put(text::NotAnalysed, v.faultyLines.size() == 1 ? text::OneLine : text::Lines);
        for (std::size_t i = 0; i < v.faultyLines.size(); ++i) put(i == 0 ? "" : ", ", number(v.faultyLines[i]));
        put(".");
        break;
      case Verdict::Kind::Satisfied:
        put(text::Satisfied);
        unreachableRules();
        break;
      case Verdict::Kind::Conflicts:
        // With 3 conflicts and 2 unreachable rules this ends in "конфликтов: 3; недостижимые
        // правила не проверены: 2."; with no unreachable rules the full stop follows the 3.
        put(text::Conflicts, number(v.conflicts));
        unreachableRules();
        break;
      case Verdict::Kind::NotChecked:
        put(text::NotChecked);
        if (v.undefinedNames) put(text::UndefinedNames);
        // Both reasons can hold at once, and only then is a separator needed: undefined names and
        // 2 errors give "есть неопределенные нетерминалы; найдены ошибки (2)."
        if (v.undefinedNames && v.errors > 0) put("; ");
        if (v.errors > 0) put(text::Errors, number(v.errors), ")");
        put(".");
        break;
    }
  }

  const Finding& finding_;
  const AnalysisResult& result_;
  std::string out_;
};

}  // namespace

std::string findingText(const Finding& finding, const AnalysisResult& result) {
  return Writer(finding, result).write();
}

std::string_view severityWord(Severity severity) noexcept {
  switch (severity) {
    case Severity::Error: return "ошибка";
    case Severity::Warning: return "предупреждение";
    case Severity::Note: return "замечание";
  }
  // Reached only by a value outside the enumeration, which gives an empty view.
  return {};
}

std::string_view severityName(Severity severity) noexcept {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
  }
  return {};
}

}  // namespace gramvik::analysis
