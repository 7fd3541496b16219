#include "tools/assembler/MainWindow.h"

#include "console/MainMenuBar.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitPaths.h"
#include "tools/assembler/AssemblerFields.h"
#include "tools/assembler/FieldCheck.h"
#include "tools/assembler/OutputFolderBuild.h"
#include "tools/common/SelectFile.h"
#include "tools/common/ToolHandlers.h"

namespace {

fw::RectControl::Design At(int left, int top, int width, int height, int tabIndex) {
    fw::RectControl::Design d;
    d.left = left, d.top = top, d.width = width, d.height = height, d.tabIndex = tabIndex;
    return d;
}

fw::Label::Design LabelAt(const char* text, int left, int top, int width, int height, int tabIndex) {
    fw::Label::Design d;
    d.rect = At(left, top, width, height, tabIndex);
    d.rect.tabStop = false;
    d.text = text;
    return d;
}

fw::PushButton::Design ButtonAt(const char* caption, int left, int top, int width, int tabIndex) {
    fw::PushButton::Design d;
    d.rect = At(left, top, width, 20, tabIndex);
    d.caption = caption;
    return d;
}

fw::TextField::Design FieldAt(int left, int top, int width, int tabIndex) {
    fw::TextField::Design d;
    d.rect = At(left, top, width, 22, tabIndex);
    return d;
}

fw::BevelButton::Design ArrowAt(int left, int tabIndex, fw::PicturePtr picture) {
    fw::BevelButton::Design d;
    d.rect.left = left, d.rect.top = 23, d.rect.tabIndex = tabIndex;
    d.icon = std::move(picture);
    return d;
}

} // namespace

MainWindow::MainWindow() : ToolMainWindow(assembler::Fields(), "Sarnfold") {}

std::shared_ptr<MainWindow> MainWindow::Shared() {
    static std::shared_ptr<MainWindow> window;
    if (!window) {
        window = std::make_shared<MainWindow>();
        window->Build();
    }
    return window;
}

void MainWindow::Layout() {
    SetMenuBar(MainMenuBar::Shared());
    fw::Window::Design design;
    design.width = 788, design.height = 637, design.title = "Sarnfold";
    design.minimizeBox = false, design.maximizeBox = false, design.fullScreenButton = false;
    design.resizable = false;
    ApplyDesign(design);
}

void MainWindow::CreateControls() {
    _CreateControls0();
    _CreateControls1();
    BindSharedHandlers();
    BuildBtn()->Action = [this](fw::PushButton& b) { BuildBtn_Action(b); };
    SelectAppBtn()->Action = [this](fw::PushButton& b) { SelectAppBtn_Action(b); };
    SelectSourceBtn1()->Action = [this](fw::PushButton& b) { SelectSourceBtn1_Action(b); };
    GotoBuild()->MouseDown = [this](fw::RectControl& c, int x, int y) {
        return GotoBuild_MouseDown(c, x, y);
    };
}

void MainWindow::_CreateControls0() {
    Add<fw::Label>("StaticText10", LabelAt("Record Name:", 20, 21, 107, 20, 1));
    fw::PopupMenu::Design popup;
    popup.rect = At(139, 23, 281, 20, 2);
    Add<fw::PopupMenu>("RecordPopup", popup);
    Add<fw::Label>("Label01", LabelAt("Source Folder:", 20, 53, 107, 20, 3));
    Add<fw::Label>("Label02", LabelAt("Application:", 20, 85, 107, 20, 4));
    Add<fw::Label>("Label03", LabelAt("Output Folder:", 20, 118, 107, 20, 5));
    Add<fw::TextField>("RecordEdit", FieldAt(432, 23, 190, 6));
    fw::CheckBox::Design check;
    check.rect = At(695, 21, 73, 20, 7);
    check.caption = "Default";
    Add<fw::CheckBox>("DefaultCheckBox", check);
    Add<fw::TextField>("SourceFolderEdit", FieldAt(139, 52, 544, 8));
    Add<fw::TextField>("ApplicationEdit", FieldAt(139, 84, 544, 9));
    Add<fw::TextField>("OutputFolderEdit", FieldAt(139, 117, 544, 10));
    fw::PushButton::Design build = ButtonAt("Build", 695, 597, 73, 11);
    build.isDefault = true;
    Add<fw::PushButton>("BuildBtn", build);
    Add<fw::PushButton>("SelectSourceBtn", ButtonAt("Select", 695, 53, 73, 12));
    Add<fw::PushButton>("SelectAppBtn", ButtonAt("Select", 695, 85, 73, 13));
    Add<fw::PushButton>("SelectSourceBtn1", ButtonAt("Select", 695, 118, 73, 14));
    Add<fw::PushButton>("DatabaseBtn", ButtonAt("Show Database", 152, 597, 120, 15));
    Add<fw::PushButton>("SaveDatabaseBtn", ButtonAt("Save Database", 20, 597, 120, 16));
    Add<fw::BevelButton>("DownRecordBtn", ArrowAt(661, 17, tooldownarrowon()));
    Add<fw::BevelButton>("UpRecordBtn", ArrowAt(634, 18, tooluparrowon()));
    Add<fw::PushButton>("ClearRecordBtn", ButtonAt("Clear Record", 284, 597, 120, 19));
}

