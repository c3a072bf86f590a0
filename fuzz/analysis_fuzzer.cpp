// Arbitrary bytes, read as a UTF-8 and as a Windows-1251 grammar file,
// checked and, when they pass the gate, analysed from the first rule and
// from a start symbol drawn from the bytes. Aborts when one of the laws of
// the analysis fails to hold:
//  - every rule's FIRST and FOLLOW, its flags and its reachability are what
//    a plain second analysis finds by applying the definitions over and
//    over until nothing changes; FIRST holds only terminals;
//  - a nullable rule has a nullable alternative whose director set holds
//    the rule's FOLLOW;
//  - the unproductive and unreachable findings are those rules, the rules
//    of circular and left-recursive findings lie on cycles of singles and
//    of left corners, and every rule on such a cycle is in one;
//  - when the LL(1) conditions were checked, their findings are exactly
//    those that the plain director sets and local follows give;
//  - every finding and related position lies on a character of the text,
//    findings come in order with the verdict last, and every text renders;
//  - a start symbol names the rule of that name ignoring case, or, when no
//    rule has it, is refused, exactly when no line's left part defines it;
//  - the same bytes analysed again, in chunks of 16 bytes to 4 KiB on 1 to
//    8 threads, give the same result.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/analyse.h"
#include "analysis/finding_text.h"
#include "analysis/start_symbol.h"
#include "reading/line_reader.h"
#include "text/utf8.h"
#include "text/windows1251.h"

namespace {

using namespace gramvik;
using namespace gramvik::analysis;

void require(bool holds, const char* law) {
  if (holds) return;
  std::fprintf(stderr, "law does not hold: %s\n", law);
  std::abort();
}

using Set = std::set<TokenId>;

// The definitions, applied naively: each pass computes every rule's values
// from the previous pass's, until a pass changes nothing.
class PlainAnalysis {
 public:
  explicit PlainAnalysis(const AnalysisResult& result)
      : tree_(result.tree), end_(static_cast<TokenId>(tree_.tokens.size())) {
    const std::size_t rules = tree_.rules.size();
    nullable_.assign(rules, false);
    productive_.assign(rules, false);
    first_.assign(rules, {});
    follow_.assign(rules, {});
    reachable_.assign(rules, false);
    for (bool changed = true; changed;) {
      changed = false;
      for (RuleId r = 0; r < rules; ++r) {
        const NodeIndex e = tree_.rules[r].expression;
        changed = update(nullable_[r], nullable(e)) | changed;
        changed = update(productive_[r], productive(e)) | changed;
        Set f = first(e);
        if (f != first_[r]) first_[r] = std::move(f), changed = true;
      }
    }
    if (result.startRule != None) reach(result.startRule);
    for (bool changed = true; changed;) {
      const std::vector<Set> before = follow_;
      if (result.startRule != None) follow_[result.startRule].insert(end_);
      for (RuleId r = 0; r < rules; ++r)
        if (reachable_[r]) addFollows(tree_.rules[r].expression, Set(follow_[r]));
      changed = before != follow_;
    }
  }

  bool nullableRule(RuleId r) const { return nullable_[r]; }
  bool productiveRule(RuleId r) const { return productive_[r]; }
  bool reachableRule(RuleId r) const { return reachable_[r]; }
  const Set& firstOf(RuleId r) const { return first_[r]; }
  const Set& followOf(RuleId r) const { return follow_[r]; }

  bool nullable(NodeIndex n) const {
    const Node& node = tree_.nodes[n];
    switch (node.kind) {
      case NodeKind::Terminal: return false;
      case NodeKind::Name: return ruleOf(node) != None && nullable_[ruleOf(node)];
      case NodeKind::Alternative:
        return std::all_of(kids(n).begin(), kids(n).end(), [this](NodeIndex c) { return nullable(c); });
      case NodeKind::Expression:
        return std::any_of(kids(n).begin(), kids(n).end(), [this](NodeIndex c) { return nullable(c); });
      default: return true;
    }
  }

  bool productive(NodeIndex n) const {
    const Node& node = tree_.nodes[n];
    switch (node.kind) {
      case NodeKind::Name: return ruleOf(node) == None || productive_[ruleOf(node)];
      case NodeKind::Alternative:
        return std::all_of(kids(n).begin(), kids(n).end(), [this](NodeIndex c) { return productive(c); });
      case NodeKind::Expression:
        return std::any_of(kids(n).begin(), kids(n).end(), [this](NodeIndex c) { return productive(c); });
      default: return true;
    }
  }

