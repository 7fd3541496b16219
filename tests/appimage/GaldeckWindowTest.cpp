// Galdeck's main window in-process: its 47 controls in creation and focus order, and the
// record set over the real controls (build steps, code sign, the shared appimagetool
// path), the build's checks and its completion message.
#include "kit/RecordingModalPresenter.h"
#include "tests/appimage/AppImageTestSupport.h"
#include "tests/support/ToolWindowFixture.h"
#include "tools/appimage/App.h"
#include "tools/appimage/AppImageFields.h"
#include "tools/appimage/MainWindow.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The workspace supplies the project paths (tmp, output, appDir) and the fixture supplies Open and
// window. Fill uses window, so it needs an Open first.
class GaldeckWindowTest : public ::testing::Test,
                          public AppImageWorkspace,
                          public ToolWindowFixture<App, MainWindow> {
  protected:
    // The tool starts with its configuration under tmp/config. The options file read and written
    // by the later tests lies at config/Brackwell/Galdeck.ini below it.
    void SetUp() override { StartTool(tmp / "config"); }
    // Puts the workspace's project into the window's eight text fields. With these values, the
    // build below ends with "Build Completed".
    void Fill() {
        window->SourceFolderEdit()->SetText(project.source);
        window->ExecutableEdit()->SetText(project.executable);
        window->OutputFolderEdit()->SetText(project.output);
        window->ApplicationNameEdit()->SetText(project.applicationName);
        window->CategoryEdit()->SetText(project.category);
        window->ApplicationIconEdit()->SetText(project.applicationIcon);
        window->AppImageNameEdit()->SetText(project.appImageName);
        window->AppImageToolEdit()->SetText(project.appImageTool);
    }
};

TEST_F(GaldeckWindowTest, MakesItsControlsInOrderWithTheirFocusOrder) {
    Open();
    EXPECT_EQ(window->Title(), fw::Text("Galdeck"));
    EXPECT_EQ(window->Width(), 788);
    EXPECT_EQ(window->Height(), 323);
    EXPECT_FALSE(window->Resizable);
    std::vector<std::string> names;
    std::vector<std::pair<int, std::string>> focus;
    for (const auto& control : window->Controls()) {
        names.push_back(control->Name().ToUTF8());
        // Only rect controls that accept focus and are tab stops count toward the focus order.
        // Each is paired with its TabIndex.
        auto* rect = dynamic_cast<fw::RectControl*>(control.get());
        if (rect && rect->AcceptsFocus() && rect->TabStop) focus.emplace_back(rect->TabIndex, names.back());
    }
    EXPECT_EQ(names.size(), 47u);
    EXPECT_EQ(names.front(), "StaticText10");
    EXPECT_EQ(names[29], "AppImageNameEdit");
    EXPECT_EQ(names[30], "CategoryEdit");
    EXPECT_EQ(names.back(), "CodeSignHelp");
    // Pairs sort by TabIndex and then by name, so controls with equal indexes still come out in a
    // fixed order.
    std::stable_sort(focus.begin(), focus.end());
    std::vector<std::string> order;
    for (const auto& f : focus)
        order.push_back(f.second);
    EXPECT_EQ(order, (std::vector<std::string>{"RecordPopup",
                                               "RecordEdit",
                                               "DefaultCheckBox",
                                               "SourceFolderEdit",
                                               "ExecutableEdit",
                                               "OutputFolderEdit",
                                               "BuildBtn",
                                               "SelectSourceBtn",
                                               "SelectExecutableBtn",
                                               "SelectSourceBtn1",
                                               "DatabaseBtn",
                                               "SaveDatabaseBtn",
                                               "ClearRecordBtn",
                                               "AppImageToolEdit",
                                               "SelectAppImageToolBtn",
                                               "ApplicationNameEdit",
                                               "ApplicationIconEdit",
                                               "SelectApplicationIconBtn",
                                               "AppImageNameEdit",
                                               "CategoryEdit",
                                               "AppDirFolderRadio",
                                               "AppImageRadio",
                                               "FullBuildRadio",
                                               "VideosBtn",
                                               "CodeSignCheckBox"}));
    EXPECT_EQ(window->CategoryEdit()->ListCount(), 13);
    // With no options file yet, no record is loaded, so the category shows its first-start text.
    EXPECT_EQ(window->CategoryEdit()->GetText(), fw::Text("AudioVideo")) << "a first start loads no record";
    EXPECT_TRUE(window->FullBuildRadio()->Value());
    EXPECT_TRUE(window->BuildBtn()->Default);
    EXPECT_EQ(window->RecordPopup()->ListCount(), 200);
}

