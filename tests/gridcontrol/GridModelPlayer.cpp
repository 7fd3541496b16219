/*
 * Plays generated step sequences on a hidden grid host window and on GridModel side by side, and
 * after each step checks that the two agree. Player builds both from a Setup and, for each step,
 * mostly calls the model first and then the control, because the model's methods commit an open
 * edit in the order the grid is expected to. Check then compares counts, column defaults, line
 * sizes and flags, every cell's properties, the CellChanged events the model's commits call for,
 * both bars, the selection and the open editor, stopping at the first mismatch. PlaySteps,
 * KnownFailures and FirstFailure run whole sequences, and FirstFailure shrinks the first failing
 * random sequence before reporting it.
 */
#include "tests/gridcontrol/GridModelPlayer.h"

#include "framework/core/Keyboard.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Picture.h"
#include "grid/engine/GridErrors.h"
#include "kit/KitGlobals.h"
#include "tests/gridcontrol/GridModel.h"
#include "tests/gridhost/GridHostWindow.h"
#include "tests/support/ShortestFailing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace gridmodel {

namespace {

// Describe indexes this table with static_cast<int>(s.act), so its 31 names must stay in the order
// of the Act values.
const char* const kActNames[] = {
    "Click",         "Type",        "Choose",       "Key",           "Enable",        "ShowRow",
    "ShowColumn",    "RowCount",    "ColumnCount",  "DeleteRow",     "DeleteColumn",  "SortRows",
    "SortColumns",   "SetValue",    "RangePut",     "SelectByHost",  "SwitchRows",    "SelectByPoint",
    "SwitchColumns", "SetType",     "CellProperty", "ColumnDefault", "ApplyDefaults", "DeleteRows",
    "DeleteColumns", "ColumnWidth", "RowHeight",    "ScrollRows",    "ScrollColumns", "TabRight",
    "ScrollBy"};

// Entry 0 is the empty list; SetProperty picks entry d % 4, and the constructor gives list 1 to
// popup columns and list 2 to combo box columns.
const char* const kChoiceLists[] = {"", "red,green,blue", "one,two,three", "A,B,C"};
// SetProperty picks a colour here and a justification and a text limit below by d % 3.
const uint32_t kColors[] = {0x000000, 0xFF0000, 0x0000C8};
const int64_t kJustifies[] = {1, -1, -2};
const int64_t kLimits[] = {0, 5, 255};
// Line sizes a step gives: the usual ones, none, and from the canvas's own size (600 by 300)
// on: exactly it, one more, a row of 400 and a column of 2,000, and far more.
const int64_t kWidths[] = {80, 40, 130, 0, 600, 601, 2000, 9000};
// RowHeight steps index this with the same d % 8 as ColumnWidth steps index kWidths, so the fifth
// entry here is the canvas's height as the fifth there is its width.
const int64_t kHeights[] = {20, 35, 20, 0, 300, 301, 400, 5000};

// Turns the control's colour into the model's 0xRRGGBB form so CellDiffers can compare it: red
// 0x12, green 0x34 and blue 0x56 give 0x123456.
uint32_t Packed(fw::Color k) {
    return static_cast<uint32_t>(k.red) << 16 | static_cast<uint32_t>(k.green) << 8 | k.blue;
}

// The inverse of Packed: each cast to uint8_t keeps only the low byte of its shift, so for
// 0x123456 the green is (0x1234 & 0xFF) = 0x34.
fw::Color Unpacked(uint32_t rgb) {
    return fw::Color::RGB(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                          static_cast<uint8_t>(rgb));
}

// A property given the d-th of its values, in the model's form.
void SetProperty(ModelCell& cell, int64_t property, int64_t d) {
    // Odd values turn a flag on and even ones off: d = 3 sets bold, d = 4 clears it. A property
    // with no case below leaves the cell as it is.
    const bool on = d % 2 != 0;
    switch (property) {
    case kValue:
        // The index wraps over the 12 texts: d = 13 gives index 1, "red".
        cell.value = kTexts[static_cast<size_t>(d) % kTexts.size()];
        break;
    case kType:
        // d % 4 covers types 0 to 3, so a step can make a cell editable (1 to 3) or not (0).
        cell.type = d % 4;
        break;
    case kChoices:
        cell.choices = kChoiceLists[d % 4];
        break;
    case kEnabled:
        cell.enabled = on;
        break;
    case kLimitText:
        cell.limitText = kLimits[d % 3];
        break;
    case kBold:
        cell.bold = on;
        break;
    case kItalic:
        cell.italic = on;
        break;
    case kUnderline:
        cell.underline = on;
        break;
    case kTextColor:
        cell.textColor = kColors[d % 3];
        break;
    case kJustify:
        cell.justify = kJustifies[d % 3];
        break;
    case kCustom:
        // Offset by 3 so the same d gives a custom text other than the value: d = 0 gives "blue"
        // here and "" as the value.
        cell.custom = kTexts[static_cast<size_t>(d + 3) % kTexts.size()];
        break;
    case kPicture:
        cell.picture = on;
        break;
    case kMultiLine:
        cell.multiLine = on;
        break;
    }
}

// One sequence played on a fresh host window and on the model side by side.
class Player {
  public:
    // Both sides get the setup's counts, then each body column c a type of (c - 1) % 4 with
    // matching choices: column 2 an edit field, column 3 a popup over "red,green,blue", column 4 a
    // combo box over "one,two,three", column 5 type 0 again.
    explicit Player(const Setup& setup)
        : model_(GridHostWindow::kGridWidth, GridHostWindow::kGridHeight),
          picture_(fw::Picture::Make(8, 8, 32)) {
        GlobalsZu::ZuAppInit();
        host_ = std::make_shared<GridHostWindow>();
        // The window stays hidden; the tests drive its control and read its editors and bars
        // directly.
        host_->SetVisible(false);
        host_->Build();
        ZuGrid& z = Z();
        z.SetColumnCount(setup.columns);
        model_.SetCount(false, setup.columns);
        z.SetRowCount(setup.rows);
        model_.SetCount(true, setup.rows);
        for (int64_t c = 1; c <= setup.columns; ++c) {
            const int64_t type = (c - 1) % 4;
            const char* choices = type == 2 ? kChoiceLists[1] : type == 3 ? kChoiceLists[2] : "";
            z.SetDefaultColumnType(c, type);
            z.SetDefaultColumnChoices(c, choices);
            model_.columns[c].defaults.type = type;
            model_.columns[c].defaults.choices = choices;
        }
        // Pushes the column defaults just set into every body cell, so the types and choices reach
        // the cells; the model does the same with ApplyDefaults.
        z.SetDefaults(1, 1);
        model_.ApplyDefaults(1, 1);
        // Header cells are given values too. The text index is (c * 7 + r * 3) mod 12: column 2,
        // row 1 gives 17 mod 12 = 5, "two".
        for (int64_t c = 0; c <= setup.columns; ++c)
            for (int64_t r = 0; r <= setup.rows; ++r) {
                ModelCell& cell = model_.At(c, r);
                cell.value = kTexts[static_cast<size_t>(c * 7 + r * 3) % kTexts.size()];
                z.SetCellValue(c, r, fw::Text(cell.value));
            }
    }

