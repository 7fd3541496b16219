// A cell whose value is longer than its text limit: a visit by Tab or by the pointer shows and
// keeps the value whole; what the user types is still bounded.
#include "framework/core/Keyboard.h"
#include "tests/gridcontrol/GridHostFixture.h"

namespace {

const fw::Text kLong(std::string(300, 'w') + "END");

// Column 2 holds edit fields; row 1 has a limit of 5 and a short value, row 2 a long value.
ZuGrid& LimitedColumn(ZuGrid& z, int64_t longLimit) {
    z.SetDefaultColumnType(2, 1);
    z.SetDefaults(1, 1);
    z.SetCellLimitText(2, 1, 5);
    z.SetCellValue(2, 1, "abc");
    z.SetCellLimitText(2, 2, longLimit);
    z.SetCellValue(2, 2, kLong);
    return z;
}

// A point inside the cell, found through the grid's own hit test.
void Click(ZuGrid& z, int64_t column, int64_t row) {
    for (int y = 0; y < 400; y += 5)
        for (int x = 0; x < 600; x += 5) {
            int64_t c = 0, r = 0;
            z.CellAt(x, y, c, r);
            if (c != column || r != row) continue;
            z.Event_MouseDown(x, y);
            z.Event_MouseUp(x, y);
            return;
        }
    FAIL() << "no point of cell " << column << "," << row;
}

} // namespace

TEST_F(GridHostTest, AVisitKeepsAValueLongerThanTheLimitWhole) {
    struct Case {
        const char* how;
        int64_t longLimit; // the long cell's own limit: below its length, or none after a limited cell
        bool byClick;
        std::string value = kLong.ToUTF8();
    } cases[] = {
        {"Tab, limit 5", 5, false},
        {"click, limit 5", 5, true},
        {"Tab, no limit after a limited cell", 0, false},
        {"click, no limit after a limited cell", 0, true},
        {"Tab, a value longer than the toolkit's entry takes under a limit", 5, false,
         std::string(70000, 'v')},
        {"click, six characters of two and three bytes under a limit of 5", 5, true,
         "\u00e9\u00e9\u00e9\u20ac\u20ac\u20ac"},
    };
    for (const Case& k : cases) {
        NewHost();
        ZuGrid& z = LimitedColumn(Control(), k.longLimit);
        const fw::Text value(k.value);
        z.SetCellValue(2, 2, value);
        z.SetSelectionColumnRow(2, 1); // the limited cell's editor opens first
        if (k.byClick)
            Click(z, 2, 2);
        else
            z.KeyDown(fw::Text::Chr(9)); // Tab down column 2
        ASSERT_EQ(z.SelectedRow(), 2) << k.how;
        EXPECT_EQ(host->EditField().GetText(), value) << k.how << ": the editor shows the value whole";
        if (k.byClick)
            Click(z, 1, 4);
        else
            z.KeyDown(fw::Text::Chr(9));
        EXPECT_EQ(z.CellValue(2, 2), value) << k.how;
        EXPECT_EQ(z.CellValue(2, 1), fw::Text("abc")) << k.how;
    }
}

// The limit still bounds typing: a limited cell takes no more than its limit, a long value is
// edited from its whole text and grows no longer than it was.
TEST_F(GridHostTest, TheLimitStillBoundsWhatIsTyped) {
    ZuGrid& z = LimitedColumn(Control(), 5);
    z.SetSelectionColumnRow(2, 1);
    host->EditField().SetText("123456789");
    z.KeyDown(fw::Text::Chr(9));
    EXPECT_EQ(z.CellValue(2, 1), fw::Text("12345"));
    host->EditField().SetText("short");
    z.KeyDown(fw::Text::Chr(fw::Key::Escape));
    EXPECT_EQ(z.CellValue(2, 2), kLong) << "Escape keeps the value whole";
    // An edit starts from the whole value: the user's Backspace at its end drops one character.
    z.SetSelectionColumnRow(2, 1);
    z.SetSelectionColumnRow(2, 2);
    const fw::Text shown = host->EditField().GetText();
    host->EditField().SetText(shown.Left(shown.Length() - 1));
    z.SetSelectionColumnRow(1, 1);
    EXPECT_EQ(z.CellValue(2, 2), kLong.Left(kLong.Length() - 1));
    z.SetSelectionColumnRow(2, 2);
    host->EditField().SetText(kLong + fw::Text("more"));
    z.SetSelectionColumnRow(1, 1);
    EXPECT_EQ(z.CellValue(2, 2), kLong.Left(kLong.Length() - 1))
        << "a long value is never lengthened past its own length";
}
