/*
 * Adds the window's own controls, wires their handlers, copies record fields to and from the
 * controls, and runs a build of the saved record. The controls come from the hooks ToolControls
 * hands to the base window. The other overrides bind handlers, read and show fields, and move the
 * shared appimagetool path. Handlers find controls by name, so the names in the layout, in
 * kFieldHelp, in kHelpLabels and in the header accessors must all match. The appimagetool path
 * sits in fAppImageTool, outside the records, and reaches the base only through the getter and
 * setter passed in the constructor.
 */
#include "tools/appimage/MainWindow.h"

#include "framework/core/FolderItem.h"
#include "framework/core/System.h"
#include "kit/KitPaths.h"
#include "kit/KitText.h"
#include "tools/appimage/AppImageBuild.h"
#include "tools/appimage/AppImageFields.h"
#include "tools/appimage/FieldCheck.h"
#include "tools/appimage/HelpTexts.h"
#include "tools/common/ControlDesigns.h"
#include "tools/common/SelectFile.h"
#include "tools/common/ToolMessage.h"

using namespace tooldesign;

namespace {

// The category combo's rows in this order; AddOwnRows selects row 0 as the starting choice.
const char* const kCategories[] = {"AudioVideo", "Audio",    "Video",   "Development", "Education",
                                   "Game",       "Graphics", "Network", "Office",      "Science",
                                   "Settings",   "System",   "Utility"};

// Every build-step radio shares the same top and height; only the caption, left edge, width, tab
// index and starting value differ.
fw::RadioButton::Design RadioAt(const fw::Text& caption, int left, int width, int tabIndex, bool on) {
    fw::RadioButton::Design d;
    d.rect = fw::RectControl::Design::At(left, 216, width, 20, tabIndex);
    d.caption = caption;
    d.value = on;
    return d;
}

// The controls whose help a "?" label gives: each field, and the picker beside it.
struct FieldHelp {
    const char* control;
    const char* help;
};

// Maps each focusable control to the help label that F1 opens; several controls may share one
// label. The names are matched exactly, so "ApplicatonNameHelp" must be spelled as in kHelpLabels.
// A focused control missing from this table makes F1 beep.
const FieldHelp kFieldHelp[] = {
    {"SourceFolderEdit", "SourceHelp"},
    {"SelectSourceBtn", "SourceHelp"},
    {"ExecutableEdit", "ExecutableHelp"},
    {"SelectExecutableBtn", "ExecutableHelp"},
    {"ApplicationNameEdit", "ApplicatonNameHelp"},
    {"CategoryEdit", "CategoryHelp"},
    {"ApplicationIconEdit", "IconHelp"},
    {"SelectApplicationIconBtn", "IconHelp"},
    {"OutputFolderEdit", "OutputFolderHelp"},
    {"SelectSourceBtn1", "OutputFolderHelp"},
    {"AppImageNameEdit", "AppImageNameHelp"},
    {"AppImageToolEdit", "AppImageToolHelp"},
    {"SelectAppImageToolBtn", "AppImageToolHelp"},
    {"CodeSignCheckBox", "CodeSignHelp"},
};

// The "?" labels in creation order with their places and texts; Code Sign's comes last.
struct HelpLabel {
    const char* name;
    int left, top;
    fw::Text (*text)();
};
// AddOwnRows adds every entry but the last, and AddLastRow adds only the last, so Code Sign's
// entry must stay at the end.
const HelpLabel kHelpLabels[] = {
    {"SourceHelp", 770, 53, appimage::SourceHelpText},
    {"ExecutableHelp", 770, 85, appimage::ExecutableHelpText},
    {"ApplicatonNameHelp", 419, 118, appimage::ApplicationNameHelpText},
    {"CategoryHelp", 695, 118, appimage::CategoryHelpText},
    {"IconHelp", 770, 151, appimage::IconHelpText},
    {"OutputFolderHelp", 770, 184, appimage::OutputFolderHelpText},
    {"AppImageNameHelp", 339, 218, appimage::AppImageNameHelpText},
    {"AppImageToolHelp", 770, 250, appimage::AppImageToolHelpText},
    {"CodeSignHelp", 672, 283, appimage::CodeSignHelpText},
};

const ToolWindowLayout kGaldeckLayout{.title = "Galdeck",
                                      .height = 323,
                                      .labelWidth = 120,
                                      .secondLabel = "Executable Path:",
                                      .fieldLeft = 152,
                                      .outputTop = 183,
                                      .buttonRowTop = 282,
                                      .buildRowTop = 283,
                                      .gotoBuildLeft = 770,
                                      .tabs = {1, 8, 9, 10, 17, 18, 19, 21, 24, 25, 28, 58}};

} // namespace