    // Plays one step and checks; the failure, or "" when all agrees.
    std::string Play(const Step& s) {
        // Both logs are cleared so Check judges only what this step's commits and events left.
        model_.commits.clear();
        host_->events.clear();
        // An exception from either side, including a mismatch Apply throws itself, becomes this
        // step's failure, so PlaySteps stops here.
        try {
            Apply(s);
        } catch (const std::exception& e) {
            return std::string("unexpected error: ") + e.what();
        }
        return Check();
    }

  private:
    // Z is the control the host window holds; G is its engine, used for what Check and RangePut
    // read or set that the control's calls do not reach.
    ZuGrid& Z() { return host_->Grid(); }
    TGrid& G() { return *host_->Grid().fGrid; }

    // Steps whose arguments fall outside the grid return before either side is touched, so both
    // stay in step; count, delete and ApplyDefaults steps pass their arguments on unchecked to
    // both.
    void Apply(const Step& s) {
        switch (s.act) {
        case Act::Click:
            return Click(s.a, s.b, true);
        case Act::SelectByPoint:
            return Click(s.a, s.b, false);
        case Act::Type:
            return Type(kTexts[static_cast<size_t>(s.a) % kTexts.size()]);
        case Act::Choose:
            return Choose(static_cast<int>(s.a));
        case Act::Key: {
            // The model decides whether the key is handled; the control's KeyDown must answer the
            // same, else Play reports the thrown error.
            const bool expected = model_.Key(s.a);
            if (Z().KeyDown(fw::Text::Chr(static_cast<uint32_t>(s.a))) != expected)
                throw std::runtime_error("the key's result differs from the model's");
            return;
        }
        case Act::Enable:
            return Property(s.a, s.b, kEnabled, s.c);
        case Act::SetType:
            return Property(s.a, s.b, kType, s.c);
        case Act::SetValue:
            return Property(s.a, s.b, kValue, s.c);
        case Act::CellProperty:
            return Property(s.a, s.b, s.c, s.d);
        case Act::ColumnDefault:
            return Default(s.a, s.c, s.d);
        case Act::ShowRow:
        case Act::ShowColumn:
            // s.c nonzero shows the line, zero hides it.
            return Show(s.act == Act::ShowRow, s.a, s.c != 0);
        case Act::RowCount:
            model_.SetCount(true, s.a);
            return Z().SetRowCount(s.a);
        case Act::ColumnCount:
            model_.SetCount(false, s.a);
            return Z().SetColumnCount(s.a);
        case Act::DeleteRow: {
            const int64_t row = FromEnd(true, s.a, s.e);
            model_.DeleteLines(true, row, 1);
            return Z().RowDelete(row);
        }
        case Act::DeleteColumn: {
            const int64_t column = FromEnd(false, s.a, s.e);
            model_.DeleteLines(false, column, 1);
            return Z().ColumnDelete(column);
        }
        case Act::DeleteRows: {
            const int64_t first = FromEnd(true, s.a, s.e);
            model_.DeleteLines(true, first, s.b);
            return Z().RowDeleteRange(first, s.b);
        }
        case Act::DeleteColumns: {
            const int64_t first = FromEnd(false, s.a, s.e);
            model_.DeleteLines(false, first, s.b);
            return Z().ColumnDeleteRange(first, s.b);
        }
        case Act::SortRows:
            // The sort key must be a body column (for SortColumns a body row); a header or missing
            // key skips the step.
            if (s.a < 1 || s.a > model_.Columns()) return;
            model_.SortBy(true, s.a);
            return Z().SortRowsByColumn(s.a);
        case Act::SortColumns:
            if (s.a < 1 || s.a > model_.Rows()) return;
            model_.SortBy(false, s.a);
            return Z().SortColumnsByRow(s.a);
        case Act::RangePut:
            return RangePut(s);
        case Act::SelectByHost: {
            // Bit 0 of s.e counts the column from the end and bit 1 the row: s.e = 3 with a = b =
            // 1 selects the last body column and row.
            const int64_t column = FromEnd(false, s.a, s.e & 1), row = FromEnd(true, s.b, s.e & 2);
            model_.SelectByHost(column, row);
            return Z().SetSelectionColumnRow(column, row);
        }
        case Act::SwitchRows:
            if (!Inside(0, s.a) || !Inside(0, s.b)) return;
            model_.Switch(true, s.a, s.b);
            return Z().SwitchRows(s.a, s.b);
        case Act::SwitchColumns:
            if (!Inside(s.a, 0) || !Inside(s.b, 0)) return;
            model_.Switch(false, s.a, s.b);
            return Z().SwitchColumns(s.a, s.b);
        case Act::ApplyDefaults:
            model_.ApplyDefaults(s.a, s.b);
            return Z().SetDefaults(s.a, s.b);
        case Act::ColumnWidth:
            if (!Inside(s.a, 0)) return;
            // d % 8 chooses the width: d = 12 gives the fifth entry, 600, exactly the canvas's
            // width.
            model_.columns[s.a].width = kWidths[s.d % 8];
            return Z().SetColumnWidth(s.a, kWidths[s.d % 8]);
        case Act::RowHeight:
            if (!Inside(0, s.a)) return;
            model_.rows[s.a].height = kHeights[s.d % 8];
            return Z().SetRowHeight(s.a, kHeights[s.d % 8]);
        case Act::ScrollRows:
            // The model brings the value into the bar's range itself; the host's bar is given the
            // raw value cast to int, and Check then compares both bars.
            model_.MoveBar(true, s.a);
            return host_->RowBar().SetValue(static_cast<int>(s.a));
        case Act::ScrollColumns:
            model_.MoveBar(false, s.a);
            return host_->ColumnBar().SetValue(static_cast<int>(s.a));
        case Act::ScrollBy: {
            fw::ScrollBar& bar = s.a ? host_->RowBar() : host_->ColumnBar();
            // s.a picks the axis and s.b is the change. The model adds it to its own bar value and
            // the host to its bar's current value; these agree because the previous step's Check
            // compared them.
            model_.MoveBar(s.a != 0, (s.a ? model_.rowBar : model_.columnBar).value + s.b);
            return bar.SetValue(bar.Value() + static_cast<int>(s.b));
        }
        case Act::TabRight:
            model_.tabRight = s.c != 0;
            return Z().SetTabRight(s.c != 0);
        }
    }