TEST_F(GaldeckWindowTest, RecordsKeepBuildStepsCodeSignAndTheSharedToolPath) {
    Open();
    // The changes made in record 2 are not saved by a button. Switching to record 7 and back
    // (below) shows that they are kept all the same.
    window->RecordPopup()->SetListIndex(2);
    window->AppImageRadio()->SetValue(true);
    window->CodeSignCheckBox()->SetValue(true);
    window->CategoryEdit()->SetText("My Own");
    window->AppImageToolEdit()->SetText("/opt/appimagetool-x86_64.AppImage");
    window->RecordPopup()->SetListIndex(7);
    // Record 7 was never saved, so it shows full build, no code sign and an empty category. The
    // appimagetool path belongs to no record and stays as typed.
    EXPECT_TRUE(window->FullBuildRadio()->Value()) << "a record never saved";
    EXPECT_FALSE(window->CodeSignCheckBox()->Value());
    EXPECT_EQ(window->CategoryEdit()->GetText(), fw::Text());
    EXPECT_EQ(window->AppImageToolEdit()->GetText(), fw::Text("/opt/appimagetool-x86_64.AppImage"));

    window->RecordPopup()->SetListIndex(2);
    EXPECT_TRUE(window->AppImageRadio()->Value());
    EXPECT_EQ(window->CategoryEdit()->GetText(), fw::Text("My Own"));
    // Records() rows are numbered from 1, so popup index 2 is row 3. After the move up, this
    // record is row 2, with build steps "2" for the AppImage radio and code sign "true". The
    // record it passed, never changed, is now row 3 with build steps "0".
    window->UpRecordBtn()->Push();
    auto& records = window->Records();
    EXPECT_EQ(records.Value(appimage::kBuildSteps, 2), fw::Text("2"));
    EXPECT_EQ(records.Value(appimage::kCodeSign, 2), fw::Text("true"));
    EXPECT_EQ(records.Value(appimage::kBuildSteps, 3), fw::Text("0"));

    // The record moved up is now at popup index 1, row 2. Clearing names it "Unused-2" after that
    // row and turns code sign off, but keeps the build steps and the shared tool path.
    window->ClearRecordBtn()->Push();
    EXPECT_EQ(window->RecordPopup()->List(1), fw::Text("Unused-2"));
    EXPECT_TRUE(window->AppImageRadio()->Value()) << "clearing keeps the build steps";
    EXPECT_FALSE(window->CodeSignCheckBox()->Value());
    EXPECT_EQ(window->AppImageToolEdit()->GetText(), fw::Text("/opt/appimagetool-x86_64.AppImage"));
}

