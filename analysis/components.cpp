/*
 * Walks the graph depth first, one edge at a time, and cuts off a component whenever a rule turns
 * out to reach nothing older that is still open. Open rules wait on one stack and the walk's
 * frames on another, so a long chain of rules uses heap memory, not call depth. For edges 0 to 1,
 * 1 to 0 and 1 to 2, rule 2 completes first as component 0, then rules 0 and 1 together as
 * component 1.
 */
#include "analysis/components.h"

#include <algorithm>

namespace gramvik::analysis {

Components componentsOf(const RuleLists& graph) {
  // begin holds one entry more than there are rules, so it must not be empty even for a graph of
  // none.
  const std::size_t n = graph.begin.size() - 1;
  constexpr std::uint32_t Unvisited = None;
  std::vector<std::uint32_t> index(n, Unvisited), low(n, 0);
  std::vector<std::uint8_t> onStack(n, 0);
  std::vector<std::uint32_t> stack;
  struct Frame {
    std::uint32_t rule;
    std::size_t next;  // the next edge to follow
  };
  std::vector<Frame> calls;
  Components result;
  result.of.assign(n, 0);
  result.members.begin.push_back(0);
  std::uint32_t counter = 0;

  const auto visit = [&](std::uint32_t r) {
    index[r] = low[r] = counter++;
    stack.push_back(r);
    onStack[r] = 1;
    calls.push_back(Frame{r, 0});
  };
  // Called when low[r] equals index[r]: the component is then r and everything above it on the
  // stack.
  const auto complete = [&](std::uint32_t r) {
    const auto component = static_cast<std::uint32_t>(result.cyclic.size());
    const std::size_t first = result.members.items.size();
    bool selfEdge = false;
    std::uint32_t member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack[member] = 0;
      result.of[member] = component;
      result.members.items.push_back(member);
    } while (member != r);
    const auto begin = result.members.items.begin() + static_cast<std::ptrdiff_t>(first);
    // Rules come off the stack in walk order; sorting restores line order.
    std::sort(begin, result.members.items.end());
    if (result.members.items.size() - first == 1) {
      const auto edges = graph[r];
      selfEdge = std::find(edges.begin(), edges.end(), r) != edges.end();
    }
    result.cyclic.push_back(result.members.items.size() - first > 1 || selfEdge ? 1 : 0);
    result.members.begin.push_back(result.members.items.size());
  };

  for (std::uint32_t root = 0; root < n; ++root) {
    if (index[root] != Unvisited) continue;
    visit(root);
    while (!calls.empty()) {
      Frame& frame = calls.back();
      const std::uint32_t r = frame.rule;
      const auto edges = graph[r];
      if (frame.next < edges.size()) {
        // The edge is counted before visit() runs, whose push may move the frames and leave
        // `frame` dangling.
        const std::uint32_t next = edges[frame.next++];
        if (index[next] == Unvisited)
          visit(next);
        else if (onStack[next])
          low[r] = std::min(low[r], index[next]);
        continue;
      }
      calls.pop_back();
      if (low[r] == index[r]) complete(r);
      // If r has just completed, its low is above the caller's index and changes nothing.
      if (!calls.empty()) low[calls.back().rule] = std::min(low[calls.back().rule], low[r]);
    }
  }
  return result;
}

}  // namespace gramvik::analysis
