#include "tools/appimage/MainWindow.h"

#include "framework/core/FolderItem.h"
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

const char* const kCategories[] = {"AudioVideo", "Audio",    "Video",   "Development", "Education",
                                   "Game",       "Graphics", "Network", "Office",      "Science",
                                   "Settings",   "System",   "Utility"};

fw::RadioButton::Design RadioAt(const fw::Text& caption, int left, int width, int tabIndex, bool on) {
    fw::RadioButton::Design d;
    d.rect = fw::RectControl::Design::At(left, 216, width, 20, tabIndex);
    d.caption = caption;
    d.value = on;
    return d;
}

} // namespace

MainWindow::MainWindow()
    : ToolMainWindow(appimage::Fields(), "Galdeck",
                     {{"AppImageTool", [this] { return fAppImageTool; },
                       [this](const fw::Text& path) { fAppImageTool = path; }}}) {}

void MainWindow::Layout() {
    LayoutToolWindow("Galdeck", 323);
}

void MainWindow::CreateControls() {
    _CreateControls0();
    _CreateControls1();
    BindSharedHandlers();
    BindHandlers();
}

void MainWindow::_CreateControls0() {
    Add<fw::Label>("StaticText10", LabelAt("Record Name:", 20, 21, 120, 20));
    AddRecordPopup(152, 268, 1);
    Add<fw::Label>("Label01", LabelAt("Source Folder:", 20, 53, 120, 20));
    Add<fw::Label>("Label02", LabelAt("Executable Path:", 20, 85, 120, 20));
    Add<fw::Label>("Label03", LabelAt("Output Folder:", 20, 184, 120, 20));
    Add<fw::TextField>("RecordEdit", FieldAt(432, 23, 190, 8));
    AddDefaultCheckBox(9);
    Add<fw::TextField>("SourceFolderEdit", FieldAt(152, 52, 531, 10));
    Add<fw::TextField>("ExecutableEdit", FieldAt(152, 84, 531, 11));
    Add<fw::TextField>("OutputFolderEdit", FieldAt(152, 183, 531, 17));
    fw::PushButton::Design build = ButtonAt("Build", 695, 283, 73, 18);
    build.isDefault = true;
    Add<fw::PushButton>("BuildBtn", build);
    Add<fw::PushButton>("SelectSourceBtn", ButtonAt("Select", 695, 53, 73, 19));
    Add<fw::PushButton>("SelectExecutableBtn", ButtonAt("Select", 695, 85, 73, 20));
    Add<fw::PushButton>("SelectSourceBtn1", ButtonAt("Select", 695, 184, 73, 21));
    Add<fw::PushButton>("DatabaseBtn", ButtonAt("Show Database", 152, 282, 120, 24));
    Add<fw::PushButton>("SaveDatabaseBtn", ButtonAt("Save Database", 20, 282, 120, 25));
    AddArrowButtons();
    Add<fw::PushButton>("ClearRecordBtn", ButtonAt("Clear Record", 284, 282, 120, 28));
    Add<fw::Label>("Label04", LabelAt("AppImageTool:", 20, 250, 120, 20));
    Add<fw::TextField>("AppImageToolEdit", FieldAt(152, 249, 531, 30));
    Add<fw::PushButton>("SelectAppImageToolBtn", ButtonAt("Select", 695, 250, 73, 31));
    Add<fw::Label>("Label05", LabelAt("Application Name:", 20, 118, 129, 20));
    Add<fw::TextField>("ApplicationNameEdit", FieldAt(152, 117, 268, 33));
    Add<fw::Label>("Label06", LabelAt("Category:", 432, 119, 72, 20));
    Add<fw::Label>("Label07", LabelAt("Application Icon:", 20, 151, 120, 20));
    Add<fw::TextField>("ApplicationIconEdit", FieldAt(152, 150, 531, 39));
    Add<fw::PushButton>("SelectApplicationIconBtn", ButtonAt("Select", 695, 151, 73, 40));
    Add<fw::Label>("Label08", LabelAt("AppImage Name:", 20, 217, 120, 20));
    Add<fw::TextField>("AppImageNameEdit", FieldAt(152, 216, 184, 42));
}