    // Holds for header indices 0 and for the last line, Columns() or Rows().
    bool Inside(int64_t c, int64_t r) const {
        return c >= 0 && r >= 0 && c <= model_.Columns() && r <= model_.Rows();
    }

    // A line's index as a step gives it: counted back from the last line (1 the last) when
    // fromEnd is set, so that the last line is played whatever the count.
    int64_t FromEnd(bool rows, int64_t index, int64_t fromEnd) const {
        // With 5 rows, index 1 gives row 5 and index 2 row 4; index 0 gives 6, one past the last.
        return fromEnd ? (rows ? model_.Rows() : model_.Columns()) + 1 - index : index;
    }

    // A cell's property through the control's setter; one that decides how the cell is
    // edited stores an edit open on the cell first when it changes.
    void Property(int64_t c, int64_t r, int64_t property, int64_t d) {
        if (!Inside(c, r) || property == kMultiLine) return; // the host sets multi-line by column only
        // The changed copy is compared with the cell as it stands; only a value set, or a real
        // change to a property that decides the editing, commits an edit open on this cell first.
        // Setting a cell's type to the type it already has leaves its editor open.
        ModelCell changed = model_.At(c, r);
        SetProperty(changed, property, d);
        const ModelCell& cell = model_.At(c, r);
        const bool edits =
            property == kType || property == kChoices || property == kEnabled || property == kLimitText;
        if (property == kValue ||
            (edits && (changed.type != cell.type || changed.choices != cell.choices ||
                       changed.enabled != cell.enabled || changed.limitText != cell.limitText)))
            model_.CommitIfOn(c, r);
        // The model's cell takes the new value only after the commit, so a committed text is
        // stored before a new value replaces it.
        SetProperty(model_.At(c, r), property, d);
        ZuGrid& z = Z();
        switch (property) {
        case kValue:
            return z.SetCellValue(c, r, fw::Text(changed.value));
        case kType:
            return z.SetCellType(c, r, changed.type);
        case kChoices:
            return z.SetCellChoices(c, r, fw::Text(changed.choices));
        case kEnabled:
            return z.SetCellEnabled(c, r, changed.enabled);
        case kLimitText:
            return z.SetCellLimitText(c, r, changed.limitText);
        case kBold:
            return z.SetCellTextBold(c, r, changed.bold);
        case kItalic:
            return z.SetCellTextItalic(c, r, changed.italic);
        case kUnderline:
            return z.SetCellTextUnderline(c, r, changed.underline);
        case kTextColor:
            return z.SetCellTextColor(c, r, Unpacked(changed.textColor));
        case kJustify:
            return z.SetCellTextJustify(c, r, changed.justify);
        case kCustom:
            return z.SetCellCustom(c, r, fw::Text(changed.custom));
        case kPicture:
            // Every cell given a picture gets the same one; Check compares only whether a picture
            // is there.
            return z.SetCellPicture(c, r, changed.picture ? picture_ : nullptr);
        }
    }

