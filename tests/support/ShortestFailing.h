// The shortest failing sequence a model-based test prints as a ready test case: from a failing
// sequence, cut after its first failing step, runs of steps are dropped while it still fails
// (cut again after the new first failing step each time): halves first, then quarters and so
// on down to single steps, so that a long sequence whose fault lies in a few steps shrinks in a
// few tries; the passes go on until no single step can go, or until the deadline passes: then
// the shortest sequence found so far is given, so that a test that plays slow steps still
// prints a failing case within its time limit.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

// firstFailing(steps) gives the index of the first step after which the system and its model
// differ, or a negative number when they agree throughout.
template <class Step, class FirstFailing>
std::vector<Step> ShortestFailing(
    std::vector<Step> steps, FirstFailing firstFailing,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max()) {
    const auto failed = firstFailing(steps);
    if (failed < 0) return steps;
    steps.resize(static_cast<size_t>(failed) + 1);
    // Drops each run of `length` steps that can go, in one pass over the steps; false when the
    // deadline passed.
    auto pass = [&](size_t length, bool& dropped) {
        for (size_t i = 0; i < steps.size();) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            const size_t end = std::min(steps.size(), i + length);
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i),
                        fewer.begin() + static_cast<std::ptrdiff_t>(end));
            const auto stillFails = fewer.empty() ? -1 : firstFailing(fewer);
            if (stillFails >= 0) {
                fewer.resize(static_cast<size_t>(stillFails) + 1);
                steps = std::move(fewer);
                dropped = true;
            } else {
                i = end;
            }
        }
        return true;
    };
    bool dropped = false;
    for (size_t length = steps.size() / 2; length > 1; length /= 2)
        if (!pass(length, dropped)) return steps;
    // Single steps until none can go: dropping a late step can let an earlier one go.
    for (dropped = true; dropped;) {
        dropped = false;
        if (!pass(1, dropped)) return steps;
    }
    return steps;
}