// Hands the base the layout, the field set, the tool name and one shared value, "AppImageTool",
// whose getter and setter read and write fAppImageTool.
MainWindow::MainWindow()
    : ToolMainWindow(kGaldeckLayout, appimage::Fields(), "Galdeck",
                     {{"AppImageTool", [this] { return fAppImageTool; },
                       [this](const fw::Text& path) { fAppImageTool = path; }}}) {}

// Four hooks: the executable field, its Select button, the tool's own rows, then the last row.
tooldesign::ToolControlHooks MainWindow::ToolControls() {
    return {[this] { Add<fw::TextField>("ExecutableEdit", FieldAt(152, 84, 531, 11)); },
            [this] {
                Add<fw::PushButton>("SelectExecutableBtn", ButtonAt("Select", 695, 85, 73, 20)).HelpTag =
                    "Chooses the executable";
            },
            [this] { AddOwnRows(); }, [this] { AddLastRow(); }};
}

// Adds the checkbox, then only the final help label (the range from size-1 to size), so Code
// Sign's "?" is created after its box.
void MainWindow::AddLastRow() {
    fw::CheckBox::Design sign;
    sign.rect = fw::RectControl::Design::At(572, 283, 96, 20, 59);
    sign.caption = "Code Sign";
    Add<fw::CheckBox>("CodeSignCheckBox", sign);
    AddHelpLabels(std::size(kHelpLabels) - 1, std::size(kHelpLabels));
}

// Adds the rows in creation order, then every help label except the last, then the build-step
// radios. Full Build starts selected, so a new window shows a full build.
void MainWindow::AddOwnRows() {
    AddPathRow({"Label04", "AppImageTool:", "AppImageToolEdit", "SelectAppImageToolBtn",
                "Chooses appimagetool", 250, 30});
    Add<fw::Label>("Label05", LabelAt("Application Name:", 20, 118, 129, 20));
    Add<fw::TextField>("ApplicationNameEdit", FieldAt(152, 117, 268, 33));
    Add<fw::Label>("Label06", LabelAt("Category:", 432, 119, 72, 20));
    AddPathRow({"Label07", "Application Icon:", "ApplicationIconEdit", "SelectApplicationIconBtn",
                "Chooses the application icon", 151, 39});
    Add<fw::Label>("Label08", LabelAt("AppImage Name:", 20, 217, 120, 20));
    Add<fw::TextField>("AppImageNameEdit", FieldAt(152, 216, 184, 42));
    fw::ComboBox::Design category;
    category.rect = fw::RectControl::Design::At(516, 117, 167, 22, 43);
    category.rows.assign(std::begin(kCategories), std::end(kCategories));
    category.listIndex = 0;
    Add<fw::ComboBox>("CategoryEdit", category);
    AddHelpLabels(0, std::size(kHelpLabels) - 1);
    Add<fw::Label>("Label09", LabelAt("Build Steps:", 372, 216, 89, 20));
    Add<fw::RadioButton>("AppDirFolderRadio", RadioAt("AppDir Folder", 463, 120, 54, false));
    Add<fw::RadioButton>("AppImageRadio", RadioAt("AppImage", 588, 105, 55, false));
    Add<fw::RadioButton>("FullBuildRadio", RadioAt("Full Build", 694, 87, 56, true));
}

// The field sits one pixel above the label's top, and the button takes the tab index right after
// the field's.
void MainWindow::AddPathRow(const PathRow& row) {
    Add<fw::Label>(row.label, LabelAt(row.caption, 20, row.top, 120, 20));
    Add<fw::TextField>(row.field, FieldAt(152, row.top - 1, 531, row.tabIndex));
    Add<fw::PushButton>(row.button, ButtonAt("Select", 695, row.top, 73, row.tabIndex + 1)).HelpTag =
        row.helpTag;
}

