/*
 * Checks that ForEachChoice hands the comma-separated items to the visitor in order and stops once
 * it returns false; an empty text gives one empty item, and a trailing comma an empty last item.
 */
#include "grid/engine/ChoiceItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ChoiceItemsTest, ChoicesAreWalkedFromTheFrontUntilTheVisitStops) {
    struct Case {
        std::string choices;
        size_t stopAfter;
        std::vector<std::string> seen;
    } cases[] = {
        {"a,b,c", 9, {"a", "b", "c"}}, {"a,b,c", 2, {"a", "b"}}, {"", 9, {""}}, {"a,", 9, {"a", ""}}};
    for (const Case& k : cases) {
        std::vector<std::string> seen;
        grid::ForEachChoice(fw::Text(k.choices), [&](const fw::Text& item) {
            seen.push_back(item.ToUTF8());
            // Returning false after the stopAfter-th item ends the walk; with 2, it stops after b.
            return seen.size() < k.stopAfter;
        });
        EXPECT_EQ(seen, k.seen) << k.choices;
    }
}
