#include "tools/assembler/MainWindow.h"

#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitPaths.h"
#include "tools/assembler/AssemblerFields.h"
#include "tools/assembler/FieldCheck.h"
#include "tools/assembler/OutputFolderBuild.h"
#include "tools/common/ControlDesigns.h"
#include "tools/common/SelectFile.h"
#include "tools/common/ToolHandlers.h"

using namespace tooldesign;

MainWindow::MainWindow() : ToolMainWindow(assembler::Fields(), "Sarnfold") {}

void MainWindow::Layout() {
    LayoutToolWindow("Sarnfold", 637);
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
    Add<fw::Label>("StaticText10", LabelAt("Record Name:", 20, 21, 107, 20));
    AddRecordPopup(139, 281, 2);
    Add<fw::Label>("Label01", LabelAt("Source Folder:", 20, 53, 107, 20));
    Add<fw::Label>("Label02", LabelAt("Application:", 20, 85, 107, 20));
    Add<fw::Label>("Label03", LabelAt("Output Folder:", 20, 118, 107, 20));
    Add<fw::TextField>("RecordEdit", FieldAt(432, 23, 190, 6));
    AddDefaultCheckBox(7);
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
    AddArrowButtons();
    Add<fw::PushButton>("ClearRecordBtn", ButtonAt("Clear Record", 284, 597, 120, 19));
}

void MainWindow::_CreateControls1() {
    Add<fw::Label>("GotoBuild", LinkLabelAt("->", 769, 597, 16));
    Add<fw::PushButton>("VideosBtn", ButtonAt("Videos", 416, 597, 73, 21));
}

void MainWindow::BuildBtn_Action(fw::PushButton&) {
    BuildLinuxApp();
}

void MainWindow::SelectAppBtn_Action(fw::PushButton&) {
    ApplicationEdit()->SetText(ViewConst::MySelectFile(ApplicationEdit()->GetText(), "anyfile"));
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
    RunBuild([this] { SaveRecord(); },
             [this] {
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
}