    // A column's default: stored, nothing else.
    void Default(int64_t c, int64_t property, int64_t d) {
        // Unlike Property, nothing is committed and no cell changes; the default reaches cells
        // only through a later ApplyDefaults step.
        if (!Inside(c, 0)) return;
        ModelCell& k = model_.columns[c].defaults;
        SetProperty(k, property, d);
        ZuGrid& z = Z();
        switch (property) {
        case kValue:
            return z.SetDefaultColumnValue(c, fw::Text(k.value));
        case kType:
            return z.SetDefaultColumnType(c, k.type);
        case kChoices:
            return z.SetDefaultColumnChoices(c, fw::Text(k.choices));
        case kEnabled:
            return z.SetDefaultColumnEnabled(c, k.enabled);
        case kLimitText:
            return z.SetDefaultColumnLimitText(c, k.limitText);
        case kBold:
            return z.SetDefaultColumnTextBold(c, k.bold);
        case kItalic:
            return z.SetDefaultColumnTextItalic(c, k.italic);
        case kUnderline:
            return z.SetDefaultColumnTextUnderline(c, k.underline);
        case kTextColor:
            return z.SetDefaultColumnTextColor(c, Unpacked(k.textColor));
        case kJustify:
            return z.SetDefaultColumnTextJustify(c, k.justify);
        case kCustom:
            return z.SetDefaultColumnCustom(c, fw::Text(k.custom));
        case kPicture:
            return z.SetDefaultColumnPicture(c, k.picture ? picture_ : nullptr);
        case kMultiLine:
            return z.SetDefaultColumnTextMultiLine(c, k.multiLine);
        }
    }

    // A press and release (or the host's selection by a point) in the middle of the part on
    // the canvas of a shown body cell from the first row and column shown, while that point
    // lies on the canvas; for (0, 0) a point near the canvas's far corner, on whatever cell
    // lies there.
    void Click(int64_t column, int64_t row, bool press) {
        // The corner point lies 5 pixels in from the canvas's far edges, on whatever cell or empty
        // space is there.
        int64_t x = GridHostWindow::kGridWidth - 5, y = GridHostWindow::kGridHeight - 5;
        if (column != 0 || row != 0) {
            // Header cells, cells past the grid and hidden cells give no click.
            if (!Inside(column, row) || column == 0 || row == 0) return;
            if (!model_.columns[column].shown || !model_.rows[row].shown) return;
            // A line before the first one shown lies scrolled off, so it has no point on the
            // canvas.
            if (column < model_.FirstShown(false) || row < model_.FirstShown(true)) return;
            int64_t left = 0, right = 0, top = 0, bottom = 0;
            model_.Span(false, column, left, right);
            model_.Span(true, row, top, bottom);
            // The middle of the part on the canvas: a column from 160 to 240 gives 200; one from
            // 520 to 2,520 is cut at 600 and gives (520 + 600) / 2 = 560.
            x = (left + std::min<int64_t>(right, GridHostWindow::kGridWidth)) / 2;
            y = (top + std::min<int64_t>(bottom, GridHostWindow::kGridHeight)) / 2;
            // A cell starting at or past the canvas's edge has no part on it: left 600 gives (600
            // + 600) / 2 = 600, which is skipped.
            if (x >= GridHostWindow::kGridWidth || y >= GridHostWindow::kGridHeight) return;
        }
        // The model hit-tests the point itself rather than taking the cell asked for, so a corner
        // point lands where the grid would put it.
        model_.SelectAt(model_.HitAt(false, x), model_.HitAt(true, y));
        // A selection by point shows no editor in the model; only a press does.
        if (!press) return Z().SetSelectionXY(x, y);
        // The model commits and shows its editor for the new selection before the control gets the
        // press and release.
        model_.Show();
        Z().Event_MouseDown(static_cast<int>(x), static_cast<int>(y));
        Z().Event_MouseUp(static_cast<int>(x), static_cast<int>(y));
    }

