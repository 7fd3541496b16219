// The grid's editor and selection against a plain model (EditorModel): random sequences of
// clicks, typing, popup choices, keys and host calls, with a check after every step that
// every cell equals the model, that each changed cell raised CellChanged, and that no
// editor is open over a hidden or disabled cell. A difference is shrunk to the shortest
// sequence that still fails and printed as a table ready to paste below.
//
// GRID_MODEL_SEED picks the seed (printed on every run); GRID_MODEL_SEQUENCES sets how
// many sequences run (a few seconds' worth by default).
#include "tests/gridcontrol/EditorModel.h"
#include "framework/core/Keyboard.h"
#include "framework/core/MessageBox.h"
#include "grid/engine/GridErrors.h"
#include "tests/gridcontrol/GridHostFixture.h"

#include <cstdlib>
#include <random>
#include <sstream>

namespace {

enum class Act {
    Click,         // a: column, b: row (0: a point on no cell)
    Type,          // a: index into kTexts
    Choose,        // a: the popup's or combo box's row
    Key,           // a: key code
    Enable,        // a, b: cell; c: enabled
    ShowRow,       // a: row; c: shown
    ShowColumn,    // a: column; c: shown
    RowCount,      // a: count
    ColumnCount,   // a: count
    DeleteRow,     // a: row
    DeleteColumn,  // a: column
    SortRows,      // a: column
    SortColumns,   // a: row
    SetValue,      // a, b: cell; c: index into kTexts
    RangePut,      // a, b, c, d: first column, first row, last column, last row; e: values more
    SelectByHost,  // a, b: cell
    SwitchRows,    // a, b: rows
    SelectByPoint, // a, b: cell (the host's selection by a point opens no editor)
};

struct Step {
    Act act;
    int64_t a = 0, b = 0, c = 0, d = 0, e = 0;
};

const char* const kActNames[] = {"Click",        "Type",       "Choose",       "Key",         "Enable",
                                 "ShowRow",      "ShowColumn", "RowCount",     "ColumnCount", "DeleteRow",
                                 "DeleteColumn", "SortRows",   "SortColumns",  "SetValue",    "RangePut",
                                 "SelectByHost", "SwitchRows", "SelectByPoint"};

const std::string kLong(255, 'w');
const std::vector<std::string> kTexts = {"",    "red", "RED",  "blue", "purple", "two",
                                         "Two", "x y", "a\nb", kLong,  "zz",     "edit"};
const int64_t kKeys[] = {fw::Key::Tab, fw::Key::Down, fw::Key::Up, fw::Key::Return, fw::Key::Escape};
constexpr int64_t kColumns = 4, kRows = 6, kCellWidth = 80, kCellHeight = 20;

std::string Describe(const Step& s) {
    std::ostringstream out;
    out << "{Act::" << kActNames[static_cast<int>(s.act)] << ", " << s.a << ", " << s.b << ", " << s.c << ", "
        << s.d << ", " << s.e << "}";
    return out.str();
}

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
            model_.CommitIfOn(s.a, s.b);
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

// The index of the failing step and its message, or -1 when the whole sequence agrees.
int64_t Play(const std::vector<Step>& steps, std::string& failure) {
    Player player;
    for (size_t i = 0; i < steps.size(); ++i) {
        failure = player.Play(steps[i]);
        if (!failure.empty()) return static_cast<int64_t>(i);
    }
    return -1;
}

// Steps drawn from everything a user and a host do, edge values weighted up: the first
// and last row and column, one past them, 0, and the same step twice.
std::vector<Step> Generate(std::mt19937_64& rng, size_t length) {
    auto pick = [&](int64_t n) { return static_cast<int64_t>(rng() % static_cast<uint64_t>(n)); };
    auto edge = [&](int64_t last) {
        const int64_t choices[] = {0, 1, last, last + 1, 1 + pick(last)};
        return choices[pick(5)];
    };
    std::vector<Step> steps;
    while (steps.size() < length) {
        if (!steps.empty() && pick(12) == 0) {
            steps.push_back(steps.back());
            continue;
        }
        const int64_t kind = pick(100);
        Step s{Act::Click};
        if (kind < 22)
            s = {Act::Click, 1 + pick(kColumns), pick(8) == 0 ? 0 : 1 + pick(kRows)};
        else if (kind < 36)
            s = {Act::Type, pick(static_cast<int64_t>(kTexts.size()))};
        else if (kind < 44)
            s = {Act::Choose, pick(3)};
        else if (kind < 60)
            s = {Act::Key, kKeys[pick(5)]};
        else if (kind < 65)
            s = {Act::Enable, 1 + pick(kColumns), 1 + pick(kRows), pick(2)};
        else if (kind < 69)
            s = {Act::ShowRow, edge(kRows), 0, pick(3) != 0};
        else if (kind < 72)
            s = {Act::ShowColumn, edge(kColumns), 0, pick(3) != 0};
        else if (kind < 75)
            s = {Act::RowCount, pick(kRows + 2)};
        else if (kind < 77)
            s = {Act::ColumnCount, 1 + pick(kColumns)};
        else if (kind < 80)
            s = {Act::DeleteRow, edge(kRows)};
        else if (kind < 81)
            s = {Act::DeleteColumn, edge(kColumns)};
        else if (kind < 84)
            s = {Act::SortRows, 1 + pick(kColumns)};
        else if (kind < 85)
            s = {Act::SortColumns, 1 + pick(kRows)};
        else if (kind < 91)
            s = {Act::SetValue, 1 + pick(kColumns), 1 + pick(kRows),
                 pick(static_cast<int64_t>(kTexts.size()))};
        else if (kind < 95)
            s = {Act::RangePut,  edge(kColumns), edge(kRows),
                 edge(kColumns), edge(kRows),    pick(4) == 0 ? 1 : 0};
        else if (kind < 97)
            s = {Act::SelectByHost, edge(kColumns), edge(kRows)};
        else if (kind < 99)
            s = {Act::SwitchRows, edge(kRows), edge(kRows)};
        else
            s = {Act::SelectByPoint, 1 + pick(kColumns), 1 + pick(kRows)};
        steps.push_back(s);
    }
    return steps;
}

// Drops steps while the sequence still fails, until no single step can go.
std::vector<Step> Shrink(std::vector<Step> steps, int64_t failedAt) {
    steps.resize(static_cast<size_t>(failedAt) + 1);
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (size_t i = steps.size(); i-- > 0;) {
            std::vector<Step> shorter = steps;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(i));
            std::string failure;
            const int64_t at = Play(shorter, failure);
            if (at >= 0) {
                shorter.resize(static_cast<size_t>(at) + 1);
                steps = shorter;
                dropped = true;
            }
        }
    }
    return steps;
}