TEST_F(GaldeckWindowTest, AnOddBuildStepsNumberShowsFullBuildAndSavesZero) {
    fs::create_directories(tmp / "config/Brackwell");
    // A BuildSteps value of 7 matches none of the radios; the tool path and one record named "Odd"
    // come with it.
    tmp.Write("config/Brackwell/Galdeck.ini",
              "<Galdeck><AppImageTool>/t/appimagetool-x86_64.AppImage</AppImageTool><Records><Record "
              "RecordName=\"Odd\"><BuildSteps>7</BuildSteps></Record></Records></Galdeck>");
    Open();
    EXPECT_EQ(window->RecordPopup()->List(0), fw::Text("Odd"));
    EXPECT_TRUE(window->FullBuildRadio()->Value());
    EXPECT_EQ(window->AppImageToolEdit()->GetText(), fw::Text("/t/appimagetool-x86_64.AppImage"));
    // The save writes the full build radio back as "0", not the 7 that was read.
    window->SaveDatabaseBtn()->Push();
    EXPECT_EQ(window->Records().Value(appimage::kBuildSteps, 1), fw::Text("0"));
    const std::string written = TempFolder::Read(OptionsPath());
    // The file is written with "\r" line ends, and DesktopDropRecord comes before AppImageTool.
    EXPECT_NE(written.find("\r<Galdeck>\r<DesktopDropRecord>0</DesktopDropRecord>\r<AppImageTool>/t/"),
              std::string::npos);
    // A record read without an identity is given one from its row and content.
    const std::string head = "\t<Record RecordName=\"Odd\" RecordId=\"";
    const size_t at = written.find(head);
    ASSERT_NE(at, std::string::npos);
    // The record's fixed body must start at the first quote after the id begins. The id can
    // therefore be any text without a quote, while every empty field is written as a self-closing
    // tag.
    EXPECT_EQ(
        written.find("\">\r\t\t<Source/>\r\t\t<Executable/>\r\t\t<Output/>\r"
                     "\t\t<ApplicationName/>\r\t\t<Category/>\r\t\t<ApplicationIcon/>\r\t\t<AppImageName/>\r"
                     "\t\t<BuildSteps>0</BuildSteps>\r\t\t<CodeSign>false</CodeSign>\r\t</Record>\r",
                     at + head.size()),
        written.find('"', at + head.size()));
}

// A build saves first, then checks the record as saved: a refused record is in the file, and
// nothing is built.
TEST_F(GaldeckWindowTest, ABuildSavesBeforeItsChecks) {
    // Only the output folder is filled, so the build saves that record, is refused for the empty
    // source, and enables the Build button again.
    Open();
    RecordingModalPresenter presenter;
    window->OutputFolderEdit()->SetText("/out");
    window->BuildBtn()->Push();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].message, fw::Text("Source Folder Path Empty"));
    EXPECT_NE(TempFolder::Read(OptionsPath()).find("<Output>/out</Output>"), std::string::npos);
    EXPECT_EQ(window->Records().Value(appimage::kOutput, 1), fw::Text("/out"));
    EXPECT_TRUE(window->BuildBtn()->Enabled());
}

TEST_F(GaldeckWindowTest, ABuildSavesTheRecordAndReportsCompletionLast) {
    Open();
    // Fill gives a project that passes every check, so the only box is the completion message. It
    // comes after the AppImage is written and the name is saved.
    Fill();
    RecordingModalPresenter presenter;
    window->BuildBtn()->Push();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].message, fw::Text("Build Completed"));
    EXPECT_TRUE(window->BuildBtn()->Enabled());
    EXPECT_TRUE(fs::exists(output + "/My-App.AppImage"));
    EXPECT_NE(TempFolder::Read(OptionsPath()).find("<AppImageName>My-App.AppImage</AppImageName>"),
              std::string::npos);
}

TEST(GaldeckExecutablePicker, StartsAtAnAbsolutePathAsItIs) {
    // An absolute executable is kept as it is, a relative one is joined to the source with "/",
    // and an empty one gives the source folder with a trailing "/".
    EXPECT_EQ(MainWindow::ExecutablePickerStart("/src", "/opt/app/run"), fw::Text("/opt/app/run"));
    EXPECT_EQ(MainWindow::ExecutablePickerStart("/src", "run"), fw::Text("/src/run"));
    EXPECT_EQ(MainWindow::ExecutablePickerStart("/src", ""), fw::Text("/src/"));
}