  Set first(NodeIndex n) const {
    const Node& node = tree_.nodes[n];
    Set out;
    switch (node.kind) {
      case NodeKind::Terminal: out.insert(node.symbol); break;
      case NodeKind::EmptyTerminal: break;
      case NodeKind::Name:
        if (ruleOf(node) != None) out = first_[ruleOf(node)];
        break;
      case NodeKind::Alternative:
        for (NodeIndex c : kids(n)) {
          const Set f = first(c);
          out.insert(f.begin(), f.end());
          if (!nullable(c)) break;
        }
        break;
      default:
        for (NodeIndex c : kids(n)) {
          const Set f = first(c);
          out.insert(f.begin(), f.end());
        }
    }
    return out;
  }

  // Hands `onNode(node, L(node))` every node below n, whose local follow is L.
  template <class OnNode>
  void forEachLocalFollow(NodeIndex n, const Set& local, OnNode&& onNode) const {
    onNode(n, local);
    const Node& node = tree_.nodes[n];
    switch (node.kind) {
      case NodeKind::Expression:
      case NodeKind::Option:
        for (NodeIndex c : kids(n)) forEachLocalFollow(c, local, onNode);
        break;
      case NodeKind::Repetition: forEachLocalFollow(kids(n)[0], unite(first(kids(n)[0]), local), onNode); break;
      case NodeKind::Alternative: {
        Set after = local;
        for (std::size_t i = kids(n).size(); i-- > 0;) {
          forEachLocalFollow(kids(n)[i], after, onNode);
          after = nullable(kids(n)[i]) ? unite(first(kids(n)[i]), after) : first(kids(n)[i]);
        }
        break;
      }
      default: break;
    }
  }

  static Set unite(Set a, const Set& b) {
    a.insert(b.begin(), b.end());
    return a;
  }
  TokenId endOfInput() const { return end_; }
  std::span<const NodeIndex> kids(NodeIndex n) const { return tree_.childrenOf(n); }

 private:
  static bool update(std::vector<bool>::reference flag, bool value) {
    if (flag == value) return false;
    flag = value;
    return true;
  }
  RuleId ruleOf(const Node& node) const { return node.kind == NodeKind::Name ? tree_.names[node.symbol].rule : None; }

  void reach(RuleId r) {
    if (reachable_[r]) return;
    reachable_[r] = true;
    collectNames(tree_.rules[r].expression);
  }
  void collectNames(NodeIndex n) {
    if (const RuleId used = ruleOf(tree_.nodes[n]); used != None) reach(used);
    for (NodeIndex c : kids(n)) collectNames(c);
  }
  // Each name's rule takes in the name's local follow.
  void addFollows(NodeIndex e, const Set& local) {
    forEachLocalFollow(e, local, [this](NodeIndex n, const Set& l) {
      if (const RuleId used = ruleOf(tree_.nodes[n]); used != None) follow_[used].insert(l.begin(), l.end());
    });
  }