uint64_t EnvNumber(const char* name, uint64_t otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : otherwise;
}

} // namespace

TEST(GridEditorModel, RandomSequencesAgreeWithTheModel) {
    const uint64_t seed = EnvNumber("GRID_MODEL_SEED", 48);
    const uint64_t sequences = EnvNumber("GRID_MODEL_SEQUENCES", 60);
    std::printf("grid editor model: seed %llu, %llu sequences\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(sequences));
    std::mt19937_64 rng(seed);
    for (uint64_t n = 0; n < sequences; ++n) {
        const std::vector<Step> steps = Generate(rng, 40);
        std::string failure;
        const int64_t at = Play(steps, failure);
        if (at < 0) continue;
        const std::vector<Step> shortest = Shrink(steps, at);
        Play(shortest, failure);
        std::ostringstream table;
        for (const Step& s : shortest)
            table << "    " << Describe(s) << ",\n";
        FAIL() << "sequence " << n << " (seed " << seed << "): " << failure
               << "\nshortest failing sequence:\n"
               << table.str();
    }
}

// The faults seen before the editor had one owner, as plain cases: every step of each
// sequence must agree with the model.
TEST(GridEditorModel, KnownSequencesAgreeWithTheModel) {
    const int64_t tab = fw::Key::Tab, escape = fw::Key::Escape;
    const std::vector<std::vector<Step>> cases = {
        // Text typed into a cell that the host then disables stays out of the cell the
        // host selects next.
        {{Act::Click, 2, 5}, {Act::Type, 4}, {Act::Enable, 2, 5, 0}, {Act::SelectByHost, 2, 3}},
        {{Act::Click, 2, 5}, {Act::Type, 4}, {Act::Enable, 2, 5, 0}, {Act::Click, 2, 3}, {Act::Key, tab}},
        // A popup visited without a choice keeps a value outside its choices ("purple"),
        // and one in other letters ("RED").
        {{Act::SetValue, 3, 2, 4}, {Act::Click, 3, 2}, {Act::Click, 1, 1}},
        {{Act::SetValue, 3, 2, 2}, {Act::Click, 3, 2}, {Act::Key, tab}},
        {{Act::SetValue, 4, 2, 6}, {Act::Click, 4, 2}, {Act::Key, fw::Key::Return}},
        // Escape cancels; a click after it stores nothing.
        {{Act::Click, 2, 2}, {Act::Type, 7}, {Act::Key, escape}, {Act::Click, 1, 1}},
        {{Act::Click, 3, 2}, {Act::Choose, 2}, {Act::Key, escape}, {Act::Key, escape}, {Act::Click, 1, 1}},
        // Reversed ranges name the same rectangle; ranges past the grid are refused.
        {{Act::RangePut, 3, 3, 1, 1}, {Act::RangePut, 3, 3, 1, 1, 1}, {Act::RangePut, 5, 7, 1, 1}},
        {{Act::Click, 2, 2}, {Act::Type, 3}, {Act::RangePut, 2, 2, 1, 1}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        std::string failure;
        const int64_t at = Play(cases[k], failure);
        EXPECT_LT(at, 0) << "case " << k << ", step " << at << ": " << failure;
    }
}
