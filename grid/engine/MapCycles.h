#pragma once
// Rearranging a line's items in place by a map (item i takes what item map[i] held): the
// map's cycles are found once, and then each array the map applies to is rearranged along
// them with moves alone, so that rearranging many arrays by one map allocates nothing after
// the cycles are found.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace grid {

// One index of each cycle of the map that moves something (map[i] != i).
inline std::vector<int64_t> MapCycleStarts(const std::vector<int64_t>& map) {
    std::vector<int64_t> starts;
    std::vector<bool> seen(map.size());
    for (size_t i = 0; i < map.size(); ++i) {
        if (seen[i] || map[i] == static_cast<int64_t>(i)) continue;
        starts.push_back(static_cast<int64_t>(i));
        for (size_t j = i; !seen[j]; j = static_cast<size_t>(map[j]))
            seen[j] = true;
    }
    return starts;
}

// Item i takes what item map[i] held, for the items of the cycles from cycleStarts
// (MapCycleStarts of the same map).
template <class Items>
void PermuteAlongCycles(Items& items, const std::vector<int64_t>& map, std::span<const int64_t> cycleStarts) {
    for (const int64_t start : cycleStarts) {
        typename Items::value_type held = std::move(items[static_cast<size_t>(start)]);
        size_t j = static_cast<size_t>(start);
        for (size_t next = static_cast<size_t>(map[j]); next != static_cast<size_t>(start);
             j = next, next = static_cast<size_t>(map[j]))
            items[j] = std::move(items[next]);
        items[j] = std::move(held);
    }
}

} // namespace grid