    void Type(const std::string& text) {
        // Typing applies only to an open text field or combo box, never to a popup.
        if (!model_.Edit() || model_.Edit()->popup) return;
        ModelEdit& e = model_.OpenEdit();
        // The model keeps only the bound's characters: a bound of 5 turns "purple" into "purpl".
        // The field is given the whole text, so CheckEditor finds out whether it keeps the same.
        e.text = e.bound > 0 && text.size() > e.bound ? text.substr(0, e.bound) : text;
        if (host_->EditField().Visible()) host_->EditField().SetText(fw::Text(text));
        if (host_->Combo().Visible()) host_->Combo().SetText(fw::Text(text));
    }

    void Choose(int index) {
        if (!model_.Edit()) return;
        ModelEdit& e = model_.OpenEdit();
        // The list comes from the model's choices for the editor's own cell, split by
        // SplitChoices.
        const std::vector<std::string> items = SplitChoices(model_.At(e.column, e.row).choices);
        if (e.popup) {
            // A popup ignores a row past its list; a combo box takes the chosen item's text as its
            // text, and an open text field ignores the step.
            if (index >= static_cast<int>(items.size())) return;
            e.index = index;
            host_->Popup().SetListIndex(index);
        } else if (host_->Combo().Visible() && index < static_cast<int>(items.size())) {
            e.text = items[static_cast<size_t>(index)];
            host_->Combo().SetListIndex(index);
        }
    }

    void Show(bool rows, int64_t index, bool shown) {
        if (index < 0 || index > (rows ? model_.Rows() : model_.Columns())) return;
        model_.SetShown(rows, index, shown);
        if (rows)
            Z().SetRowVisible(index, shown);
        else
            Z().SetColumnVisible(index, shown);
    }

    void RangePut(const Step& s) {
        // The engine gets the corners as the step gives them, in either order, while the model
        // orders them: corners 3,1 and 1,2 give columns 1 to 3 and rows 1 to 2.
        const int64_t c1 = std::min(s.a, s.c), c2 = std::max(s.a, s.c);
        const int64_t r1 = std::min(s.b, s.d), r2 = std::max(s.b, s.d);
        // s.e extra values make the count mismatch: a 2 by 3 range takes 6 values, and s.e = 1
        // gives 7, starting from kTexts[1].
        const int64_t cells = (c2 - c1 + 1) * (r2 - r1 + 1);
        std::vector<std::string> values;
        std::string joined;
        for (int64_t k = 0; k < cells + s.e; ++k) {
            values.push_back(kTexts[static_cast<size_t>(k + s.e) % kTexts.size()]);
            joined += (k ? "," : "") + values.back();
        }
        TGrid& g = G();
        g.fMultiCellLeft = s.a;
        g.fMultiCellTop = s.b;
        g.fMultiCellRight = s.c;
        g.fMultiCellBottom = s.d;
        // Collects what the call tells the user, read below to see that a count mismatch was
        // reported.
        fw::RecordingPresenter messages;
        const bool inside = Inside(c1, r1) && Inside(c2, r2);
        // A range inside the grid must not throw and one reaching past it must throw
        // OutOfBoundsException; any other exception goes on to Play.
        try {
            Z().RangePutWithDelimiter(",", fw::Text(joined));
            if (!inside) throw std::runtime_error("a range past the grid was not refused");
        } catch (const grid::OutOfBoundsException&) {
            if (inside) throw;
            return;
        }
        // With a count mismatch the grid must tell the user, and the model expects no commit and
        // no value stored.
        if (s.e != 0) {
            if (messages.messages.empty()) throw std::runtime_error("a count mismatch was not told");
            return;
        }
        // Any edit open inside the range is committed first; then values fill the range row by
        // row, left to right: a 2 by 2 range at 1,1 fills 1,1, then 2,1, then 1,2, then 2,2.
        model_.CommitIfInside(c1, r1, c2, r2);
        size_t k = 0;
        for (int64_t r = r1; r <= r2; ++r)
            for (int64_t c = c1; c <= c2; ++c)
                model_.At(c, r).value = values[k++];
    }

