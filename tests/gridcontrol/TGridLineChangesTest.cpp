// Deletes and changes of size, visibility and order: every property and flag goes with its
// line, and the "takes room" flags stay in step with the sizes.
#include "framework/core/Keyboard.h"
#include "tests/gridcontrol/GridHostFixture.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The rotating delete (no external data) and the exchange delete (an external-data cell)
// leave every cell property and visible flag of the kept rows (columns) where the rows
// (columns) moved, and lines grown back afterwards are new.
TEST_F(GridHostTest, DeletesMoveEveryPropertyWithItsLine) {
    // Each case deletes count lines from first, along the rows or the columns, and may mark cell
    // (1, 1) as external data first.
    struct Case {
        int64_t first, count;
        bool rows, external;
    };
    // On a 9 by 9 grid, the cases delete the first line, a middle pair, the last line, all lines
    // and all but the first. They also make two empty deletes: one past the end (n + 1, 0) and one
    // inside (4, 0).
    const int64_t n = 9;
    std::vector<Case> cases;
    for (const bool rows : {true, false})
        for (const bool external : {false, true})
            for (auto [first, count] :
                 {std::pair<int64_t, int64_t>{1, 1}, {3, 2}, {n, 1}, {1, n}, {2, n - 1}, {n + 1, 0}, {4, 0}})
                cases.push_back({first, count, rows, external});
    for (const Case& k : cases) {
        NewHost();
        ZuGrid& z = Control();
        z.SetSize(n, n);
        TGrid& g = Grid();
        // Cell (c, r) of line L along the deleted axis gets properties from L.
        for (int64_t c = 0; c <= n; ++c)
            for (int64_t r = 0; r <= n; ++r) {
                const int64_t L = k.rows ? r : c;
                if ((k.rows ? r : c) == 0) continue;
                g.fCellValue(c, r) = fw::Text("v" + std::to_string(c) + "," + std::to_string(r));
                // Each property is a different function of L, so a line moved to the wrong place
                // shows up. For example, L = 6 gives not bold, italic, size 16, justify -1 (6 % 3
                // - 1), limit 106 and not enabled.
                g.fCellTextBold(c, r) = L % 2 == 1;
                g.fCellTextItalic(c, r) = L % 3 == 0;
                g.fCellTextUnderline(c, r) = L % 4 == 0;
                g.fCellTextMultiLine(c, r) = L % 5 == 0;
                g.fCellTextSize(c, r) = 10 + L;
                g.fCellTextJustify(c, r) = L % 3 - 1;
                g.fCellLimitText(c, r) = 100 + L;
                g.fCellEnabled(c, r) = L % 2 == 0;
                g.fCellCustom(c, r) = fw::Text("k" + std::to_string(L));
                g.fCellChoices(c, r) = fw::Text("a\rb" + std::to_string(L));
            }
        for (int64_t L = 1; L <= n; ++L)
            (k.rows ? g.fRowVisible : g.fColumnVisible)(L) = L % 3 != 2;
        if (k.external) g.fCellExternalData(1, 1) = true;
        const std::vector<bool> external = [&] {
            std::vector<bool> e;
            for (int64_t L = 0; L <= n; ++L)
                e.push_back(g.fCellExternalData(k.rows ? 1 : L, k.rows ? L : 1));
            return e;
        }();
        // A selection is set before the delete; afterwards it must be cleared to 0, 0, even by a
        // delete of no lines.
        z.SetSelectionColumnRow(2, 2);
        k.rows ? g.RowDeleteRange(k.first, k.count) : g.ColumnDeleteRange(k.first, k.count);
        const std::string at = (k.rows ? "rows " : "columns ") + std::to_string(k.first) + "+" +
                               std::to_string(k.count) + (k.external ? " external" : "");
        // An assertion, because the loop below walks the new count of lines.
        ASSERT_EQ(k.rows ? g.fRowCount : g.fColumnCount, n - k.count) << at;
        EXPECT_EQ(g.fSelectedRow, 0) << at;
        EXPECT_EQ(g.fSelectedColumn, 0) << at;
        for (int64_t L = 1; L <= n - k.count; ++L) {
            const int64_t from = L < k.first ? L : L + k.count;
            EXPECT_EQ(bool((k.rows ? g.fRowVisible : g.fColumnVisible)(L)), from % 3 != 2)
                << at << " line " << L;
            for (int64_t o = 0; o <= n; ++o) {
                const int64_t c = k.rows ? o : L, r = k.rows ? L : o;
                const int64_t fc = k.rows ? o : from, fr = k.rows ? from : o;
                const std::string where = at + " cell " + std::to_string(c) + "," + std::to_string(r);
                EXPECT_EQ(bool(g.fCellTextBold(c, r)), from % 2 == 1) << where;
                EXPECT_EQ(bool(g.fCellTextItalic(c, r)), from % 3 == 0) << where;
                EXPECT_EQ(bool(g.fCellTextUnderline(c, r)), from % 4 == 0) << where;
                EXPECT_EQ(bool(g.fCellTextMultiLine(c, r)), from % 5 == 0) << where;
                EXPECT_EQ(int64_t(g.fCellTextSize(c, r)), 10 + from) << where;
                EXPECT_EQ(int64_t(g.fCellTextJustify(c, r)), from % 3 - 1) << where;
                EXPECT_EQ(int64_t(g.fCellLimitText(c, r)), 100 + from) << where;
                EXPECT_EQ(bool(g.fCellEnabled(c, r)), from % 2 == 0) << where;
                EXPECT_EQ(fw::Text(g.fCellCustom(c, r)).Bytes(), "k" + std::to_string(from)) << where;
                EXPECT_EQ(fw::Text(g.fCellChoices(c, r)).Bytes(), "a\rb" + std::to_string(from)) << where;
                // An external cell's value stays in its place; every other value moves.
                const bool stays = k.external && o == 1 && (external[L] || external[from]);
                if (!stays) {
                    EXPECT_EQ(fw::Text(g.fCellValue(c, r)).Bytes(),
                              "v" + std::to_string(fc) + "," + std::to_string(fr))
                        << where;
                }
            }
        }
        // Grown back: the new lines are new.
        z.SetSize(n, n);
        for (int64_t L = n - k.count + 1; L <= n; ++L) {
            EXPECT_TRUE(bool((k.rows ? g.fRowVisible : g.fColumnVisible)(L))) << at << " regrown " << L;
            const int64_t c = k.rows ? 2 : L, r = k.rows ? L : 2;
            EXPECT_EQ(fw::Text(g.fCellValue(c, r)).Bytes(), "") << at << " regrown " << L;
            EXPECT_FALSE(bool(g.fCellTextBold(c, r))) << at << " regrown " << L;
            EXPECT_EQ(fw::Text(g.fCellCustom(c, r)).Bytes(), "") << at << " regrown " << L;
        }
    }
}

