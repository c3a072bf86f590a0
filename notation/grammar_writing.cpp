// A grammar written in a notation, rule after rule in their order, each
// with the rules made for its groups right after it; and the lines that
// tell on standard error what the writing did.
#include <algorithm>
#include <iterator>
#include <string>

#include "analysis/parallel_for.h"
#include "notation/expression_writer.h"
#include "notation/name_spelling.h"
#include "notation/notation.h"
#include "text/decimal.h"
#include "text/utf8.h"

namespace gramvik::notation {
namespace {

constexpr std::size_t LineWidth = 100;

struct Spelling {
  std::string_view defines, ruleEnd;
};

Spelling spellingOf(Notation notation) {
  switch (notation) {
    case Notation::Iso: return {"=", ";"};
    case Notation::W3c: return {"::=", ""};
    case Notation::Lines:
    case Notation::Wirth: break;
  }
  return {"=", "."};
}

// What the rules of one block write: their text, the rules made for their
// groups and what they cannot hold.
struct BlockOutput {
  std::string text;
  std::vector<WriteNote> made;
  std::vector<Refusal> refused;
};

class RuleWriter {
 public:
  RuleWriter(const analysis::GrammarTree& tree, Notation notation, NameSpelling& names, BlockOutput& out)
      : tree_(tree),
        notation_(notation),
        spelling_(spellingOf(notation)),
        names_(names),
        expressions_(tree, notation, names, out.made, out.refused),
        out_(out) {}

  // The rule, then the rules made while writing it, which may make more,
  // all named after it.
  void write(analysis::RuleId r) {
    made_.clear();
    writeRule(names_[tree_.rules[r].name], tree_.rules[r].expression, r);
    for (std::size_t m = 0; m < made_.size(); ++m) {
      const MadeRule made = made_[m];
      writeRule(made.name, made.expression, r);
    }
  }

 private:
  // "Name = body ." on one line, or broken before each "|" of the body when
  // it is longer than a line may be.
  void writeRule(std::string_view name, analysis::NodeIndex expression, analysis::RuleId rule) {
    body_.clear();
    bars_.clear();
    expressions_.write(expression, rule, body_, bars_, made_);
    std::string& text = out_.text;
    const std::size_t start = text.size();
    text.append(name).append(" ").append(spelling_.defines);
    if (!body_.empty() && body_[0] != ' ') text.append(" ");
    const std::size_t bodyStart = text.size();
    text.append(body_);
    if (!spelling_.ruleEnd.empty()) text.append(" ").append(spelling_.ruleEnd);
    if (notation_ != Notation::Lines && !bars_.empty() &&
        codePointCount(std::string_view(text).substr(start)) > LineWidth)
      breakAtBars(bodyStart, codePointCount(name) + spelling_.defines.size());
    text.push_back('\n');
  }

  // Each " |" becomes a line break and "|" under the defining symbol's
  // last character, so that the alternatives begin in one column.
  void breakAtBars(std::size_t bodyStart, std::size_t indent) {
    std::string& text = out_.text;
    std::string broken(text, bodyStart);
    text.resize(bodyStart);
    std::size_t from = 0;
    for (std::size_t bar : bars_) {
      text.append(broken, from, bar - from);
      text.append("\n").append(indent, ' ').append("|");
      from = bar + 2;
    }
    text.append(broken, from);
  }

  const analysis::GrammarTree& tree_;
  Notation notation_;
  Spelling spelling_;
  NameSpelling& names_;
  ExpressionWriter expressions_;
  BlockOutput& out_;
  std::vector<MadeRule> made_;
  std::string body_;
  std::vector<std::size_t> bars_;
};

// The blocks' texts one after the other, each copied to its place at once.
std::string joinedTexts(const std::vector<BlockOutput>& blocks, ThreadPool& pool) {
  std::vector<std::size_t> starts(blocks.size() + 1, 0);
  for (std::size_t b = 0; b < blocks.size(); ++b) starts[b + 1] = starts[b] + blocks[b].text.size();
  std::string text(starts.back(), '\0');
  analysis::parallelFor(pool, blocks.size(), [&](std::size_t b) {
    std::copy(blocks[b].text.begin(), blocks[b].text.end(), text.begin() + static_cast<std::ptrdiff_t>(starts[b]));
  });
  return text;
}

std::string_view refusedWhat(Refusal::Kind kind) {
  switch (kind) {
    case Refusal::Kind::CharacterClass: return "класс символов";
    case Refusal::Kind::Exception: return "исключение";
    case Refusal::Kind::SpecialSequence: return "специальную последовательность";
    case Refusal::Kind::Constraint: return "ограничение";
    case Refusal::Kind::Terminal: return "терминал";
  }
  return {};
}

std::string number(std::size_t n) {
  std::string out;
  appendDecimal(n, out);
  return out;
}

}  // namespace

WrittenGrammar writeGrammar(const analysis::GrammarTree& tree, Notation notation, ThreadPool& pool) {
  WrittenGrammar written;
  NameSpelling names(tree, notation, pool, written.notes);
  const std::size_t rules = tree.rules.size();
  std::vector<BlockOutput> blocks(std::min<std::size_t>(rules, 4 * std::size_t{pool.size()}));
  analysis::parallelFor(pool, blocks.size(), [&](std::size_t b) {
    RuleWriter writer(tree, notation, names, blocks[b]);
    for (std::size_t r = b * rules / blocks.size(); r < (b + 1) * rules / blocks.size(); ++r)
      writer.write(static_cast<analysis::RuleId>(r));
  });
  for (BlockOutput& block : blocks) {
    std::move(block.made.begin(), block.made.end(), std::back_inserter(written.notes));
    std::move(block.refused.begin(), block.refused.end(), std::back_inserter(written.refused));
  }
  if (written.refused.empty()) {
    written.text = joinedTexts(blocks, pool);
    return written;
  }
  // What is written twice, as the e of "e { e }", is refused once.
  std::vector<Refusal>& refused = written.refused;
  std::stable_sort(refused.begin(), refused.end(),
                   [](const Refusal& a, const Refusal& b) { return a.position < b.position; });
  refused.erase(std::unique(refused.begin(), refused.end()), refused.end());
  return written;
}

std::string noteLine(const WriteNote& note, Notation notation) {
  std::string line;
  if (note.kind == WriteNote::Kind::Renamed) {
    line.append("Нетерминал «").append(note.from).append("» записан как «").append(note.name);
    line.append("»: в нотации ").append(notationName(notation)).append(" так его имя не записать.");
    return line;
  }
  line.append("Скобки в строке ").append(number(note.position.line)).append(", позиции ");
  line.append(number(note.position.column)).append(" вынесены в правило «").append(note.name);
  line.append("», которое записано после правила «").append(note.from).append("».");
  return line;
}

std::string refusalLine(const Refusal& refusal, Notation notation) {
  std::string line;
  line.append("Строка (").append(number(refusal.position.line)).append("), позиция (");
  line.append(number(refusal.position.column)).append("): в нотации ").append(notationName(notation));
  line.append(" не записать ").append(refusedWhat(refusal.kind)).append(" «").append(refusal.text).append("».");
  return line;
}

}  // namespace gramvik::notation