    // What a cell, or a column's defaults, holds: "" when it agrees with the model.
    std::string CellDiffers(const ModelCell& m, const std::string& value, int64_t type,
                            const std::string& choices, bool enabled, int64_t limit, bool bold, bool italic,
                            bool underline, bool multiLine, fw::Color textColor, fw::Color background,
                            const std::string& font, int64_t size, int64_t justify, const std::string& custom,
                            bool picture, bool external) {
        // Each property is paired with whether it agrees, in a fixed order; the first that differs
        // is named, value before type and so on.
        const struct {
            const char* name;
            bool same;
        } properties[] = {{"value", value == m.value},
                          {"type", type == m.type},
                          {"choices", choices == m.choices},
                          {"enabled", enabled == m.enabled},
                          {"text limit", limit == m.limitText},
                          {"bold", bold == m.bold},
                          {"italic", italic == m.italic},
                          {"underline", underline == m.underline},
                          {"multi-line", multiLine == m.multiLine},
                          {"text colour", Packed(textColor) == m.textColor},
                          {"background", Packed(background) == m.backgroundColor},
                          {"font", font == m.font},
                          {"text size", size == m.size},
                          {"justify", justify == m.justify},
                          {"custom", custom == m.custom},
                          {"picture", picture == m.picture},
                          {"external data", external == m.external}};
        for (const auto& p : properties)
            if (!p.same) return p.name;
        return "";
    }

    // The counts are checked first because every later loop indexes both sides by the model's
    // counts. The remaining checks run in a fixed order and the first mismatch is the only one
    // reported.
    std::string Check() {
        std::ostringstream out;
        ZuGrid& z = Z();
        if (z.ColumnCount() != model_.Columns() || z.RowCount() != model_.Rows()) {
            out << "counts " << z.ColumnCount() << "x" << z.RowCount() << ", model " << model_.Columns()
                << "x" << model_.Rows();
            return out.str();
        }
        int64_t shownColumns = 0, shownRows = 0;
        for (int64_t c = 0; c <= model_.Columns(); ++c) {
            const ModelColumn& m = model_.columns[c];
            const std::string differs = CellDiffers(
                m.defaults, z.DefaultColumnValue(c).Bytes(), z.DefaultColumnType(c),
                z.DefaultColumnChoices(c).Bytes(), z.DefaultColumnEnabled(c), z.DefaultColumnLimitText(c),
                z.DefaultColumnTextBold(c), z.DefaultColumnTextItalic(c), z.DefaultColumnTextUnderline(c),
                z.DefaultColumnTextMultiLine(c), z.DefaultColumnTextColor(c),
                z.DefaultColumnBackgroundColor(c), z.DefaultColumnTextFont(c).Bytes(),
                z.DefaultColumnTextSize(c), z.DefaultColumnTextJustify(c), z.DefaultColumnCustom(c).Bytes(),
                z.DefaultColumnPicture(c) != nullptr, z.DefaultColumnExternalData(c));
            if (!differs.empty()) return "column " + std::to_string(c) + "'s default " + differs;
            if (z.ColumnWidth(c) != m.width || z.ColumnWidthSizeable(c) != m.sizeable ||
                z.ColumnGridLine(c) != m.gridLine || z.ColumnShowSelection(c) != m.showSelection)
                return "column " + std::to_string(c) + "'s width or flags";
            if (z.ColumnVisible(c) != m.shown)
                return "column " + std::to_string(c) + (m.shown ? " hidden" : " shown") + ", model not";
            // Header lines are not counted, matching what the visible counts are compared with
            // below.
            shownColumns += c > 0 && m.shown ? 1 : 0;
        }
        for (int64_t r = 0; r <= model_.Rows(); ++r) {
            const ModelRow& m = model_.rows[r];
            if (z.RowHeight(r) != m.height || z.RowHeightSizeable(r) != m.sizeable ||
                z.RowGridLine(r) != m.gridLine)
                return "row " + std::to_string(r) + "'s height or flags";
            if (z.RowVisible(r) != m.shown)
                return "row " + std::to_string(r) + (m.shown ? " hidden" : " shown") + ", model not";
            shownRows += r > 0 && m.shown ? 1 : 0;
        }
        if (z.VisibleColumnCount() != shownColumns || z.VisibleRowCount() != shownRows)
            return "visible counts " + std::to_string(z.VisibleColumnCount()) + "x" +
                   std::to_string(z.VisibleRowCount()) + ", model " + std::to_string(shownColumns) + "x" +
                   std::to_string(shownRows);
        const TGrid& g = G();
        for (int64_t c = 0; c <= model_.Columns(); ++c)
            for (int64_t r = 0; r <= model_.Rows(); ++r) {
                // Multi-line is read from the engine's table; every other property from the
                // control's getters.
                const std::string differs = CellDiffers(
                    model_.At(c, r), z.CellValue(c, r).Bytes(), z.CellType(c, r), z.CellChoices(c, r).Bytes(),
                    z.CellEnabled(c, r), z.CellLimitText(c, r), z.CellTextBold(c, r), z.CellTextItalic(c, r),
                    z.CellTextUnderline(c, r), g.fCellTextMultiLine(c, r), z.CellTextColor(c, r),
                    z.CellBackgroundColor(c, r), z.CellTextFont(c, r).Bytes(), z.CellTextSize(c, r),
                    z.CellTextJustify(c, r), z.CellCustom(c, r).Bytes(), z.CellPicture(c, r) != nullptr,
                    z.CellExternalData(c, r));
                if (!differs.empty()) {
                    out << "cell " << c << "," << r << ": its " << differs;
                    // Only a value mismatch also shows both texts.
                    if (differs == "value")
                        out << " is \"" << z.CellValue(c, r).Bytes() << "\", model \""
                            << model_.At(c, r).value << "\"";
                    return out.str();
                }
            }
        // Each model commit must have its "CellChanged c,r" string among the host's events; events
        // the model did not expect are not checked.
        for (const ModelCommit& k : model_.commits) {
            const std::string event = "CellChanged " + std::to_string(k.column) + "," + std::to_string(k.row);
            if (std::find(host_->events.begin(), host_->events.end(), event) == host_->events.end())
                return "no " + event + " for a changed cell";
        }
        const fw::ScrollBar& rowBar = host_->RowBar();
        const fw::ScrollBar& columnBar = host_->ColumnBar();
        // Both the value and the maximum of each bar must agree.
        if (rowBar.Value() != model_.rowBar.value || rowBar.Maximum() != model_.rowBar.maximum ||
            columnBar.Value() != model_.columnBar.value || columnBar.Maximum() != model_.columnBar.maximum) {
            out << "bars: rows " << rowBar.Value() << " of " << rowBar.Maximum() << ", columns "
                << columnBar.Value() << " of " << columnBar.Maximum() << "; model " << model_.rowBar.value
                << " of " << model_.rowBar.maximum << ", " << model_.columnBar.value << " of "
                << model_.columnBar.maximum;
            return out.str();
        }
        if (z.SelectedColumn() != model_.selectedColumn || z.SelectedRow() != model_.selectedRow) {
            out << "selected " << z.SelectedColumn() << "," << z.SelectedRow() << ", model "
                << model_.selectedColumn << "," << model_.selectedRow;
            return out.str();
        }
        return CheckEditor();
    }

