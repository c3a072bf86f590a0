// Sets made for the nodes of the rules block by block on the threads of a
// pool: each block makes its sets in a pool of its own after the shared
// one, and the blocks' pools then join the shared one in order.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/rule_forest.h"
#include "analysis/token_sets.h"
#include "checker/thread_pool.h"

namespace gramvik::analysis {

// make(first, last, union) fills `made` for the nodes of rules [first, last),
// with sets of `shared` or of the union's pool.
template <class Make>
void makeSetsInBlocks(const RuleForest& forest, ThreadPool& threads, SetPool& shared, std::uint32_t ids,
                      std::vector<TokenSet>& made, Make&& make) {
  const std::vector<RuleId> bounds = ruleBlocks(forest, 4 * static_cast<std::size_t>(threads.size()));
  const std::size_t blocks = bounds.size() - 1;
  std::vector<SetPool> pools;
  pools.reserve(blocks);
  for (std::size_t b = 0; b < blocks; ++b) pools.push_back(SetPool::after(shared));
  threads.forEach(blocks, [&](std::size_t b) {
    SetUnion setUnion(pools[b], ids);
    make(bounds[b], bounds[b + 1], setUnion);
  });
  std::vector<std::size_t> shifts(blocks);
  for (std::size_t b = 0; b < blocks; ++b) shifts[b] = shared.append(pools[b]);
  threads.forEach(blocks, [&](std::size_t b) {
    for (RuleId r = bounds[b]; r < bounds[b + 1]; ++r)
      for (NodeIndex n : forest.nodesOf(r))
        if (pools[b].madeHere(made[n])) made[n].offset += shifts[b];
  });
}

}  // namespace gramvik::analysis
