#include "tests/gridcontrol/EditorModelPlayer.h"

#include "framework/core/Keyboard.h"
#include "framework/core/MessageBox.h"
#include "grid/engine/GridErrors.h"
#include "kit/KitGlobals.h"
#include "tests/gridcontrol/EditorModel.h"
#include "tests/gridhost/GridHostWindow.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace editormodel {

namespace {

const char* const kActNames[] = {"Click",        "Type",       "Choose",        "Key",           "Enable",
                                 "ShowRow",      "ShowColumn", "RowCount",      "ColumnCount",   "DeleteRow",
                                 "DeleteColumn", "SortRows",   "SortColumns",   "SetValue",      "RangePut",
                                 "SelectByHost", "SwitchRows", "SelectByPoint", "SwitchColumns", "SetType"};

constexpr int64_t kCellWidth = 80, kCellHeight = 20;

// One sequence played on a fresh host window and on the model side by side.
class Player {
  public:
    Player() : model_(kColumns, kRows) {
        GlobalsZu::ZuAppInit();
        host_ = std::make_shared<GridHostWindow>();
        host_->SetVisible(false);
        host_->Build();
        ZuGrid& z = host_->Grid();
        z.SetColumnCount(kColumns);
        z.SetRowCount(kRows);
        const char* choices[] = {"", "", "", "red,green,blue", "one,two,three"};
        for (int64_t c = 1; c <= kColumns; ++c) {
            z.SetDefaultColumnType(c, c - 1);
            z.SetDefaultColumnChoices(c, choices[c]);
            model_.defaultType[c] = c - 1;
            model_.defaultChoices[c] = choices[c];
        }
        z.SetDefaults(1, 1);
        for (int64_t c = 0; c <= kColumns; ++c)
            for (int64_t r = 0; r <= kRows; ++r) {
                ModelCell& cell = model_.At(c, r);
                cell.type = c >= 1 ? c - 1 : 0;
                cell.choices = choices[c];
                cell.value = kTexts[static_cast<size_t>(c * 7 + r * 3) % kTexts.size()];
                z.SetCellValue(c, r, fw::Text(cell.value));
            }
    }

    // Plays one step and checks; the failure, or "" when all agrees.
    std::string Play(const Step& s) {
        model_.commits.clear();
        host_->events.clear();
        try {
            Apply(s);
        } catch (const std::exception& e) {
            return std::string("unexpected error: ") + e.what();
        }
        return Check();
    }

  private:
    ZuGrid& Z() { return host_->Grid(); }
    TGrid& G() { return *host_->Grid().fGrid; }

    void Apply(const Step& s) {
        switch (s.act) {
        case Act::Click:
            return Click(s.a, s.b);
        case Act::Type:
            return Type(kTexts[static_cast<size_t>(s.a) % kTexts.size()]);
        case Act::Choose:
            return Choose(static_cast<int>(s.a));
        case Act::Key:
            return Key(s.a);
        case Act::Enable:
            if (!Inside(s.a, s.b)) return;
            if (model_.At(s.a, s.b).enabled != (s.c != 0)) model_.CommitIfOn(s.a, s.b); // a change commits
            model_.At(s.a, s.b).enabled = s.c != 0;
            return Z().SetCellEnabled(s.a, s.b, s.c != 0);
        case Act::ShowRow:
        case Act::ShowColumn:
            return Show(s.act == Act::ShowRow, s.a, s.c != 0);
        case Act::RowCount:
        case Act::ColumnCount:
            return Count(s.act == Act::RowCount, s.a);
        case Act::DeleteRow:
        case Act::DeleteColumn:
            return Delete(s.act == Act::DeleteRow, s.a);
        case Act::SortRows:
            if (s.a < 1 || s.a > model_.Columns()) return;
            model_.Commit();
            model_.SortRowsBy(s.a);
            return Z().SortRowsByColumn(s.a);
        case Act::SortColumns:
            if (s.a < 1 || s.a > model_.Rows()) return;
            model_.Commit();
            model_.SortColumnsBy(s.a);
            return Z().SortColumnsByRow(s.a);
        case Act::SetValue:
            if (!Inside(s.a, s.b)) return;
            model_.CommitIfOn(s.a, s.b);
            model_.At(s.a, s.b).value = kTexts[static_cast<size_t>(s.c) % kTexts.size()];
            return Z().SetCellValue(s.a, s.b, fw::Text(model_.At(s.a, s.b).value));
        case Act::RangePut:
            return RangePut(s);
        case Act::SelectByHost:
            return SelectByHost(s.a, s.b);
        case Act::SwitchRows:
            if (!Inside(0, s.a) || !Inside(0, s.b)) return;
            model_.Commit();
            model_.SwapRows(s.a, s.b);
            return Z().SwitchRows(s.a, s.b);
        case Act::SwitchColumns:
            if (!Inside(s.a, 0) || !Inside(s.b, 0)) return;
            model_.Commit();
            model_.SwapColumns(s.a, s.b);
            return Z().SwitchColumns(s.a, s.b);
        case Act::SetType:
            if (!Inside(s.a, s.b)) return;
            if (model_.At(s.a, s.b).type != s.c) model_.CommitIfOn(s.a, s.b); // a change commits
            model_.At(s.a, s.b).type = s.c;
            return Z().SetCellType(s.a, s.b, s.c);
        case Act::SelectByPoint: {
            int64_t x = 0, y = 0;
            if (!Inside(s.a, s.b) || !PointOf(s.a, s.b, x, y)) return;
            model_.Commit();
            return Z().SetSelectionXY(x, y);
        }
        }
    }