  const GrammarTree& tree_;
  TokenId end_;
  std::vector<bool> nullable_, productive_, reachable_;
  std::vector<Set> first_, follow_;
};

Set asSet(std::span<const TokenId> ids, bool end, TokenId endId) {
  Set s(ids.begin(), ids.end());
  require(s.size() == ids.size() && std::is_sorted(ids.begin(), ids.end()), "sets are sorted and hold each id once");
  if (end) s.insert(endId);
  return s;
}

void requireRuleSets(const AnalysisResult& result, const PlainAnalysis& plain) {
  const TokenId end = plain.endOfInput();
  for (RuleId r = 0; r < result.rules.size(); ++r) {
    const RuleAnalysis& rule = result.rules[r];
    require(rule.nullable == plain.nullableRule(r), "nullable as the definitions say");
    require(rule.productive == plain.productiveRule(r), "productive as the definitions say");
    require(rule.reachable == plain.reachableRule(r), "reachable as the definitions say");
    const Set first = asSet(result.tokens(rule.first), false, end);
    require(first == plain.firstOf(r), "FIRST as the definitions say");
    for (TokenId t : first) require(t < end && !result.tree.tokens[t].empty(), "FIRST holds only terminals");
    require(asSet(result.tokens(rule.follow), rule.followEndOfInput, end) == plain.followOf(r),
            "FOLLOW as the definitions say");
    if (!rule.nullable) continue;
    bool held = false;
    for (NodeIndex a : plain.kids(result.tree.rules[r].expression))
      if (plain.nullable(a)) held = true;  // D(a) = F(a) ∪ FOLLOW(rule) for a nullable alternative of the rule
    require(held, "a nullable rule has a nullable alternative, whose director set holds its FOLLOW");
  }
}

using ShownConflict = std::tuple<FindingCode, Position, Set, std::vector<Position>>;

std::multiset<ShownConflict> plainConflicts(const AnalysisResult& result, const PlainAnalysis& plain) {
  const GrammarTree& tree = result.tree;
  std::multiset<ShownConflict> out;
  for (RuleId r = 0; r < tree.rules.size(); ++r) {
    if (!plain.reachableRule(r)) continue;
    plain.forEachLocalFollow(tree.rules[r].expression, plain.followOf(r), [&](NodeIndex n, const Set& local) {
      const Node& node = tree.nodes[n];
      if (node.kind == NodeKind::Option || node.kind == NodeKind::Repetition) {
        const NodeIndex body = plain.kids(n)[0];
        if (plain.nullable(body)) {
          out.insert({FindingCode::EmptyBody, node.position, {}, {}});
          return;
        }
        Set shared;
        for (TokenId t : plain.first(body))
          if (local.contains(t)) shared.insert(t);
        if (!shared.empty())
          out.insert({node.kind == NodeKind::Option ? FindingCode::Ll1Option : FindingCode::Ll1Repetition,
                      node.position,
                      shared,
                      {}});
      } else if (node.kind == NodeKind::Expression) {
        const auto alts = plain.kids(n);
        std::vector<Set> director;
        for (NodeIndex a : alts)
          director.push_back(plain.nullable(a) ? PlainAnalysis::unite(plain.first(a), local) : plain.first(a));
        // One finding for each alternative that shares tokens with those
        // before it, related to the first one it shares a token with.
        for (std::size_t j = 0; j < alts.size(); ++j) {
          Set shared;
          std::optional<std::size_t> first;
          for (std::size_t i = 0; i < j; ++i)
            for (TokenId t : director[i])
              if (director[j].contains(t)) {
                shared.insert(t);
                if (!first) first = i;
              }
          if (first)
            out.insert({FindingCode::Ll1Alternatives,
                        tree.nodes[alts[j]].position,
                        shared,
                        {tree.nodes[alts[*first]].position}});
        }
      }
    });
  }
  return out;
}

// Whether rule r reaches itself in the graph that `edgesOf` gives.
template <class EdgesOf>
bool onCycle(RuleId r, EdgesOf&& edgesOf) {
  std::set<RuleId> seen;
  std::vector<RuleId> work = edgesOf(r);
  while (!work.empty()) {
    const RuleId next = work.back();
    work.pop_back();
    if (next == r) return true;
    if (!seen.insert(next).second) continue;
    for (RuleId further : edgesOf(next)) work.push_back(further);
  }
  return false;
}

void requireRuleFindings(const AnalysisResult& result, const PlainAnalysis& plain) {
  const GrammarTree& tree = result.tree;
  std::set<Position> unproductive, unreachable, expectedUnproductive, expectedUnreachable;
  std::set<RuleId> circular, leftRecursive;
  std::multiset<ShownConflict> conflicts;
  const TokenId end = plain.endOfInput();
  for (const Finding& f : result.findings) {
    if (f.code == FindingCode::Unproductive) unproductive.insert(f.position);
    if (f.code == FindingCode::Unreachable) unreachable.insert(f.position);
    if (f.code == FindingCode::Circular || f.code == FindingCode::LeftRecursion)
      for (NameId name : f.names)
        (f.code == FindingCode::Circular ? circular : leftRecursive).insert(tree.names[name].rule);
    if (f.code == FindingCode::EmptyBody || f.code == FindingCode::Ll1Alternatives ||
        f.code == FindingCode::Ll1Option || f.code == FindingCode::Ll1Repetition)
      conflicts.insert({f.code, f.position, asSet(f.tokens, f.endOfInput, end), f.related});
  }
  // Singles and left corners, the plain way: walk each rule's tree.
  const auto corners = [&](RuleId r, bool singlesOnly) {
    std::vector<RuleId> out;
    std::vector<NodeIndex> work{tree.rules[r].expression};
    while (!work.empty()) {
      const NodeIndex n = work.back();
      work.pop_back();
      const Node& node = tree.nodes[n];
      if (node.kind == NodeKind::Name && tree.names[node.symbol].rule != None)
        out.push_back(tree.names[node.symbol].rule);
      if (node.kind != NodeKind::Alternative) {
        for (NodeIndex c : plain.kids(n)) work.push_back(c);
        continue;
      }
      const auto factors = plain.kids(n);
      for (std::size_t i = 0; i < factors.size(); ++i) {
        bool othersNullable = true;
        for (std::size_t j = 0; j < factors.size(); ++j)
          if (j != i && (singlesOnly || j < i) && !plain.nullable(factors[j])) othersNullable = false;
        if (othersNullable) work.push_back(factors[i]);
      }
    }
    return out;
  };
  for (RuleId r = 0; r < tree.rules.size(); ++r) {
    if (!plain.productiveRule(r)) expectedUnproductive.insert(tree.rules[r].position);
    if (!plain.reachableRule(r)) expectedUnreachable.insert(tree.rules[r].position);
    const bool isCircular = onCycle(r, [&](RuleId x) { return corners(x, true); });
    const bool isLeftRecursive = onCycle(r, [&](RuleId x) { return corners(x, false); });
    require(circular.contains(r) == isCircular, "the circular rules are those on cycles of singles");
    require(isLeftRecursive == (circular.contains(r) || leftRecursive.contains(r)),
            "the rules on cycles of left corners are circular or left-recursive");
  }
  require(unproductive == expectedUnproductive, "the unproductive findings are the unproductive rules");
  require(unreachable == expectedUnreachable, "the unreachable findings are the unreachable rules");
  const Verdict::Kind kind = result.verdict.kind;
  if (kind == Verdict::Kind::Satisfied || kind == Verdict::Kind::Conflicts) {
    require(conflicts == plainConflicts(result, plain), "the LL(1) findings are those of the definitions");
    require(result.verdict.conflicts == conflicts.size(), "the verdict counts the LL(1) findings");
    require(result.verdict.unreachableRules == expectedUnreachable.size(),
            "the verdict counts the unreachable rules, which were not checked");
  } else
    require(conflicts.empty(), "no LL(1) finding when the conditions were not checked");
}

void requireFindingsInForm(const AnalysisResult& result, const std::vector<std::string>& lines) {
  const auto inText = [&lines](Position at) {
    return at.line >= 1 && at.line <= lines.size() && at.column >= 1 && at.column <= codePointCount(lines[at.line - 1]);
  };
  require(!result.findings.empty() && result.findings.back().code == FindingCode::Verdict, "the verdict comes last");
  for (std::size_t i = 0; i < result.findings.size(); ++i) {
    const Finding& f = result.findings[i];
    require(f.code != FindingCode::Verdict || i + 1 == result.findings.size(), "one verdict");
    require(f.code == FindingCode::Verdict || inText(f.position), "a finding lies on a character of the text");
    for (Position at : f.related) require(inText(at), "a related position lies on a character of the text");
    if (i > 0 && f.code != FindingCode::Verdict) {
      const Finding& previous = result.findings[i - 1];
      require(std::tie(previous.position, previous.code) <= std::tie(f.position, f.code), "findings come in order");
    }
    const std::string text = findingText(f, result);
    require(!text.empty() && isWellFormedUtf8(text), "every finding has a text");
  }
}

// A result in a form that compares.
std::string dump(const AnalysisResult& result) {
  std::string out = result.start.value_or("-") + "\n";
  for (RuleId r = 0; r < result.rules.size(); ++r) {
    const RuleAnalysis& rule = result.rules[r];
    out += std::string(result.tree.nameOf(r)) + (rule.nullable ? " n" : " -") + (rule.productive ? "p" : "-") +
           (rule.reachable ? "r" : "-") + (rule.followEndOfInput ? "$" : "-");
    for (TokenId t : result.tokens(rule.first)) out += " " + std::to_string(t);
    out += " /";
    for (TokenId t : result.tokens(rule.follow)) out += " " + std::to_string(t);
    out += "\n";
  }
  for (const Finding& f : result.findings) {
    out += std::to_string(f.position.line) + ":" + std::to_string(f.position.column) + " " +
           std::string(codeName(f.code)) + " " + findingText(f, result);
    for (Position at : f.related) out += " @" + std::to_string(at.line) + ":" + std::to_string(at.column);
    out += "\n";
  }
  return out;
}

std::vector<std::string> utf8Lines(std::string_view bytes, Encoding encoding) {
  std::vector<std::string> lines;
  LineReader reader;
  const auto onLine = [&lines, encoding](std::string_view line) {
    std::string& utf8 = lines.emplace_back();
    if (encoding == Encoding::Windows1251)
      windows1251ToUtf8(line, utf8);
    else if (isWellFormedUtf8(line))
      utf8 = line;
    else
      repairUtf8(line, utf8);
  };
  reader.feed(bytes, onLine);
  reader.finish(onLine);
  return lines;
}

// The start symbol asked for, drawn from the input by `mix`: none, a name of
// the grammar, defined or not, with the case of its Latin letters turned
// or not, or a piece of the input's own bytes.
std::optional<std::string> startFrom(const GrammarTree& tree, std::string_view bytes, Encoding encoding,
                                     std::uint32_t mix) {
  const std::size_t choice = mix % (tree.names.size() + 2);
  if (choice == tree.names.size()) return std::nullopt;
  std::string name;
  if (choice < tree.names.size()) {
    name = tree.names[choice].text;
  } else if (!bytes.empty()) {
    const std::string_view piece = bytes.substr((mix >> 8) % bytes.size(), 1 + (mix >> 20) % 12);
    if (encoding == Encoding::Windows1251)
      windows1251ToUtf8(piece, name);
    else
      repairUtf8(piece, name);
  }
  if (mix & 0x80) {
    for (char& c : name) {
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
      else if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return name;
}

std::size_t readings = 0, analysed = 0;

void reportCounts() { std::fprintf(stderr, "analysis_fuzzer: %zu of %zu readings analysed\n", analysed, readings); }

// Every law of a result analysed from the start symbol it names.
void requireLaws(const AnalysisResult& result, std::string_view bytes, Encoding encoding) {
  require(result.analysed(), "a grammar that passes the gate is analysed");
  const PlainAnalysis plain(result);
  requireRuleSets(result, plain);
  requireRuleFindings(result, plain);
  requireFindingsInForm(result, utf8Lines(bytes, encoding));
}

void fuzz(std::string_view bytes, Encoding encoding, std::uint32_t mix) {
  ++readings;
  ThreadPool one(1);
  const CheckResult check = checkText(bytes, encoding, LineEnds::TextFile, one);
  const AnalysisResult result = analyseText(bytes, encoding, LineEnds::TextFile, check, one);
  if (!check.gatePassed()) {
    require(!result.analysed() && result.findings.size() == 1, "a grammar that fails the gate has only its verdict");
    return;
  }
  ++analysed;
  requireLaws(result, bytes, encoding);

  const std::optional<std::string> start = startFrom(result.tree, bytes, encoding, mix >> 4);
  const AnalysisResult chosen = analyseText(bytes, encoding, LineEnds::TextFile, check, one, start);
  if (start) {
    const RuleId rule = result.tree.findRule(*start);
    require(someLineDefines(bytes, encoding, LineEnds::TextFile, *start, one) == (rule != None),
            "a line defines the start symbol exactly when a rule of the tree is its");
    if (rule == None) {
      require(chosen.status == AnalysisStatus::UnknownStart && chosen.start == start && chosen.findings.empty(),
              "a start symbol that no rule defines is not analysed");
      return;
    }
    require(chosen.startRule == rule && chosen.start == std::string(result.tree.nameOf(rule)),
            "the start symbol is the rule of its name, ignoring case, spelled as first defined");
    requireLaws(chosen, bytes, encoding);
  }

  // The threads and the chunks, from 1 to 8 and from 16 bytes to 4 KiB,
  // chosen by the bytes themselves.
  ThreadPool pool(1 + mix % 8);
  const std::size_t chunkBytes = std::size_t{16} << ((mix >> 3) % 9);
  require(dump(analyseText(bytes, encoding, LineEnds::TextFile, check, pool, start, chunkBytes)) == dump(chosen),
          "the same result when analysed again, in chunks on several threads");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(reportCounts);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::uint32_t mix = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) mix = (mix ^ data[i]) * 16777619u;
  // The window's encoding, and the command line's default.
  fuzz(bytes, Encoding::Utf8, mix);
  fuzz(bytes, Encoding::Windows1251, mix);
  return 0;
}
