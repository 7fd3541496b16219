#include "grid/engine/ExchangeSortOrder.h"
#include "grid/engine/GridStore.h"
#include "grid/engine/MarkCounts.h"
#include "tests/grid/AllocationFailure.h"
#include "tests/grid/GridStoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <numeric>
#include <random>

using grid::GridStore;
using gridtest::SizeNewStore;
using gridtest::StoreImage;

namespace {

// Values of column 1 in rows 1..n; the custom text names each row's origin.
void FillColumn(GridStore& s, const std::vector<std::string>& values) {
    SizeNewStore(s, 2, static_cast<int64_t>(values.size()));
    for (size_t k = 0; k < values.size(); ++k) {
        const int64_t r = static_cast<int64_t>(k) + 1;
        s.fCellValue(1, r) = values[k];
        s.fCellCustom(1, r) = "row " + std::to_string(r);
        s.fCellValue(0, r) = "h" + std::to_string(r);
    }
}

std::vector<std::string> Origins(const GridStore& s) {
    std::vector<std::string> out;
    for (int64_t r = 1; r <= s.fRowCount; ++r)
        out.push_back(s.fCellCustom(1, r).Bytes());
    return out;
}

std::vector<int64_t> OrderByExchanges(const std::vector<std::string_view>& keys) {
    std::vector<int64_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    for (size_t i = 0; i + 1 < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            if (keys[order[i]].compare(keys[order[j]]) > 0) std::swap(order[i], order[j]);
    return order;
}

// A value of any kind: ASCII, valid UTF-8, stray bytes, zero bytes, under the UTF-8 tag, as
// raw or MacRoman bytes, or as UTF-16 code units. The pieces read as a few of the same
// characters under either tag ("\x80" raw is the UTF-8 "\xC3\x84", "\0a" in UTF-16 is "a"), so
// equal sort keys come from different bytes; and ASCII bytes in UTF-16 ("ab") are another
// character altogether. Eight ASCII bytes alone or with more make keys of eight bytes and
// just past them.
fw::Text MixedValue(std::mt19937& random) {
    static const std::string pieces[] = {"a",       "b",        std::string(1, '\0'), "\x80",     "\xA1",
                                         "\xFF",    "\xC2\xA0", "\xC2\xB0",           "\xC3\x84", "\xE2\x82",
                                         "abcdefgh"};
    static const fw::Encoding tags[] = {fw::Encoding::UTF8, fw::Encoding::None, fw::Encoding::MacRoman,
                                        fw::Encoding::UTF16};
    std::string bytes;
    for (int k = random() % 4; k > 0; --k)
        bytes += pieces[random() % std::size(pieces)];
    const fw::Encoding tag = tags[random() % std::size(tags)];
    if (tag == fw::Encoding::UTF16 && bytes.size() % 2 != 0) bytes.insert(bytes.begin(), '\0');
    return fw::Text(bytes, tag);
}

} // namespace

TEST(GridSort, RowsComeOutAscendingWithTheHeaderInPlace) {
    GridStore s;
    FillColumn(s, {"pear", "apple", "fig"});
    s.fCellValue(1, 0) = "zzz";
    s.SortBodyRows(1, nullptr);
    EXPECT_EQ(s.fCellValue(1, 1), fw::Text("apple"));
    EXPECT_EQ(s.fCellValue(1, 2), fw::Text("fig"));
    EXPECT_EQ(s.fCellValue(1, 3), fw::Text("pear"));
    EXPECT_EQ(s.fCellValue(0, 1), fw::Text("h2")) << "the header column moves with its row";
    EXPECT_EQ(s.fCellValue(1, 0), fw::Text("zzz"));
}

TEST(GridSort, EqualValuesEndInTheExchangeSortsOrder) {
    GridStore s;
    FillColumn(s, {"B", "B", "A"});
    s.SortBodyRows(1, nullptr);
    EXPECT_EQ(Origins(s), (std::vector<std::string>{"row 3", "row 2", "row 1"}));
}

TEST(GridSort, HostComparisonSeesEveryPair) {
    GridStore s;
    FillColumn(s, {"c", "b", "a", "d"});
    int calls = 0;
    GridStore::ValueComparison none = [&](const fw::Text&, const fw::Text&) -> int64_t {
        ++calls;
        return 0;
    };
    s.SortBodyRows(1, &none);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(s.fCellValue(1, 1), fw::Text("c")) << "a comparison of 0 moves nothing";
    GridStore::ValueComparison reverse = [](const fw::Text& a, const fw::Text& b) -> int64_t {
        return -GridStore::CompareValues(a, b);
    };
    s.SortBodyRows(1, &reverse);
    EXPECT_EQ(s.fCellValue(1, 1), fw::Text("d"));
}

TEST(GridSort, SortColumnOutsideTheGridFailsBeforeAnyMove) {
    GridStore s;
    FillColumn(s, {"b", "a"});
    EXPECT_THROW(s.SortBodyRows(9, nullptr), grid::OutOfBoundsException);
    EXPECT_EQ(s.fCellValue(1, 1), fw::Text("b"));
    GridStore one;
    FillColumn(one, {"x"});
    EXPECT_NO_THROW(one.SortBodyRows(9, nullptr)) << "one row: no comparison";
}

TEST(GridSort, FastOrderMatchesTheExchangesOnInputsFullOfTies) {
    std::mt19937 random(16);
    for (int round = 0; round < 3000; ++round) {
        const int n = std::uniform_int_distribution<int>(0, 40)(random);
        const int kinds = std::uniform_int_distribution<int>(1, 6)(random);
        std::vector<std::string> text;
        for (int k = 0; k < n; ++k)
            text.push_back(std::string(1, char('a' + random() % kinds)));
        std::vector<std::string_view> keys(text.begin(), text.end());
        ASSERT_EQ(grid::ExchangeSortOrder(keys), OrderByExchanges(keys)) << round;
    }
    // Keys around the eight bytes that the sort compares as one number: shared prefixes,
    // zero bytes, and the same keys with their prefixes given.
    const std::string kinds[] = {"",          std::string("a\0", 2), "a",       "abcdefgh",
                                 "abcdefgh1", "abcdefgh2",           "abcdefg", std::string("abcdefg\0", 8)};
    for (int round = 0; round < 3000; ++round) {
        const int n = std::uniform_int_distribution<int>(0, 40)(random);
        std::vector<std::string_view> keys;
        std::vector<uint64_t> prefixes;
        for (int k = 0; k < n; ++k) {
            keys.push_back(kinds[random() % std::size(kinds)]);
            prefixes.push_back(grid::KeyPrefix(keys.back()));
        }
        const std::vector<int64_t> expected = OrderByExchanges(keys);
        ASSERT_EQ(grid::ExchangeSortOrder(keys), expected) << round;
        ASSERT_EQ(grid::ExchangeSortOrder(keys, prefixes), expected) << round;
    }
}

// Groups of equal keys past 64 members, spread over several blocks of marked positions,
// with the items handed over in a shuffled order (as a rearranged store gives them) and
// one working memory kept from round to round.
TEST(GridSort, FastOrderMatchesTheExchangesOnLargeGroupsInAnyOrder) {
    const unsigned seed = 48;
    std::cout << "seed " << seed << "\n";
    std::mt19937 random(seed);
    grid::SortScratch scratch;
    for (int round = 0; round < 40; ++round) {
        const int n = std::uniform_int_distribution<int>(0, 700)(random);
        const int kinds = std::uniform_int_distribution<int>(1, 4)(random);
        std::vector<std::string> text;
        for (int k = 0; k < n; ++k)
            text.push_back(std::string(1 + random() % 2, char('a' + random() % kinds)));
        const std::vector<std::string_view> keys(text.begin(), text.end());
        scratch.items.clear();
        for (int k = 0; k < n; ++k)
            scratch.items.push_back(grid::SortItem::Of(keys[k], k, grid::KeyPrefix(keys[k])));
        std::shuffle(scratch.items.begin(), scratch.items.end(), random);
        // Every other round counts the positions from 1, as the store does.
        scratch.orderBase = round % 2;
        grid::ExchangeSortOrder(scratch, {});
        std::vector<int64_t> expected = OrderByExchanges(keys), unmoved(expected.size());
        std::iota(unmoved.begin(), unmoved.end(), 0);
        EXPECT_EQ(scratch.moved, expected != unmoved) << "round " << round;
        for (int64_t& index : expected)
            index += scratch.orderBase;
        ASSERT_EQ(scratch.order, expected) << "seed " << seed << ", round " << round;
    }
}

// A group of equal keys of every size around the eight byte slots of a word in a small
// group's queue and around the largest small group, among smaller and larger keys at random
// places: short keys; long keys whose first eight bytes are the same (their runs are put in
// order by comparing the whole texts, and a group's members must still come by index); and
// keys of several lengths sharing one first eight bytes, the group's short keys among long
// ones.
TEST(GridSort, FastOrderMatchesTheExchangesAroundTheSmallGroupSize) {
    struct Keys {
        std::string group;
        std::vector<std::string> others;
    };
    const Keys kinds[] = {
        {"m", {"a", "z"}},
        {"abcdefghm", {"abcdefgha", "abcdefghz"}},
        {"abcdefghm", {"abcdefgh", std::string("abcdefgh\0", 9), "abcdefghmm", std::string("abcdefg\0", 8)}},
        {std::string("abc\0", 4),
         {"abc", std::string("abc\0\0\0\0\0", 8), std::string("abc\0\0\0\0\0x", 9), "a"}},
    };
    std::mt19937 random(64);
    for (const Keys& kind : kinds)
        for (int size : {1, 2, 7, 8, 9, 15, 16, 17, 63, 64, 65, 129}) {
            for (int round = 0; round < 20; ++round) {
                std::vector<std::string> text(static_cast<size_t>(size), kind.group);
                for (int k = std::uniform_int_distribution<int>(0, 3 * size)(random); k > 0; --k)
                    text.push_back(kind.others[random() % kind.others.size()]);
                std::shuffle(text.begin(), text.end(), random);
                const std::vector<std::string_view> keys(text.begin(), text.end());
                ASSERT_EQ(grid::ExchangeSortOrder(keys), OrderByExchanges(keys))
                    << "kind " << &kind - kinds << ", group of " << size << ", round " << round;
            }
        }
}

// Counts of marked positions against a plain count, over sizes that make one to four
// levels of nodes (and one past a word, a node and a level), with the positions marked
// in a random order and asked about at the ends, at word edges and at random.
TEST(GridSort, MarkCountsMatchAPlainCountAtEveryLevel) {
    const unsigned seed = 7;
    std::cout << "seed " << seed << "\n";
    std::mt19937 random(seed);
    for (size_t n : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{1024}, size_t{1025},
                     size_t{16385}, size_t{262145}}) {
        grid::MarkCounts marks(n);
        std::vector<size_t> positions(n);
        std::iota(positions.begin(), positions.end(), size_t{0});
        std::shuffle(positions.begin(), positions.end(), random);
        std::vector<uint8_t> marked(n, 0);
        size_t done = 0;
        for (size_t checkpoint : {n / 7, n / 2, n}) {
            for (; done < checkpoint; ++done) {
                marks.Mark(positions[done]);
                marked[positions[done]] = 1;
            }
            std::vector<int64_t> before(n + 1, 0);
            for (size_t p = 0; p < n; ++p)
                before[p + 1] = before[p] + marked[p];
            std::vector<size_t> asked = {0, n, n / 2};
            for (size_t edge = 63; edge < n; edge += 64 * 97)
                asked.insert(asked.end(), {edge, edge + 1});
            for (int k = 0; k < 500 && n > 0; ++k)
                asked.push_back(random() % (n + 1));
            for (size_t p : asked)
                ASSERT_EQ(marks.Before(p), before[p])
                    << "n " << n << ", marked " << done << ", position " << p;
        }
    }
}