// Adds the help labels in the half-open range [from, to) of kHelpLabels.
void MainWindow::AddHelpLabels(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        Add<fw::Label>(kHelpLabels[i].name, LinkLabelAt("?", kHelpLabels[i].left, kHelpLabels[i].top, 11))
            .HelpTag = "Shows the help of this field; F1 in the field shows it too";
}

// Uses Find on names, so it must run after all controls exist. Every help label, including Code
// Sign's, shares the same mouse-down handler.
void MainWindow::BindToolHandlers() {
    SelectExecutableBtn()->Action = [this](fw::PushButton& b) { SelectExecutableBtn_Action(b); };
    SelectAppImageToolBtn()->Action = [this](fw::PushButton& b) { SelectAppImageToolBtn_Action(b); };
    SelectApplicationIconBtn()->Action = [this](fw::PushButton& b) { SelectApplicationIconBtn_Action(b); };
    for (const HelpLabel& help : kHelpLabels)
        Find<fw::Label>(help.name)->MouseDown = [this](fw::RectControl& c, int x, int y) {
            return HelpLabel_MouseDown(c, x, y);
        };
    // The F1 action is bound only when the menu has a "HelpField" entry; otherwise nothing is
    // bound.
    if (fw::MenuItemPtr item = MenuEntry("HelpField"))
        item->Action = [this](fw::MenuItem&) {
            ShowFocusedFieldHelp();
            return true;
        };
}

// Finds the first rectangular control with focus and opens the help of its kFieldHelp entry by
// reusing HelpLabel_MouseDown on the matching label.
void MainWindow::ShowFocusedFieldHelp() {
    for (const auto& control : Controls()) {
        fw::RectControl* c = control->AsRect();
        if (!c || !c->HasFocus()) continue;
        for (const FieldHelp& field : kFieldHelp)
            if (c->Name() == fw::Text(field.control)) {
                HelpLabel_MouseDown(*Find<fw::Label>(field.help), 0, 0);
                return;
            }
    }
    // Reached when no control has focus, or when the focused control has no kFieldHelp entry.
    fw::Beep();
}

void MainWindow::BuildBtn_Action(fw::PushButton&) {
    Galdeck();
}

// For example, source "/home/u/src" and executable "bin/app" give "/home/u/src/bin/app", while
// "/opt/app" is returned unchanged. An empty executable gives the source folder followed by "/".
fw::Text MainWindow::ExecutablePickerStart(const fw::Text& sourceFolder, const fw::Text& executable) {
    return executable.Left(1) == fw::Text("/") ? executable : sourceFolder + "/" + executable;
}

// A chosen file gives the empty name fields their defaults.
void MainWindow::SelectExecutableBtn_Action(fw::PushButton&) {
    const fw::Text start = ExecutablePickerStart(SourceFolderEdit()->GetText(), ExecutableEdit()->GetText());
    // The field takes whatever the picker returns, before any check.
    ExecutableEdit()->SetText(ViewConst::MySelectFile(start, "anyfile"));
    const fw::Text name = ViewConst::ExtractFileName(ExecutableEdit()->GetText());
    // With no file name, the name fields are left untouched.
    if (name.IsEmpty()) return;
    // Only empty fields are filled, so names the user typed survive. For example, "app" gives the
    // name "app" and the AppImage name "app.AppImage", which passes the .AppImage check.
    if (ApplicationNameEdit()->GetText().IsEmpty()) ApplicationNameEdit()->SetText(name);
    if (AppImageNameEdit()->GetText().IsEmpty()) AppImageNameEdit()->SetText(name + ".AppImage");
}

// Accepts the chosen path only when it contains that exact file name anywhere. Otherwise the field
// keeps its old value, a message is shown, and the download page opens.
void MainWindow::SelectAppImageToolBtn_Action(fw::PushButton&) {
    const fw::Text chosen = ViewConst::MySelectFile(AppImageToolEdit()->GetText(), "anyfile");
    if (ViewConst::Pos("appimagetool-x86_64.AppImage", chosen) > 0) {
        AppImageToolEdit()->SetText(chosen);
        return;
    }
    ViewConst::ToolMessage(appimage::AppImageToolNotFoundText());
    fw::ShowURL(appimage::AppImageToolDownloadPage());
}