void MainWindow::_CreateControls1() {
    fw::ComboBox::Design category;
    category.rect = fw::RectControl::Design::At(516, 117, 167, 22, 43);
    category.rows.assign(std::begin(kCategories), std::end(kCategories));
    category.listIndex = 0;
    Add<fw::ComboBox>("CategoryEdit", category);
    Add<fw::Label>("SourceHelp", LinkLabelAt("?", 770, 53, 11));
    Add<fw::Label>("ExecutableHelp", LinkLabelAt("?", 770, 85, 11));
    Add<fw::Label>("ApplicatonNameHelp", LinkLabelAt("?", 419, 118, 11));
    Add<fw::Label>("CategoryHelp", LinkLabelAt("?", 695, 118, 11));
    Add<fw::Label>("IconHelp", LinkLabelAt("?", 770, 151, 11));
    Add<fw::Label>("OutputFolderHelp", LinkLabelAt("?", 770, 184, 11));
    Add<fw::Label>("AppImageNameHelp", LinkLabelAt("?", 339, 218, 11));
    Add<fw::Label>("AppImageToolHelp", LinkLabelAt("?", 770, 250, 11));
    Add<fw::Label>("Label09", LabelAt("Build Steps:", 372, 216, 89, 20));
    Add<fw::RadioButton>("AppDirFolderRadio", RadioAt("AppDir Folder", 463, 120, 54, false));
    Add<fw::RadioButton>("AppImageRadio", RadioAt("AppImage", 588, 105, 55, false));
    Add<fw::RadioButton>("FullBuildRadio", RadioAt("Full Build", 694, 87, 56, true));
    Add<fw::Label>("GotoBuild", LinkLabelAt("->", 770, 283, 16));
    fw::PushButton::Design videos = ButtonAt("Videos", 416, 283, 73, 58);
    Add<fw::PushButton>("VideosBtn", videos);
    fw::CheckBox::Design sign;
    sign.rect = fw::RectControl::Design::At(572, 283, 96, 20, 59);
    sign.caption = "Code Sign";
    Add<fw::CheckBox>("CodeSignCheckBox", sign);
    Add<fw::Label>("CodeSignHelp", LinkLabelAt("?", 672, 283, 11));
}

void MainWindow::BindHandlers() {
    BuildBtn()->Action = [this](fw::PushButton& b) { BuildBtn_Action(b); };
    SelectExecutableBtn()->Action = [this](fw::PushButton& b) { SelectExecutableBtn_Action(b); };
    SelectAppImageToolBtn()->Action = [this](fw::PushButton& b) { SelectAppImageToolBtn_Action(b); };
    SelectApplicationIconBtn()->Action = [this](fw::PushButton& b) { SelectApplicationIconBtn_Action(b); };
    const struct {
        const char* name;
        bool (MainWindow::*handler)(fw::RectControl&, int64_t, int64_t);
    } helps[] = {
        {"SourceHelp", &MainWindow::SourceHelp_MouseDown},
        {"ExecutableHelp", &MainWindow::ExecutableHelp_MouseDown},
        {"ApplicatonNameHelp", &MainWindow::ApplicatonNameHelp_MouseDown},
        {"CategoryHelp", &MainWindow::CategoryHelp_MouseDown},
        {"IconHelp", &MainWindow::IconHelp_MouseDown},
        {"OutputFolderHelp", &MainWindow::OutputFolderHelp_MouseDown},
        {"AppImageNameHelp", &MainWindow::AppImageNameHelp_MouseDown},
        {"AppImageToolHelp", &MainWindow::AppImageToolHelp_MouseDown},
        {"CodeSignHelp", &MainWindow::CodeSignHelp_MouseDown},
    };
    for (const auto& help : helps) {
        auto handler = help.handler;
        Find<fw::Label>(help.name)->MouseDown = [this, handler](fw::RectControl& c, int x, int y) {
            return (this->*handler)(c, x, y);
        };
    }
}

void MainWindow::BuildBtn_Action(fw::PushButton&) {
    Galdeck();
}

fw::Text MainWindow::ExecutablePickerStart(const fw::Text& sourceFolder, const fw::Text& executable) {
    return executable.Left(1) == fw::Text("/") ? executable : sourceFolder + "/" + executable;
}

// A chosen file gives the empty name fields their defaults.
void MainWindow::SelectExecutableBtn_Action(fw::PushButton&) {
    const fw::Text start = ExecutablePickerStart(SourceFolderEdit()->GetText(), ExecutableEdit()->GetText());
    ExecutableEdit()->SetText(ViewConst::MySelectFile(start, "anyfile"));
    const fw::Text name = ViewConst::ExtractFileName(ExecutableEdit()->GetText());
    if (name.IsEmpty()) return;
    if (ApplicationNameEdit()->GetText().IsEmpty()) ApplicationNameEdit()->SetText(name);
    if (AppImageNameEdit()->GetText().IsEmpty()) AppImageNameEdit()->SetText(name + ".AppImage");
}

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
    if (ViewConst::ExtractFileExt(chosen).Lower() == fw::Text(".png"))
        ApplicationIconEdit()->SetText(chosen);
    else
        ViewConst::ToolMessage(appimage::InvalidImageTypeText());
}