// A key's number is its first eight bytes, big end first, zeros after a shorter key:
// every length around the loads' sizes, with high and zero bytes.
TEST(GridSort, KeyPrefixIsTheFirstEightBytesInOrder) {
    const std::string bytes("\xFF\x01\x80\x00\x7F"
                            "abcdefgh",
                            13);
    for (size_t length = 0; length <= bytes.size(); ++length) {
        uint64_t expected = 0;
        for (size_t i = 0; i < 8; ++i)
            expected = (expected << 8) | (i < length ? static_cast<unsigned char>(bytes[i]) : 0u);
        EXPECT_EQ(grid::KeyPrefix(std::string_view(bytes.data(), length)), expected) << length;
    }
}

// The marks' 32-bit counts take 2^32 - 1 positions; one more is refused at once, before
// half a gigabyte of bits is allocated for it (the one allocation let through is the
// error's own message).
TEST(GridSort, MarkCountsRefusePositionsPastTheirCountsBeforeAllocating) {
    EXPECT_NO_THROW(grid::MarkCounts(0));
    gridtest::FailAllocationAfter(1);
    EXPECT_THROW(grid::MarkCounts(size_t{1} << 32), std::length_error);
    gridtest::FailAllocationAfter(-1);
}

// Whole stores sorted both ways: every property, the header cells and the visible flags.
TEST(GridSort, FastSortLeavesTheSameStoreAsTheExchangeSort) {
    std::mt19937 random(14);
    for (int round = 0; round < 300; ++round) {
        // Now and then a wide store, whose rows are read across their columns with the
        // columns' parts asked for ahead, or one wide enough that its tables keep their rows.
        const int64_t columns = round % 20 == 19   ? 17 + random() % 16
                                : round % 20 == 18 ? 64 + random() % 40
                                                   : 1 + random() % 4,
                      rows = random() % (round % 20 == 18 ? 16 : 30);
        GridStore fast, slow;
        for (GridStore* s : {&fast, &slow})
            SizeNewStore(*s, columns, rows);
        const int kinds = 1 + random() % 4;
        for (int64_t c = 0; c <= columns; ++c)
            for (int64_t r = 0; r <= rows; ++r) {
                const std::string value(1, char('A' + random() % kinds));
                const int64_t type = random() % 10;
                const bool bold = random() % 2;
                for (GridStore* s : {&fast, &slow}) {
                    s->fCellValue(c, r) = value;
                    s->fCellType(c, r) = type;
                    s->fCellTextBold(c, r) = bold;
                    s->fCellCustom(c, r) = std::to_string(c) + "," + std::to_string(r);
                }
            }
        for (int64_t r = 0; r <= rows; ++r) {
            const bool shown = random() % 3 != 0;
            fast.fRowVisible(r) = slow.fRowVisible(r) = shown;
        }
        for (int64_t c = 0; c <= columns; ++c) {
            const bool shown = random() % 3 != 0;
            fast.fColumnVisible(c) = slow.fColumnVisible(c) = shown;
        }
        slow.fExchangeSortOnly = true;
        int64_t key = random() % (columns + 1);
        if (round % 5 == 0 && columns > 1) {
            // A deleted column: still in the arrays, but its cells no longer move with the rows.
            fast.fColumnCount = slow.fColumnCount = columns - 1;
            key = columns;
        }
        // Further sorts of the same stores, rows and columns in turn and now and then after
        // the counts grew or rows were deleted: the fast sort's working memory is kept from
        // one to the next.
        for (int step = 0; step < 4; ++step) {
            if (step > 0) key = random() % (fast.fColumnCount + 1);
            if (step == 1 && round % 3 == 1 && fast.fRowCount > 0) {
                // Deleted last rows: still in the arrays, but no longer sorted.
                const int64_t deleted = 1 + int64_t(random() % fast.fRowCount);
                fast.fRowCount = slow.fRowCount = fast.fRowCount - deleted;
            }
            if (step == 2 && round % 5 != 0 && random() % 2) {
                const int64_t grownRows = fast.fRowCount + 1 + int64_t(random() % 3);
                // As the grid sizes itself: the rows left behind by a deletion take their
                // columns' defaults again (the sorts need not have moved them alike).
                const int64_t keptRows = fast.fRowCount;
                for (GridStore* s : {&fast, &slow}) {
                    s->ResizeStore(s->fColumnCount, grownRows, {});
                    s->ApplyColumnDefaults(s->fColumnCount + 1, keptRows + 1);
                }
            }
            if ((round + step) % 2) {
                fast.SortBodyRows(key, nullptr);
                slow.SortBodyRows(key, nullptr);
            } else {
                const int64_t keyRow = random() % (fast.fRowCount + 1);
                fast.SortBodyColumns(keyRow, nullptr);
                slow.SortBodyColumns(keyRow, nullptr);
            }
            ASSERT_EQ(StoreImage(fast), StoreImage(slow)) << round << ", sort " << step;
        }
    }
}

