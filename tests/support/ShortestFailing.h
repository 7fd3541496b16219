// The shortest failing sequence a model-based test prints as a ready test case: from a failing
// sequence, cut after its first failing step, steps are dropped one by one while it still fails
// (cut again after the new first failing step each time), until no single step can go, or until
// the deadline passes: then the shortest sequence found so far is given, so that a test that
// plays slow steps still prints a failing case within its time limit.
#pragma once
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
    // Passes over the steps until none can go: dropping a late step can let an earlier one go.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (size_t i = 0; i < steps.size();) {
            if (std::chrono::steady_clock::now() >= deadline) return steps;
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            const auto stillFails = fewer.empty() ? -1 : firstFailing(fewer);
            if (stillFails >= 0) {
                fewer.resize(static_cast<size_t>(stillFails) + 1);
                steps = std::move(fewer);
                dropped = true;
            } else {
                ++i;
            }
        }
    }
    return steps;
}
