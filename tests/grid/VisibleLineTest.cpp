// The visible flags' prefix counts against a plain scan, through random hides, shows,
// exchanges, rearrangements, resizes and sizes of none.
#include "grid/engine/VisibleLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// 3000 random steps from seed 5 change both line and a vector<bool> model, then every query is
// checked against a scan of the model; index 0 is kept but never counted, since shown starts at 1.
TEST(VisibleLine, CountsAndVisibleIndexesMatchAPlainScan) {
    std::mt19937 random(5);
    grid::VisibleLine line;
    std::vector<bool> plain, sized; // sized stays with its index through exchanges
    for (int step = 0; step < 3000; ++step) {
        const int64_t size = static_cast<int64_t>(plain.size());
        // i is 0 on an empty line; every case that uses i checks size first, so it is never used
        // then.
        const int64_t i = size ? int64_t(random() % size) : 0;
        switch (random() % 7) {
        case 0: {
            // last runs from -1 to 68, and the model keeps last + 1 entries, so -1 leaves no
            // entries at all and Last() becomes -1 on the line.
            const int64_t last = int64_t(random() % 70) - 1;
            const bool added = random() % 2;
            line.Resize(last, added);
            plain.resize(static_cast<size_t>(last + 1), added);
            // Entries added by a resize count as sized.
            sized.resize(plain.size(), true);
            break;
        }
        case 1:
            if (size > 1) {
                const int64_t j = int64_t(random() % size);
                line.Swap(i, j);
                const bool a = plain[size_t(i)];
                plain[size_t(i)] = plain[size_t(j)];
                plain[size_t(j)] = a;
            }
            break;
        case 2:
            if (size > 2) {
                // order shuffles the indexes 1 to size - 1, and position k + 1 takes the old entry
                // order[k]; for size 4 and order {3, 1, 2}, entries 1 to 3 become the old 3, 1 and
                // 2, and index 0 stays put.
                std::vector<int64_t> order(static_cast<size_t>(size - 1));
                std::iota(order.begin(), order.end(), 1);
                std::shuffle(order.begin(), order.end(), random);
                line.Permute(order);
                std::vector<bool> moved;
                for (int64_t source : order)
                    moved.push_back(plain[size_t(source)]);
                std::copy(moved.begin(), moved.end(), plain.begin() + 1);
            }
            break;
        case 3:
            if (size) {
                // Two calls in three mark the index as sized.
                const bool room = random() % 3 != 0;
                line.SetSized(i, room);
                sized[size_t(i)] = room;
            }
            break;
        // Cases 4 to 6 land here, so three steps in seven set a flag through the writable
        // reference the call operator returns.
        default:
            if (size) {
                const bool visible = random() % 2;
                line(i) = visible;
                plain[size_t(i)] = visible;
            }
        }
        ASSERT_EQ(line.Last(), size_t(plain.size()) - 1);
        std::vector<int64_t> shown; // the visible indexes from 1
        for (size_t k = 1; k < plain.size(); ++k)
            if (plain[k]) shown.push_back(int64_t(k));
        // CountVisible(count) is the number of visible indexes from 1 to count; the loop also
        // covers -1, 0 and past the end.
        for (int64_t count = -1; count <= int64_t(plain.size()) + 1; ++count) {
            const int64_t expected =
                std::count_if(shown.begin(), shown.end(), [&](int64_t k) { return k <= count; });
            ASSERT_EQ(line.CountVisible(count), expected) << "step " << step << ", count " << count;
        }
        // NthVisible(n) is the n-th visible index from 1, and 0 for n = 0 or past the last.
        for (int64_t n = 0; n <= int64_t(shown.size()) + 1; ++n) {
            const int64_t expected = n >= 1 && n <= int64_t(shown.size()) ? shown[size_t(n - 1)] : 0;
            ASSERT_EQ(line.NthVisible(n), expected) << "step " << step << ", n " << n;
        }
        // NextVisible and PreviousVisible return the nearest visible index strictly after or
        // before i, SizedFrom the first visible sized index at or after i; each returns 0 when
        // there is none.
        for (int64_t i = -1; i <= int64_t(plain.size()) + 1; ++i) {
            const auto after = std::find_if(shown.begin(), shown.end(), [&](int64_t k) { return k > i; });
            ASSERT_EQ(line.NextVisible(i), after == shown.end() ? 0 : *after)
                << "step " << step << ", i " << i;
            const auto before = std::find_if(shown.rbegin(), shown.rend(), [&](int64_t k) { return k < i; });
            ASSERT_EQ(line.PreviousVisible(i), before == shown.rend() ? 0 : *before)
                << "step " << step << ", i " << i;
            const auto roomy = std::find_if(shown.begin(), shown.end(),
                                            [&](int64_t k) { return k >= i && sized[size_t(k)]; });
            ASSERT_EQ(line.SizedFrom(i), roomy == shown.end() ? 0 : *roomy) << "step " << step << ", i " << i;
        }
    }
    // After the steps, writing one past Last() and a const read at -1 must both throw.
    EXPECT_THROW(line(line.Last() + 1) = true, grid::OutOfBoundsException);
    EXPECT_THROW((void)std::as_const(line)(-1), grid::OutOfBoundsException);
}

} // namespace