// Stores holding every kind of text: both sorts leave the same store, in an order that the
// built-in comparison agrees with for every pair.
TEST(GridSort, MixedTextsSortTheSameBothWaysAndInTheComparisonsOrder) {
    std::mt19937 random(37);
    for (int round = 0; round < 1000; ++round) {
        const int64_t lines = random() % 16;
        const bool byRows = round % 2 == 0;
        GridStore fast, slow;
        for (GridStore* s : {&fast, &slow})
            SizeNewStore(*s, byRows ? 2 : lines, byRows ? lines : 2);
        for (int64_t k = 1; k <= lines; ++k) {
            const fw::Text value = MixedValue(random);
            for (GridStore* s : {&fast, &slow}) {
                (byRows ? s->fCellValue(1, k) : s->fCellValue(k, 1)) = value;
                (byRows ? s->fCellCustom(1, k) : s->fCellCustom(k, 1)) = "from " + std::to_string(k);
            }
        }
        slow.fExchangeSortOnly = true;
        for (GridStore* s : {&fast, &slow})
            byRows ? s->SortBodyRows(1, nullptr) : s->SortBodyColumns(1, nullptr);
        ASSERT_EQ(StoreImage(fast), StoreImage(slow)) << round;
        auto valueAt = [&](int64_t k) -> fw::Text {
            return byRows ? fast.fCellValue(1, k) : fast.fCellValue(k, 1);
        };
        for (int64_t i = 1; i <= lines; ++i)
            for (int64_t j = i + 1; j <= lines; ++j)
                ASSERT_LE(GridStore::CompareValues(valueAt(i), valueAt(j)), 0)
                    << round << ": positions " << i << " and " << j;
    }
}