void MainWindow::SelectApplicationIconBtn_Action(fw::PushButton&) {
    const fw::Text chosen = ViewConst::MySelectFile(ApplicationIconEdit()->GetText(), "anyfile");
    // The extension is compared in lower case, so ".PNG" is accepted as well. A rejected choice
    // leaves the field as it was.
    if (ViewConst::ExtractFileExt(chosen).Lower() == fw::Text(".png"))
        ApplicationIconEdit()->SetText(chosen);
    else
        ViewConst::ToolMessage(appimage::InvalidImageTypeText());
}

// Finds the label's help by its name and shows it; the coordinates are ignored.
bool MainWindow::HelpLabel_MouseDown(fw::RectControl& label, int64_t, int64_t) {
    for (const HelpLabel& help : kHelpLabels)
        if (label.Name() == fw::Text(help.name)) ViewConst::ToolMessage(help.text());
    return false;
}

// Only the six fields backed by a text field are mapped here; any other index gives null.
fw::TextField* MainWindow::TextFieldOf(size_t field) const {
    switch (field) {
    case appimage::kSource:
        return SourceFolderEdit();
    case appimage::kExecutable:
        return ExecutableEdit();
    case appimage::kOutput:
        return OutputFolderEdit();
    case appimage::kApplicationName:
        return ApplicationNameEdit();
    case appimage::kApplicationIcon:
        return ApplicationIconEdit();
    case appimage::kAppImageName:
        return AppImageNameEdit();
    default:
        return nullptr;
    }
}

// Build steps are stored as numeric text chosen in order AppDir, then AppImage, otherwise Full
// Build, so a state with no radio on reads as Full Build. Code Sign is stored as "true" or
// "false".
fw::Text MainWindow::FieldFromControl(size_t field) const {
    switch (field) {
    case appimage::kCategory:
        return CategoryEdit()->GetText();
    case appimage::kBuildSteps:
        return fw::Str(AppDirFolderRadio()->Value() ? appimage::kAppDirOnly
                       : AppImageRadio()->Value()   ? appimage::kAppImageOnly
                                                    : appimage::kFullBuild);
    case appimage::kCodeSign:
        return CodeSignCheckBox()->Value() ? fw::Text("true") : fw::Text("false");
    default:
        fw::TextField* edit = TextFieldOf(field);
        // An index with no text field reads as empty text.
        return edit ? edit->GetText() : fw::Text();
    }
}

void MainWindow::ShowField(size_t field, const fw::Text& value) {
    switch (field) {
    case appimage::kCategory:
        CategoryEdit()->SetText(value);
        break;
    case appimage::kBuildSteps: {
        // Any value other than the two known step numbers turns on Full Build.
        const int64_t steps = static_cast<int64_t>(fw::Val(value));
        fw::RadioButton* on = steps == appimage::kAppDirOnly     ? AppDirFolderRadio()
                              : steps == appimage::kAppImageOnly ? AppImageRadio()
                                                                 : FullBuildRadio();
        // Only the chosen radio is set on here; this code does not clear the others.
        on->SetValue(true);
        break;
    }
    case appimage::kCodeSign:
        // Only the exact text "true" checks the box.
        CodeSignCheckBox()->SetValue(value == fw::Text("true"));
        break;
    default:
        if (fw::TextField* edit = TextFieldOf(field)) edit->SetText(value);
    }
}

// StoreSharedValues and ShowSharedValues copy the appimagetool path between its field and
// fAppImageTool, which the constructor's getter and setter expose.
void MainWindow::StoreSharedValues() {
    fAppImageTool = AppImageToolEdit()->GetText();
}
void MainWindow::ShowSharedValues() {
    AppImageToolEdit()->SetText(fAppImageTool);
}

// RunBuild calls the lambda with a record number; built stays false unless that call happens and
// both the checks and the build succeed.
void MainWindow::Galdeck() {
    bool built = false;
    RunBuild([this, &built](int64_t record) {
        // The save may have taken in another copy's edits, or a hand edit of the file: the
        // record built, and checked before anything is written, is the one saved.
        const appimage::AppImageProject project = appimage::SavedProject(Records(), record, fAppImageTool);
        // The && skips the build when a check has already failed and shown its message.
        built = appimage::CheckFieldData(project) && appimage::AppImageBuild(project).Run();
    });
    // The success message appears only when Run returned true.
    if (built) ViewConst::ToolMessage("Build Completed");
}
