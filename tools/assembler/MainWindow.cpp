/*
 * Supplies the tool window's specifics: the layout, the application field with its chooser, and
 * the mapping from record field indices to the three path fields. The other record controls and
 * buttons come from the tool base class. A build goes through BuildAsSaved, which saves the
 * records first. The checks then run on the record as saved, and only when they pass does an
 * OutputFolderBuild run. That build's waits keep the window drawing, and it stops when the window
 * is asked to close.
 */
#include "tools/assembler/MainWindow.h"

#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitPaths.h"
#include "tools/assembler/AssemblerFields.h"
#include "tools/assembler/BuildRecord.h"
#include "tools/assembler/FieldCheck.h"
#include "tools/assembler/OutputFolderBuild.h"
#include "tools/common/ControlDesigns.h"
#include "tools/common/SelectFile.h"
#include "tools/common/ToolHandlers.h"

using namespace tooldesign;

namespace {

const ToolWindowLayout kSarnfoldLayout{.title = "Sarnfold",
                                       .height = 637,
                                       .labelWidth = 107,
                                       .secondLabel = "Application:",
                                       .fieldLeft = 139,
                                       .outputTop = 117,
                                       .buttonRowTop = 597,
                                       .buildRowTop = 597,
                                       .gotoBuildLeft = 769,
                                       .tabs = {2, 6, 7, 8, 10, 11, 12, 14, 15, 16, 19, 21}};

} // namespace

MainWindow::MainWindow() : ToolMainWindow(kSarnfoldLayout, assembler::Fields(), "Sarnfold") {}

tooldesign::ToolControlHooks MainWindow::ToolControls() {
    // Only the first two hooks add controls. The names given to Add are the ones ApplicationEdit()
    // and SelectAppBtn() look up with Find, so they must stay in step with the header.
    return {[this] { Add<fw::TextField>("ApplicationEdit", FieldAt(139, 84, 544, 9)); },
            [this] {
                Add<fw::PushButton>("SelectAppBtn", ButtonAt("Select", 695, 85, 73, 13)).HelpTag =
                    "Chooses the application";
            },
            {},
            {}};
}

void MainWindow::BindToolHandlers() {
    // Only the chooser is bound here; the Build button reaches BuildBtn_Action through its
    // override.
    SelectAppBtn()->Action = [this](fw::PushButton& b) { SelectAppBtn_Action(b); };
}

void MainWindow::BuildBtn_Action(fw::PushButton&) {
    BuildLinuxApp();
}

void MainWindow::SelectAppBtn_Action(fw::PushButton&) {
    // The chooser starts from the field's current text, and whatever it returns replaces that
    // text.
    ApplicationEdit()->SetText(ViewConst::MySelectFile(ApplicationEdit()->GetText(), "anyfile"));
}

fw::TextField* MainWindow::PathField(size_t field) const {
    // Any index other than the three gives nullptr, which FieldFromControl turns into empty text
    // and ShowField ignores.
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

bool MainWindow::ZipFolderToFile(const fw::Text& sourceFolder, const fw::Text& zipFile) {
    return assembler::OutputFolderBuild::ZipFolderToFile(sourceFolder, zipFile);
}

void MainWindow::ReadyForBuild(int64_t record) {
    assembler::GiveRunFolder(Records(), record);
}

void MainWindow::BuildLinuxApp() {
    // The save may take in another copy's edits, or a hand edit of the file: the record built,
    // and checked, is the one saved.
    assembler::BuildAsSaved(
        Records(), [this](const assembler::BuildOn& on) { RunBuild(on); },
        [this](const assembler::BuildRecord& saved) {
            // A failing check has already shown its message, so nothing is built and nothing more
            // is said.
            if (!assembler::CheckFieldData(saved.source, saved.application, saved.output)) return;
            assembler::OutputFolderBuild build(saved.source, saved.application, saved.output,
                                               ViewConst::GetApplicationPath(),
                                               [this](int milliseconds) { WaitDrawing(milliseconds); });
            build.StopWhen([this] { return CloseAsked(); });
            build.Run();
        });
}