    std::string CheckEditor() {
        fw::RectControl* shown = nullptr;
        int open = 0;
        // Counts the visible editors of the three kinds and remembers the last one found.
        for (fw::RectControl* editor :
             {static_cast<fw::RectControl*>(&host_->EditField()),
              static_cast<fw::RectControl*>(&host_->Popup()), static_cast<fw::RectControl*>(&host_->Combo())})
            if (editor->Visible()) {
                ++open;
                shown = editor;
            }
        const std::optional<ModelEdit>& e = model_.Edit();
        if (open > 1) return "more than one editor shows";
        // At most one editor may show, and it shows exactly when the model has one open.
        if ((open == 1) != e.has_value())
            return open ? "an editor shows where the model has none"
                        : "no editor shows where the model has one";
        if (!e) return "";
        // The text is compared only for the text field; the message gives both lengths, not the
        // texts.
        if (shown == &host_->EditField() && host_->EditField().GetText().Bytes() != e->text)
            return "the text field holds " + std::to_string(host_->EditField().GetText().Bytes().size()) +
                   " bytes, model " + std::to_string(e->text.size());
        const OpenEditor& real = G().Editor();
        // The engine's open editor must belong to the model's cell.
        if (!real.IsOn(e->column, e->row))
            return "the editor belongs to " + std::to_string(real.column) + "," + std::to_string(real.row) +
                   ", model " + std::to_string(e->column) + "," + std::to_string(e->row);
        // It stands over its cell (the part shown of one larger than the canvas), which lies
        // wholly on the canvas; along an axis where that is narrower than the host's edit
        // field is tall (a sliver of a large cell, a cell of no size), its near edge lies
        // within a few pixels of the cell's. Along the rows an editor that would pass the
        // canvas's bottom stands on it instead, reaching up over its cell.
        const int64_t left = shown->Left() - GridHostWindow::kGridLeft,
                      top = shown->Top() - GridHostWindow::kGridTop, bottom = top + shown->Height();
        const int64_t x = left + shown->Width() / 2, y = top + shown->Height() / 2;
        // least is the edit field's height. Along an axis where the cell spans at least that, the
        // editor's middle must lie strictly inside the span; otherwise its near edge must lie 0 to
        // 3 pixels past the cell's: a row of no height at 100 allows a top from 100 to 103.
        auto off = [least = host_->EditField().Height()](int64_t middle, int64_t near, int64_t low,
                                                         int64_t high) {
            return high - low >= least ? middle <= low || middle >= high : near < low || near > low + 3;
        };
        // An editor whose bottom is the canvas's bottom and whose top is at most 3 pixels below
        // its cell's top is excused from the row check.
        const bool onCanvasBottom = bottom == GridHostWindow::kGridHeight && top <= e->top + 3;
        if (off(x, left, e->left, e->right) || (off(y, top, e->top, e->bottom) && !onCanvasBottom))
            return "the editor stands at " + std::to_string(x) + "," + std::to_string(y) + ", off its cell";
        // The model's rectangle for the editor's cell, the part shown of a larger one, must lie on
        // the canvas.
        if (e->left < 0 || e->right > GridHostWindow::kGridWidth || e->top < 0 ||
            e->bottom > GridHostWindow::kGridHeight)
            return "the editor's cell is not wholly on the canvas";
        // Along the rows the editor's own rectangle lies on the canvas, whatever its cell.
        if (top < 0 || bottom > GridHostWindow::kGridHeight)
            return "the editor stands from " + std::to_string(top) + " to " + std::to_string(bottom) +
                   ", off the canvas";
        return "";
    }