bool MainWindow::SourceHelp_MouseDown(fw::RectControl&, int64_t, int64_t) {
    ViewConst::ToolMessage(appimage::SourceHelpText());
    return false;
}
bool MainWindow::ExecutableHelp_MouseDown(fw::RectControl&, int64_t, int64_t) {
    ViewConst::ToolMessage(appimage::ExecutableHelpText());
    return false;
}
bool MainWindow::ApplicatonNameHelp_MouseDown(fw::RectControl&, int64_t, int64_t) {
    ViewConst::ToolMessage(appimage::ApplicationNameHelpText());
    return false;
}
bool MainWindow::CategoryHelp_MouseDown(fw::RectControl&, int64_t, int64_t) {
    ViewConst::ToolMessage(appimage::CategoryHelpText());
    return false;
}
bool MainWindow::IconHelp_MouseDown(fw::RectControl&, int64_t, int64_t) {
    ViewConst::ToolMessage(appimage::IconHelpText());
    return false;
}
bool MainWindow::OutputFolderHelp_MouseDown(fw::RectControl&, int64_t, int64_t) {
    ViewConst::ToolMessage(appimage::OutputFolderHelpText());
    return false;
}
bool MainWindow::AppImageNameHelp_MouseDown(fw::RectControl&, int64_t, int64_t) {
    ViewConst::ToolMessage(appimage::AppImageNameHelpText());
    return false;
}
bool MainWindow::AppImageToolHelp_MouseDown(fw::RectControl&, int64_t, int64_t) {
    ViewConst::ToolMessage(appimage::AppImageToolHelpText());
    return false;
}
bool MainWindow::CodeSignHelp_MouseDown(fw::RectControl&, int64_t, int64_t) {
    ViewConst::ToolMessage(appimage::CodeSignHelpText());
    return false;
}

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
        return edit ? edit->GetText() : fw::Text();
    }
}

void MainWindow::ShowField(size_t field, const fw::Text& value) {
    switch (field) {
    case appimage::kCategory:
        CategoryEdit()->SetText(value);
        break;
    case appimage::kBuildSteps: {
        const int64_t steps = static_cast<int64_t>(fw::Val(value));
        fw::RadioButton* on = steps == appimage::kAppDirOnly     ? AppDirFolderRadio()
                              : steps == appimage::kAppImageOnly ? AppImageRadio()
                                                                 : FullBuildRadio();
        on->SetValue(true);
        break;
    }
    case appimage::kCodeSign:
        CodeSignCheckBox()->SetValue(value == fw::Text("true"));
        break;
    default:
        if (fw::TextField* edit = TextFieldOf(field)) edit->SetText(value);
    }
}

void MainWindow::StoreSharedValues() {
    fAppImageTool = AppImageToolEdit()->GetText();
}
void MainWindow::ShowSharedValues() {
    AppImageToolEdit()->SetText(fAppImageTool);
}

appimage::AppImageProject MainWindow::ShownProject() const {
    appimage::AppImageProject p;
    p.source = SourceFolderEdit()->GetText();
    p.executable = ExecutableEdit()->GetText();
    p.output = OutputFolderEdit()->GetText();
    p.applicationName = ApplicationNameEdit()->GetText();
    p.category = CategoryEdit()->GetText();
    p.applicationIcon = ApplicationIconEdit()->GetText();
    p.appImageName = AppImageNameEdit()->GetText();
    p.buildSteps = static_cast<int64_t>(fw::Val(FieldFromControl(appimage::kBuildSteps)));
    p.codeSign = CodeSignCheckBox()->Value();
    p.appImageTool = AppImageToolEdit()->GetText();
    return p;
}

bool MainWindow::CheckFieldData() {
    return appimage::CheckFieldData(ShownProject());
}

void MainWindow::Galdeck() {
    if (!CheckFieldData()) return;
    bool built = false;
    RunBuild(
        [this] {
            SaveRecord();
            WriteOptions();
        },
        [this, &built] { built = appimage::AppImageBuild(ShownProject()).Run(); });
    if (built) ViewConst::ToolMessage("Build Completed");
}