// A sort that runs out of memory part way leaves the store as it was or fully sorted, never
// in between (the rows moved without their visible flags, say): each allocation of the
// sort fails in turn, on a first sort and on one that reuses the kept working memory.
TEST(GridSort, AFailedAllocationLeavesTheStoreAsItWasOrSorted) {
    auto build = [](GridStore& s, bool byRows) {
        const int64_t lines = 90;
        SizeNewStore(s, byRows ? 3 : lines, byRows ? lines : 3);
        std::mt19937 random(7);
        static const std::string kinds[] = {"b", "a", "", "abcdefghij", "abcdefghi", "\xC3\x84", "\x80"};
        for (int64_t k = 0; k <= lines; ++k)
            for (int64_t other = 0; other <= 3; ++other) {
                const int64_t c = byRows ? other : k, r = byRows ? k : other;
                s.fCellValue(c, r) = fw::Text(kinds[random() % std::size(kinds)],
                                              random() % 2 ? fw::Encoding::UTF8 : fw::Encoding::None);
                s.fCellTextBold(c, r) = random() % 2;
                s.fCellCustom(c, r) = std::to_string(c) + "," + std::to_string(r);
            }
        for (int64_t k = 1; k <= lines; k += 3)
            (byRows ? s.fRowVisible(k) : s.fColumnVisible(k)) = false;
    };
    auto sort = [](GridStore& s, bool byRows, int64_t key) {
        byRows ? s.SortBodyRows(key, nullptr) : s.SortBodyColumns(key, nullptr);
    };
    auto shownCountsAgree = [](const GridStore& s) {
        int64_t rows = 0, columns = 0;
        for (int64_t r = 1; r <= s.fRowCount; ++r)
            rows += s.fRowVisible(r) ? 1 : 0;
        for (int64_t c = 1; c <= s.fColumnCount; ++c)
            columns += s.fColumnVisible(c) ? 1 : 0;
        return s.fRowVisible.CountVisible(s.fRowCount) == rows &&
               s.fColumnVisible.CountVisible(s.fColumnCount) == columns;
    };
    for (const bool byRows : {true, false})
        for (const bool again : {false, true}) {
            GridStore reference;
            build(reference, byRows);
            if (again) sort(reference, byRows, 2);
            sort(reference, byRows, 1);
            const std::string sorted = StoreImage(reference);
            for (int64_t k = 0;; ++k) {
                GridStore s;
                build(s, byRows);
                if (again) sort(s, byRows, 2);
                const std::string before = StoreImage(s);
                gridtest::FailAllocationAfter(k);
                try {
                    sort(s, byRows, 1);
                } catch (const std::bad_alloc&) {
                }
                const bool failed = gridtest::AllocationFailed();
                gridtest::FailAllocationAfter(-1);
                const std::string after = StoreImage(s);
                const std::string where = std::string(byRows ? "rows" : "columns") +
                                          (again ? ", second sort" : ", first sort") + ", allocation " +
                                          std::to_string(k);
                ASSERT_TRUE(after == before || after == sorted) << where;
                ASSERT_TRUE(shownCountsAgree(s)) << where;
                if (!failed) break;
                sort(s, byRows, 1);
                ASSERT_EQ(StoreImage(s), sorted) << where << ": sorted again";
            }
        }
}

