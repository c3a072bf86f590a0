// The strongly connected components of a graph over the rules, found with
// Tarjan's algorithm on a stack of its own, and sets closed over such a
// graph: each rule's set joined with the sets of every rule it reaches,
// made once for each component, the components it reaches first.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/rule_forest.h"
#include "analysis/token_sets.h"

namespace gramvik::analysis {

struct Components {
  std::vector<std::uint32_t> of;  // the component of each rule
  // The rules of each component in line order. Components come in the
  // order Tarjan's algorithm completes them: after every one they reach.
  RuleLists members;
  std::vector<std::uint8_t> cyclic;  // two rules or more, or one with an edge to itself
};

// `graph[r]` lists the rules that r has an edge to.
Components componentsOf(const RuleLists& graph);

// For each rule, the union of its own set, which addOwn(r, union) adds,
// and the sets of every rule it reaches.
template <class AddOwn>
std::vector<TokenSet> closeOverGraph(const RuleLists& graph, const Components& components, SetPool& pool,
                                     SetUnion& setUnion, AddOwn&& addOwn) {
  std::vector<TokenSet> ofComponent(components.cyclic.size());
  std::vector<TokenSet> ofRule(components.of.size());
  for (std::uint32_t c = 0; c < components.cyclic.size(); ++c) {
    for (std::uint32_t r : components.members[c]) {
      addOwn(r, setUnion);
      for (std::uint32_t next : graph[r])
        if (components.of[next] != c) setUnion.add(pool, ofComponent[components.of[next]]);
    }
    ofComponent[c] = setUnion.take(pool);
    for (std::uint32_t r : components.members[c]) ofRule[r] = ofComponent[c];
  }
  return ofRule;
}

}  // namespace gramvik::analysis