// Random size, visibility, delete, sort and resize sequences: every line's "takes room"
// flag agrees with its size, and SizedFrom agrees with a scan. A flag out of step makes
// GridAxis::RunFrom step backwards (an endless walk) or skip a line that takes room.
TEST_F(GridHostTest, TheRoomFlagsFollowTheSizesThroughEveryChange) {
    // A fixed seed replays the same 30 sequences each run; the log of each step's operation goes
    // into any failure message.
    std::mt19937 rng(81);
    for (int seq = 0; seq < 30; ++seq) {
        NewHost();
        ZuGrid& z = Control();
        TGrid& g = Grid();
        z.SetSize(4, 12);
        std::string log;
        for (int step = 0; step < 40; ++step) {
            // The row count is read before the step, so each operation picks its rows from the
            // count at the step's start.
            const int64_t rows = g.fRowCount;
            auto any = [&](int64_t lo, int64_t hi) {
                return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
            };
            // Nine operations: 0 and 1 both change a height, so heights change twice as often as
            // anything else; 8 falls to the default case.
            const int op = static_cast<int>(any(0, 8));
            try {
                switch (op) {
                case 0:
                case 1:
                    if (rows > 0) {
                        // The row may be 0, the header row; the height is 0 in two draws of three
                        // (any(0, 2) gives 1 or 2) and 20 otherwise.
                        const int64_t r = any(0, rows);
                        const int64_t h = any(0, 2) ? 0 : 20;
                        z.SetRowHeight(r, h);
                        log += " h" + std::to_string(r) + "=" + std::to_string(h);
                    }
                    break;
                case 2:
                    if (rows > 0) {
                        const int64_t r = any(1, rows);
                        const bool v = any(0, 1);
                        z.SetRowVisible(r, v);
                        log += " vis" + std::to_string(r) + "=" + std::to_string(v);
                    }
                    break;
                case 3: {
                    // The first row may be one past the last and the count never reaches past the
                    // last row. With 12 rows and f = 13 the count is 0, and with no rows f is 1
                    // and the count 0.
                    const int64_t f = any(1, rows + 1), c = any(0, std::max<int64_t>(rows - f + 1, 0));
                    g.RowDeleteRange(f, c);
                    log += " del" + std::to_string(f) + "+" + std::to_string(c);
                    break;
                }
                case 4: {
                    // A new row count from 0 to 20 either shrinks the grid or grows it.
                    const int64_t n = any(0, 20);
                    z.SetSize(4, n);
                    log += " size" + std::to_string(n);
                    break;
                }
                case 5:
                    // Column 1 gets random numbers from 0 to 99 so that the sort moves rows.
                    for (int64_t r = 1; r <= rows; ++r)
                        g.fCellValue(1, r) = fw::Text(std::to_string(any(0, 99)));
                    g.SortRowsByColumn(1);
                    log += " sort";
                    break;
                case 6:
                    if (rows >= 2) {
                        const int64_t a = any(1, rows), b = any(1, rows);
                        g.SwitchRows(a, b, true);
                        log += " sw" + std::to_string(a) + "," + std::to_string(b);
                    }
                    break;
                case 7:
                    if (rows > 0) {
                        g.fCellExternalData(1, any(1, rows)) = true;
                        log += " ext";
                    }
                    break;
                default:
                    if (rows > 0) {
                        z.SetSelectionColumnRow(1, any(1, rows));
                        // Down or PageDown from a row in column 1 walks the rows the way a user's
                        // keys do.
                        z.KeyDown(fw::Text::Chr(any(0, 1) ? fw::Key::Down : fw::Key::PageDown));
                        log += " key";
                    }
                    break;
                }
            } catch (const std::exception& e) {
                // A throw counts as a failure and ends this sequence.
                ADD_FAILURE() << "seq " << seq << " op " << op << " threw " << e.what() << ":" << log;
                break;
            }
            // After every step, scan finds the first row from i on that is visible and has a
            // nonzero height, looking as far as the visible flags' last line.
            for (int64_t i = 1; i <= g.fRowCount; ++i) {
                int64_t scan = 0;
                for (int64_t j = i; j <= g.fRowVisible.Last(); ++j)
                    if (g.fRowVisible(j) && g.fRowHeight(j) != 0) {
                        scan = j;
                        break;
                    }
                const int64_t got = g.fRowVisible.SizedFrom(i);
                // When neither the scan nor SizedFrom finds a row within the row count (0 or past
                // it), they agree; otherwise their rows must match.
                if ((scan == 0 || scan > g.fRowCount) && (got == 0 || got > g.fRowCount)) continue;
                ASSERT_EQ(got, scan) << "seq " << seq << " from " << i << ":" << log;
            }
        }
    }
}