    std::shared_ptr<GridHostWindow> host_;
    GridModel model_;
    // The one picture every cell or default given a picture gets.
    fw::PicturePtr picture_;
};

} // namespace

// Twelve texts: the empty one, pairs that differ only in case for the popup's case-blind matching,
// a space, a line break, and 255 characters to meet the 255 text limit.
const std::vector<std::string> kTexts = {
    "", "red", "RED", "blue", "purple", "two", "Two", "x y", "a\nb", std::string(255, 'w'), "zz", "edit"};

// Prints a step as an initializer that can be pasted into a list of cases: {Act::Type, 1, 0, 0, 0,
// 0}.
std::string Describe(const Step& s) {
    std::ostringstream out;
    out << "{Act::" << kActNames[static_cast<int>(s.act)] << ", " << s.a << ", " << s.b << ", " << s.c << ", "
        << s.d << ", " << s.e << "}";
    return out.str();
}

// A fresh Player for each call, so every sequence starts from the same setup. Returns the index of
// the first failing step with its failure, or -1 with failure left "".
int64_t PlaySteps(const Setup& setup, const std::vector<Step>& steps, std::string& failure) {
    Player player(setup);
    for (size_t i = 0; i < steps.size(); ++i) {
        failure = player.Play(steps[i]);
        if (!failure.empty()) return static_cast<int64_t>(i);
    }
    return -1;
}

// One line for each failing case, naming its index, step and failure; "" when every case passes.
std::string KnownFailures(const Setup& setup, const std::vector<std::vector<Step>>& cases) {
    std::string report;
    for (size_t k = 0; k < cases.size(); ++k) {
        std::string failure;
        const int64_t at = PlaySteps(setup, cases[k], failure);
        if (at >= 0)
            report += "case " + std::to_string(k) + ", step " + std::to_string(at) + ": " + failure + "\n";
    }
    return report;
}

namespace {

// An unset or empty variable gives otherwise; strtoull reads base 10, so a text with no leading
// digits gives 0.
uint64_t EnvNumber(const char* name, uint64_t otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : otherwise;
}

} // namespace

std::string FirstFailure(const char* name, const Setup& setup, const Generator& generate,
                         uint64_t sequences) {
    // A fresh seed each run, so that every run plays sequences not played before.
    const uint64_t fresh = static_cast<uint64_t>(std::random_device{}()) << 32 | std::random_device{}();
    const uint64_t seed = EnvNumber("GRID_MODEL_SEED", fresh);
    sequences = EnvNumber("GRID_MODEL_SEQUENCES", sequences);
    // Flushed before any sequence plays, so the seed is on record even when a run then crashes.
    std::printf("%s: seed %llu (GRID_MODEL_SEED=%llu replays it), %llu sequences\n", name,
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(sequences));
    std::fflush(stdout);
    // Every sequence is drawn from this one generator, so a seed replays the same sequences in the
    // same order.
    std::mt19937_64 rng(seed);
    for (uint64_t n = 0; n < sequences; ++n) {
        const std::vector<Step> steps = generate(rng);
        std::string failure;
        if (PlaySteps(setup, steps, failure) < 0) continue;
        // The search is told where each tried sequence fails, -1 when it passes; the shortest
        // sequence is then played once more for its own failure text. Only the first failing
        // sequence is reported, and "" means none failed.
        const std::vector<Step> shortest = ShortestFailing(steps, [&](const std::vector<Step>& tried) {
            std::string ignored;
            return PlaySteps(setup, tried, ignored);
        });
        PlaySteps(setup, shortest, failure);
        std::ostringstream report;
        report << "sequence " << n << " (seed " << seed << "): " << failure
               << "\nshortest failing sequence:\n";
        for (const Step& s : shortest)
            report << "    " << Describe(s) << ",\n";
        return report.str();
    }
    return "";
}

} // namespace gridmodel