    bool Inside(int64_t c, int64_t r) const {
        return c >= 0 && r >= 0 && c <= model_.Columns() && r <= model_.Rows();
    }

    // The middle of a shown body cell from the first row and column shown, or a point past
    // every cell for (0, 0); false when the cell has no place on the canvas.
    bool PointOf(int64_t column, int64_t row, int64_t& x, int64_t& y) {
        if (column == 0 || row == 0) {
            x = GridHostWindow::kGridWidth - 5;
            y = GridHostWindow::kGridHeight - 5;
            return true;
        }
        if (!model_.columnShown.at(column) || !model_.rowShown.at(row)) return false;
        int64_t firstRow = 0, firstColumn = 0;
        G().TopRowLeftColumn(firstRow, firstColumn);
        if (column < firstColumn || row < firstRow) return false;
        int64_t before = 0;
        for (int64_t c = firstColumn; c < column; ++c)
            before += model_.columnShown.at(c) ? 1 : 0;
        x = before * kCellWidth + kCellWidth / 2;
        before = 0;
        for (int64_t r = firstRow; r < row; ++r)
            before += model_.rowShown.at(r) ? 1 : 0;
        y = before * kCellHeight + kCellHeight / 2;
        return x < GridHostWindow::kGridWidth - 10 && y < GridHostWindow::kGridHeight - 10;
    }

    void Click(int64_t column, int64_t row) {
        if (!Inside(column, row)) return;
        int64_t x = 0, y = 0;
        if (!PointOf(column, row, x, y)) return;
        model_.Commit();
        Z().Event_MouseDown(static_cast<int>(x), static_cast<int>(y));
        Z().Event_MouseUp(static_cast<int>(x), static_cast<int>(y));
        model_.Select(column, row);
    }

    void Type(const std::string& text) {
        if (!model_.Edit() || model_.Edit()->popup) return;
        model_.OpenEdit().text = text;
        if (host_->EditField().Visible()) host_->EditField().SetText(fw::Text(text));
        if (host_->Combo().Visible()) host_->Combo().SetText(fw::Text(text));
    }

    void Choose(int index) {
        if (!model_.Edit()) return;
        ModelEdit& e = model_.OpenEdit();
        const std::vector<std::string> rows = SplitChoices(model_.At(e.column, e.row).choices);
        if (e.popup) {
            if (index >= static_cast<int>(rows.size())) return;
            e.index = index;
            host_->Popup().SetListIndex(index);
        } else if (host_->Combo().Visible() && index < static_cast<int>(rows.size())) {
            e.text = rows[static_cast<size_t>(index)];
            host_->Combo().SetListIndex(index);
        }
    }

    void Key(int64_t code) {
        const bool selected = G().fSelectedColumn != 0 && G().fSelectedRow != 0;
        if (code == fw::Key::Escape) {
            model_.Cancel();
        } else if (code == fw::Key::Return) {
            model_.Commit();
        } else if (selected) {
            model_.Commit();
        }
        Z().KeyDown(fw::Text::Chr(static_cast<uint32_t>(code)));
        if (code != fw::Key::Escape && code != fw::Key::Return && selected)
            model_.Select(G().fSelectedColumn, G().fSelectedRow); // where the search went is its own test
    }

    void Show(bool rows, int64_t index, bool shown) {
        std::vector<bool>& flags = rows ? model_.rowShown : model_.columnShown;
        if (index < 0 || index >= static_cast<int64_t>(flags.size())) return;
        if (flags[static_cast<size_t>(index)] == shown) return;
        model_.Commit();
        flags[static_cast<size_t>(index)] = shown;
        if (rows)
            Z().SetRowVisible(index, shown);
        else
            Z().SetColumnVisible(index, shown);
    }

    void Count(bool rows, int64_t n) {
        if (n == (rows ? model_.Rows() : model_.Columns())) return;
        model_.Commit();
        if (rows) {
            model_.SetRows(n);
            Z().SetRowCount(n);
        } else {
            model_.SetColumns(n);
            Z().SetColumnCount(n);
        }
    }

