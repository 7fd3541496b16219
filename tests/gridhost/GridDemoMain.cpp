// The grid demonstration for the end-to-end tests: a host window with a grid of every cell
// type, and buttons that copy cells 2..4 of rows 1..3 to the system clipboard as
// tab-separated lines, paste the clipboard into rows 5..7, hide the popup column and select
// the last cell of the edit column, and save. Copy and Save store the open edit first, as
// every host does before it reads values. After every grid event and button press the
// program writes its state to the file named by GRID_DEMO_STATE: the values of columns
// 1..9 of rows 1..8, the first column's width and the events seen.
// GRID_DEMO_POPUP_CHOICES=n gives the popup cell (3, 2) the n choices "choice 0" and on.
#include "framework/core/Application.h"
#include "framework/core/controls/PushButton.h"
#include "kit/KitGlobals.h"
#include "tests/gridhost/GridHostWindow.h"

#include <cstdlib>
#include <fstream>

namespace {

class GridDemoWindow : public GridHostWindow {
  public:
    void CreateControls() override {
        GridHostWindow::CreateControls();
        auto& copy = Add<fw::PushButton>("CopyButton", fw::PushButton::Design{{10, 340, 100, 26}, "Copy"});
        auto& paste =
            Add<fw::PushButton>("PasteButton", fw::PushButton::Design{{120, 340, 100, 26}, "Paste"});
        auto& hide =
            Add<fw::PushButton>("HideButton", fw::PushButton::Design{{230, 340, 100, 26}, "Hide popups"});
        hide.Action = [this](fw::PushButton&) {
            Grid().SetColumnVisible(3, false);
            Grid().SetSelectionColumnRow(2, 40);
            SaveState("Hidden");
        };
        auto& save = Add<fw::PushButton>("SaveButton", fw::PushButton::Design{{340, 340, 100, 26}, "Save"});
        save.Action = [this](fw::PushButton&) {
            Grid().SaveSelection();
            SaveState("Saved");
        };
        copy.Action = [this](fw::PushButton&) {
            Grid().SaveSelection();
            Grid().CellCopyRange(2, 1, 4, 3, "\t", true);
            SaveState("Copied");
        };
        paste.Action = [this](fw::PushButton&) {
            Grid().CellPasteRange(2, 5, 4, 7, "\t", true);
            Grid().Draw();
            SaveState("Pasted");
        };
    }
    void Event_Open() override {
        GridHostWindow::Event_Open();
        FillDemo();
        if (const char* count = std::getenv("GRID_DEMO_POPUP_CHOICES")) {
            std::string choices;
            for (int i = 0; i < std::atoi(count); ++i)
                choices += (i ? ",choice " : "choice ") + std::to_string(i);
            Grid().SetCellChoices(3, 2, fw::Text(choices));
            Grid().SetCellValue(3, 2, fw::Text("choice " + std::to_string(std::atoi(count) / 2)));
        }
        onEvent = [this] { SaveState(""); };
        SaveState("Ready");
    }

    void SaveState(const std::string& note) {
        if (!note.empty()) events.push_back(note);
        const char* path = std::getenv("GRID_DEMO_STATE");
        if (!path) return;
        const std::string temporary = std::string(path) + ".part";
        {
            std::ofstream out(temporary);
            for (int64_t r = 1; r <= 8; ++r)
                for (int64_t c = 1; c <= 9; ++c)
                    out << "cell " << c << "," << r << "=" << Grid().CellValue(c, r).Bytes() << "\n";
            for (int64_t c = 1; c <= 9; ++c)
                out << "width " << c << "=" << Grid().ColumnWidth(c) << "\n";
            out << "selected=" << Grid().SelectedColumn() << "," << Grid().SelectedRow() << "\n";
            for (const auto& e : events)
                out << "event " << e << "\n";
        }
        std::rename(temporary.c_str(), path);
    }
};

} // namespace

int main(int argc, char** argv) {
    fw::Initialize(argc, argv);
    GlobalsZu::ZuAppInit();
    fw::Application app;
    return app.Run([] {
        auto window = std::make_shared<GridDemoWindow>();
        window->Build();
    });
}
