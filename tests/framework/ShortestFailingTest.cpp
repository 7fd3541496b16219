// The model tests' shrinking: the shortest failing sequence is found, whichever steps the
// fault needs and wherever they stand, and a deadline already past gives the sequence cut
// after its first failure.
#include "tests/support/ShortestFailing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// A fault that shows after the steps `needed` have all been played, in that order: the index
// of the step that completes them, or -1.
auto FailsAfter(const std::vector<int>& needed) {
    return [needed](const std::vector<int>& steps) {
        size_t next = 0;
        for (size_t i = 0; i < steps.size(); ++i)
            if (next < needed.size() && steps[i] == needed[next] && ++next == needed.size())
                return static_cast<int>(i);
        return -1;
    };
}

std::vector<int> Numbers(int count) {
    std::vector<int> steps(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        steps[static_cast<size_t>(i)] = i;
    return steps;
}

TEST(ShortestFailing, KeepsOnlyTheStepsTheFaultNeeds) {
    struct Case {
        int count;
        std::vector<int> needed;
    };
    const Case cases[] = {{1, {0}},       {100, {99}},        {100, {0}}, {100, {37}},
                          {100, {3, 97}}, {64, {10, 20, 30}}, {7, {0, 6}}};
    for (const auto& c : cases) {
        const auto steps = ShortestFailing(Numbers(c.count), FailsAfter(c.needed));
        EXPECT_EQ(steps, c.needed) << c.count << " steps";
    }
}

TEST(ShortestFailing, ASequenceThatDoesNotFailComesBackWhole) {
    EXPECT_EQ(ShortestFailing(Numbers(5), FailsAfter({9})), Numbers(5));
}

TEST(ShortestFailing, ADeadlinePastGivesTheSequenceCutAfterItsFirstFailure) {
    const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    EXPECT_EQ(ShortestFailing(Numbers(50), FailsAfter({5, 20}), past), Numbers(21));
}

} // namespace