    void Delete(bool rows, int64_t index) {
        if (index < 1 || index > (rows ? model_.Rows() : model_.Columns())) return;
        model_.Commit();
        if (rows) {
            model_.DeleteRow(index);
            Z().RowDelete(index);
        } else {
            model_.DeleteColumn(index);
            Z().ColumnDelete(index);
        }
    }

    void RangePut(const Step& s) {
        const int64_t c1 = std::min(s.a, s.c), c2 = std::max(s.a, s.c);
        const int64_t r1 = std::min(s.b, s.d), r2 = std::max(s.b, s.d);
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
        fw::RecordingPresenter messages;
        const bool inside = Inside(c1, r1) && Inside(c2, r2);
        try {
            Z().RangePutWithDelimiter(",", fw::Text(joined));
            if (!inside) throw std::runtime_error("a range past the grid was not refused");
        } catch (const grid::OutOfBoundsException&) {
            if (inside) throw;
            return;
        }
        if (s.e != 0) {
            if (messages.messages.empty()) throw std::runtime_error("a count mismatch was not told");
            return;
        }
        model_.CommitIfInside(c1, r1, c2, r2);
        size_t k = 0;
        for (int64_t r = r1; r <= r2; ++r)
            for (int64_t c = c1; c <= c2; ++c)
                model_.At(c, r).value = values[k++];
    }

    void SelectByHost(int64_t column, int64_t row) {
        if (G().fRowCount < 1 || !Inside(column, row)) return;
        if (column == G().fSelectedColumn && row == G().fSelectedRow) return;
        model_.Commit();
        Z().SetSelectionColumnRow(column, row);
        model_.Select(G().fSelectedColumn, G().fSelectedRow);
    }

    std::string Check() {
        std::ostringstream out;
        if (Z().ColumnCount() != model_.Columns() || Z().RowCount() != model_.Rows()) {
            out << "counts " << Z().ColumnCount() << "x" << Z().RowCount() << ", model " << model_.Columns()
                << "x" << model_.Rows();
            return out.str();
        }
        for (int64_t c = 0; c <= model_.Columns(); ++c)
            for (int64_t r = 0; r <= model_.Rows(); ++r)
                if (Z().CellValue(c, r).Bytes() != model_.At(c, r).value) {
                    out << "cell " << c << "," << r << " holds \"" << Z().CellValue(c, r).Bytes()
                        << "\", model \"" << model_.At(c, r).value << "\"";
                    return out.str();
                }
        for (const ModelCommit& k : model_.commits) {
            const std::string event = "CellChanged " + std::to_string(k.column) + "," + std::to_string(k.row);
            if (std::find(host_->events.begin(), host_->events.end(), event) == host_->events.end())
                return "no " + event + " for a changed cell";
        }
        return CheckEditor();
    }

    std::string CheckEditor() {
        int open = 0;
        for (fw::RectControl* editor :
             {static_cast<fw::RectControl*>(&host_->EditField()),
              static_cast<fw::RectControl*>(&host_->Popup()), static_cast<fw::RectControl*>(&host_->Combo())})
            open += editor->Visible() ? 1 : 0;
        const std::optional<ModelEdit>& e = model_.Edit();
        if (open > 1) return "more than one editor shows";
        if ((open == 1) != e.has_value())
            return open ? "an editor shows where the model has none"
                        : "no editor shows where the model has one";
        if (!e) return "";
        const OpenEditor& real = G().Editor();
        if (!real.IsOn(e->column, e->row))
            return "the editor belongs to " + std::to_string(real.column) + "," + std::to_string(real.row) +
                   ", model " + std::to_string(e->column) + "," + std::to_string(e->row);
        const ModelCell& cell = model_.At(e->column, e->row);
        if (!cell.enabled || !model_.columnShown.at(e->column) || !model_.rowShown.at(e->row))
            return "an editor is open over a hidden or disabled cell";
        return "";
    }

    std::shared_ptr<GridHostWindow> host_;
    EditorModel model_;
};

} // namespace

const std::vector<std::string> kTexts = {
    "", "red", "RED", "blue", "purple", "two", "Two", "x y", "a\nb", std::string(255, 'w'), "zz", "edit"};

std::string Describe(const Step& s) {
    std::ostringstream out;
    out << "{Act::" << kActNames[static_cast<int>(s.act)] << ", " << s.a << ", " << s.b << ", " << s.c << ", "
        << s.d << ", " << s.e << "}";
    return out.str();
}

// The index of the failing step and its message, or -1 when the whole sequence agrees.
int64_t PlaySteps(const std::vector<Step>& steps, std::string& failure) {
    Player player;
    for (size_t i = 0; i < steps.size(); ++i) {
        failure = player.Play(steps[i]);
        if (!failure.empty()) return static_cast<int64_t>(i);
    }
    return -1;
}

} // namespace editormodel