// Sorts in turn by two columns of a store many blocks of rows long: from the second sort on,
// the keys are read in the order the first one left the rows stored. Each result is the
// fast order of the rows' keys (checked against the exchanges above) applied to a plain
// list of the rows; rows and columns alike.
TEST(GridSort, LongStoresSortedAgainTakeTheOrderOfTheirKeys) {
    std::mt19937 random(12);
    const int64_t lines = 3 * 4096 + 17;
    for (const bool byRows : {true, false}) {
        GridStore s;
        SizeNewStore(s, byRows ? 3 : lines, byRows ? lines : 3);
        std::vector<std::array<std::string, 3>> model(static_cast<size_t>(lines));
        for (int64_t k = 1; k <= lines; ++k) {
            std::array<std::string, 3>& line = model[static_cast<size_t>(k - 1)];
            line = {"k" + std::to_string(random() % 500), std::to_string(random() % 7),
                    "line " + std::to_string(k)};
            for (int64_t key = 1; key <= 3; ++key)
                (byRows ? s.fCellValue(key, k) : s.fCellValue(k, key)) = line[static_cast<size_t>(key - 1)];
        }
        for (const int64_t key : {1, 2, 1}) {
            std::vector<std::string_view> keys;
            for (const auto& line : model)
                keys.push_back(line[static_cast<size_t>(key - 1)]);
            std::vector<std::array<std::string, 3>> sorted;
            for (const int64_t index : grid::ExchangeSortOrder(keys))
                sorted.push_back(model[static_cast<size_t>(index)]);
            model = std::move(sorted);
            byRows ? s.SortBodyRows(key, nullptr) : s.SortBodyColumns(key, nullptr);
            for (int64_t k = 1; k <= lines; ++k)
                ASSERT_EQ((byRows ? s.fCellValue(3, k) : s.fCellValue(k, 3)).Bytes(),
                          model[static_cast<size_t>(k - 1)][2])
                    << (byRows ? "row " : "column ") << k << " after sorting by " << key;
        }
    }
}
