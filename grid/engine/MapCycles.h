#pragma once
// Rearranging a line's items in place by a map (item i takes what item map[i] held): the
// map's cycles are laid out once as one walk, and then each array the map applies to is
// rearranged along it with moves alone, so that rearranging many arrays by one map allocates
// nothing after the walk is built. The walk is read in order, so the items a few steps
// ahead are asked for early, as a gather would.
#include <cstdint>
#include <vector>

namespace grid {

// The cycles of the map that move something (map[i] != i), one after another: each cycle's
// indexes in the order the map leads through them (i, map[i], map[map[i]], ...), closed by -1.
inline std::vector<int64_t> MapCycleWalk(const std::vector<int64_t>& map) {
    std::vector<int64_t> walk;
    std::vector<bool> seen(map.size());
    for (size_t i = 0; i < map.size(); ++i) {
        if (seen[i] || map[i] == static_cast<int64_t>(i)) continue;
        for (size_t j = i; !seen[j]; j = static_cast<size_t>(map[j])) {
            seen[j] = true;
            walk.push_back(static_cast<int64_t>(j));
        }
        walk.push_back(-1);
    }
    return walk;
}

// Item i takes what item map[i] held, along the walk of the same map (MapCycleWalk).
template <class Items> void PermuteAlongCycles(Items& items, const std::vector<int64_t>& walk) {
    constexpr size_t ahead = 16;
    size_t k = 0;
    while (k < walk.size()) {
        // The first item of a cycle is held aside; each later one moves back one step; the
        // last takes the first's.
        typename Items::value_type held = std::move(items[static_cast<size_t>(walk[k])]);
        for (; walk[k + 1] >= 0; ++k) {
            if constexpr (requires { items.data(); })
                if (k + ahead < walk.size() && walk[k + ahead] >= 0)
                    __builtin_prefetch(items.data() + walk[k + ahead]);
            items[static_cast<size_t>(walk[k])] = std::move(items[static_cast<size_t>(walk[k + 1])]);
        }
        items[static_cast<size_t>(walk[k])] = std::move(held);
        k += 2; // past the cycle's closing -1
    }
}

} // namespace grid