void MainWindow::_CreateControls1() {
    fw::Label::Design arrow = LabelAt("->", 769, 597, 16, 20, 20);
    arrow.rect.textColor = fw::Color::RGB(0, 128, 255);
    arrow.alignment = fw::RectControl::Align::Center;
    Add<fw::Label>("GotoBuild", arrow);
    Add<fw::PushButton>("VideosBtn", ButtonAt("Videos", 416, 597, 73, 21));
}

void MainWindow::BuildBtn_Action(fw::PushButton&) {
    BuildLinuxApp();
}

void MainWindow::SelectAppBtn_Action(fw::PushButton&) {
    ApplicationEdit()->SetText(ViewConst::MySelectFile(ApplicationEdit()->GetText(), "anyfile"));
}

void MainWindow::SelectSourceBtn1_Action(fw::PushButton&) {
    toolhandlers::ChooseFolderInto(*OutputFolderEdit());
}

bool MainWindow::GotoBuild_MouseDown(fw::RectControl&, int64_t, int64_t) {
    toolhandlers::OpenFolder(OutputFolderEdit()->GetText());
    return false;
}

fw::TextField* MainWindow::PathField(size_t field) const {
    switch (field) {
    case assembler::kSource:
        return SourceFolderEdit();
    case assembler::kApplication:
        return ApplicationEdit();
    case assembler::kOutput:
        return OutputFolderEdit();
    default:
        return nullptr;
    }
}

fw::Text MainWindow::FieldFromControl(size_t field) const {
    fw::TextField* edit = PathField(field);
    return edit ? edit->GetText() : fw::Text();
}

void MainWindow::ShowField(size_t field, const fw::Text& value) {
    if (fw::TextField* edit = PathField(field)) edit->SetText(value);
}

bool MainWindow::CheckFieldData() {
    return assembler::CheckFieldData(SourceFolderEdit()->GetText(), ApplicationEdit()->GetText(),
                                     OutputFolderEdit()->GetText());
}

bool MainWindow::ZipFolderToFile(const fw::Text& sourceFolder, const fw::Text& zipFile) {
    return assembler::OutputFolderBuild::ZipFolderToFile(sourceFolder, zipFile);
}

void MainWindow::BuildLinuxApp() {
    if (!CheckFieldData()) return;
    BuildBtn()->SetEnabled(false);
    SaveRecord();
    WithWaitCursor([this] {
        toolrecords::ProjectRecordSet& records = Records();
        const int64_t n = records.fLastRecord;
        const fw::Text runFolder = records.Value(assembler::kRunFolder, n);
        if (runFolder.IsEmpty() || runFolder.Left(1) != fw::Text(".")) {
            records.SetValue(assembler::kRunFolder, n, records.DrawRunFolder());
            WriteOptions();
        }
        assembler::OutputFolderBuild build(
            records.Value(assembler::kSource, n), records.Value(assembler::kApplication, n),
            records.Value(assembler::kOutput, n), ViewConst::GetApplicationPath());
        build.Run();
    });
    BuildBtn()->SetEnabled(true);
}