// A name the build refuses that reaches the record through the save before the build: from
// another copy's save, or from a hand edit of the options file while the window is open. The
// build checks the record it builds, after that save: it refuses with the field's message and
// writes nothing, in the output folder or beside it.
TEST_F(GaldeckWindowTest, ANameArrivingThroughTheSaveBeforeTheBuildIsRefused) {
    Open();
    Fill();
    // Saving before the second Open lets the other window load this filled record.
    window->SaveDatabaseBtn()->Push();
    // Kept because the second Open replaces window.
    const auto mine = window;
    Open();
    const auto other = window;
    const struct {
        const char* what;
        std::function<void()> feed;
    } cases[] = {
        {"another copy's save",
         [&] {
             // The other window's save puts a name with ".." parts into the shared file. This
             // window's build must pick it up through its own save before the checks.
             other->ApplicationNameEdit()->SetText("../../escaped2");
             other->SaveDatabaseBtn()->Push();
         }},
        {"a hand edit of the file",
         [&] {
             std::string text = TempFolder::Read(OptionsPath());
             const std::string from = "<ApplicationName>My App</ApplicationName>";
             ASSERT_NE(text.find(from), std::string::npos);
             // Swaps the saved name for ".." directly in the options file while both windows are
             // open.
             text.replace(text.find(from), from.size(), "<ApplicationName>..</ApplicationName>");
             tmp.Write("config/Brackwell/Galdeck.ini", text);
         }},
    };
    RecordingModalPresenter presenter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.feed();
        // Cleared so that only this case's boxes are counted.
        presenter.shown.clear();
        mine->BuildBtn()->Push();
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_EQ(presenter.shown[0].message, fw::Text("Invalid Application Name"));
        // Nothing is written: no AppDir, nothing in the output folder, and no .desktop file in the
        // temporary folder that holds it.
        EXPECT_FALSE(fs::exists(appDir));
        EXPECT_TRUE(fs::is_empty(output));
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(tmp.Path()))
            if (entry.path().extension() == ".desktop") beside.push_back(entry.path().string());
        EXPECT_TRUE(beside.empty()) << "nothing is written beside the output folder";
        EXPECT_TRUE(mine->BuildBtn()->Enabled());
        // The window shows the name that came in; mended, the record builds.
        mine->ApplicationNameEdit()->SetText("My App");
        mine->SaveDatabaseBtn()->Push();
    }
}

// The save before a build meets another copy's change of the same field. "Cancel" builds
// nothing: no box after the conflict's, nothing written, the window as it was. "Take Theirs"
// and "Keep Mine" save, and the build builds what was saved: the other copy's name (refused)
// or this copy's.
TEST_F(GaldeckWindowTest, TheConflictBoxBeforeABuildBuildsOnlyWhatItSaved) {
    // For each answer to the conflict box: the box the build then shows (null when nothing
    // follows) and the name this window shows afterwards.
    const struct {
        const char* answer;
        const char* built; // the second box, or none
        const char* name;
    } cases[] = {{"Cancel", nullptr, "Mine"},
                 {"Take Theirs", "Invalid Application Name", "../../escaped2"},
                 {"Keep Mine", "Build Completed", "Mine"}};
    RecordingModalPresenter presenter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The three lambdas set up the window with Fill, give the other copy's change of the name,
        // and give this copy's change of the same field.
        const auto mine = BuildAfterConflict(
            presenter, c.answer, c.built, [this](MainWindow&) { Fill(); },
            [](MainWindow& w) { w.ApplicationNameEdit()->SetText("../../escaped2"); },
            [](MainWindow& w) { w.ApplicationNameEdit()->SetText("Mine"); });
        EXPECT_EQ(mine->ApplicationNameEdit()->GetText(), fw::Text(c.name));
        // The AppImage exists only when the second box is "Build Completed". The null check covers
        // "Cancel", which has no second box.
        EXPECT_EQ(fs::exists(output + "/My-App.AppImage"),
                  c.built && std::string(c.built) == "Build Completed");
        // The output folder is emptied so the next case's AppImage check starts from nothing.
        fs::remove_all(output);
        fs::create_directories(output);
    }
}

} // namespace
