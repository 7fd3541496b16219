// Galdeck's 14 field checks in their order, with the names and values the build refuses.
#include "tools/appimage/FieldCheck.h"
#include "kit/RecordingModalPresenter.h"
#include "tests/appimage/AppImageTestSupport.h"
#include "tools/appimage/ExecutablePlace.h"
#include "tools/appimage/HelpTexts.h"

#include <filesystem>

#include <functional>
#include <gtest/gtest.h>

namespace {

using appimage::AppImageProject;

// Each case starts from a fresh copy of the workspace's project and changes only what it lists.
// Only one box is expected per refusal, so the table's order is the order the checks run in. The
// last case expects an empty message: that change must pass every check with no box shown.
TEST(GaldeckFieldCheck, EachCheckShowsItsMessageInOrder) {
    AppImageWorkspace w;
    // A path under the workspace's temporary folder that no case creates, so every "Missing" case
    // points at something absent.
    const std::string nothing = w.tmp / "nothing";
    // change edits the copied project; an empty message means the check must succeed and show
    // nothing.
    struct Case {
        std::function<void(AppImageProject&)> change;
        const char* message;
    } cases[] = {
        {[](auto& p) {
             // Both the source and the output are emptied, yet only the source's message is
             // expected. This shows that the checks stop at the first failure and that the source
             // check runs before the output check.
             p.source = "";
             p.output = "";
         },
         "Source Folder Path Empty"},
        {[&](auto& p) { p.source = nothing; }, "Source Folder Missing"},
        {[](auto& p) { p.source = p.source + "\n"; }, "Source Folder Missing"},
        {[](auto& p) { p.executable = ""; }, "Executable Path Empty"},
        {[&](auto& p) { p.executable = nothing; }, "Executable File Missing"},
        {[](auto& p) { p.executable = p.executable + "\nX=1"; }, "Executable File Missing"},
        {[](auto& p) { p.executable = p.applicationIcon; }, "Executable Outside Source Folder"},
        {[](auto& p) { p.executable = p.source; }, "Executable Outside Source Folder"},
        {[](auto& p) { p.executable = p.source + "/lib/../../icons/app.icon.png"; },
         "Executable Outside Source Folder"},
        {[](auto& p) { p.output = ""; }, "Output Folder Path Empty"},
        {[&](auto& p) { p.output = nothing; }, "Output Folder Missing"},
        {[](auto& p) { p.output = p.output + "\n"; }, "Output Folder Missing"},
        {[](auto& p) { p.output = p.source; }, "Output Folder Inside Source Folder"},
        {[](auto& p) { p.output = p.source + "/lib/"; }, "Output Folder Inside Source Folder"},
        {[](auto& p) { p.applicationName = ""; }, "Invalid Application Name"},
        {[](auto& p) { p.applicationName = "a/b"; }, "Invalid Application Name"},
        {[](auto& p) { p.applicationName = ".."; }, "Invalid Application Name"},
        {[](auto& p) { p.applicationName = "App\nExec=evil"; }, "Invalid Application Name"},
        {[](auto& p) { p.category = ""; }, "Invalid Category"},
        {[](auto& p) { p.category = "Utility\nExec=evil"; }, "Invalid Category"},
        {[](auto& p) { p.applicationIcon = ""; }, "Application Icon Path Empty"},
        {[&](auto& p) { p.applicationIcon = nothing; }, "Application Icon File Missing"},
        {[](auto& p) { p.applicationIcon = p.applicationIcon + "\r"; }, "Application Icon File Missing"},
        {[](auto& p) { p.appImageName = ""; }, "Invalid AppImage Name"},
        {[](auto& p) { p.appImageName = "../x.AppImage"; }, "Invalid AppImage Name"},
        {[](auto& p) { p.appImageName = "."; }, "Invalid AppImage Name"},
        {[](auto& p) { p.appImageName = "x\ny.AppImage"; }, "Invalid AppImage Name"},
        {[](auto& p) { p.appImageName = "Tool.App"; },
         "AppImage Name should include the file extension .AppImage"},
        {[](auto& p) { p.appImageTool = ""; }, "AppImageTool Undefined"},
        {[&](auto& p) { p.appImageTool = nothing; }, "AppImageTool Missing"},
        {[](auto& p) { p.appImageTool = p.appImageTool + "\r"; }, "AppImageTool Missing"},
        {[](auto& p) {
             // Two changes that must pass. The name "tool.appimage.old" is accepted, while
             // "Tool.App" above gets the extension message. The executable is set to the "lib"
             // folder below the source, which the placement test below treats as a folder under
             // the source.
             p.appImageName = "tool.appimage.old";
             p.executable = p.source + "/lib";
         },
         ""},
    };
    // The copy of w.project keeps one case's change from carrying into the next.
    for (const Case& c : cases) {
        AppImageProject p = w.project;
        c.change(p);
        // A new presenter for each case, so shown holds only the boxes from this case's check.
        RecordingModalPresenter presenter;
        // CheckFieldData must return true exactly when the expected message is the empty string
        // (*c.message == 0).
        EXPECT_EQ(appimage::CheckFieldData(p), *c.message == 0) << c.message;
        // ASSERT rather than EXPECT, so that shown[0] is never read when no box came. On a
        // mismatch the streamed text adds the message that was actually shown.
        ASSERT_EQ(presenter.shown.size(), *c.message ? 1u : 0u)
            << c.message << " / " << (presenter.shown.empty() ? "" : presenter.shown[0].message.ToUTF8());
        if (*c.message) {
            EXPECT_EQ(presenter.shown[0].message, fw::Text(c.message));
            // Every refusal box offers a single "OK" button.
            EXPECT_EQ(presenter.shown[0].buttons, std::vector<fw::Text>{"OK"});
        }
    }
}

// Where the copy into usr/bin puts the executable, with links on either side.
TEST(GaldeckExecutablePlace, IsThePathBelowTheSourceFolderAsTheCopyMakesIt) {
    AppImageWorkspace w;
    std::filesystem::create_directories(w.tmp / "elsewhere");
    // "source link" points at the source folder from outside it. "linked" sits inside the source
    // and leads out to "elsewhere".
    std::filesystem::create_directory_symlink(w.source, w.tmp / "source link");
    std::filesystem::create_directory_symlink(w.tmp / "elsewhere", w.source + "/linked");
    // below is the path expected under the source folder, or empty when the executable is not
    // strictly under it. A ".." is resolved through a link, not by text. For example,
    // "linked/../icons/app.icon.png" goes through "elsewhere" up to the temporary folder's icon,
    // so the result is "". By contrast, "lib/../run app" gives "run app", and "/./lib//data.txt"
    // gives "lib/data.txt".
    const struct {
        std::string source, executable;
        const char* below;
    } cases[] = {
        {w.source, w.source + "/run app", "run app"},
        {w.source + "/", w.source + "/./lib//data.txt", "lib/data.txt"},
        {w.source, w.source + "/lib/../run app", "run app"},
        {w.source, w.tmp / "source link/lib/data.txt", "lib/data.txt"},
        {w.tmp / "source link", w.source + "/run app", "run app"},
        {w.source, w.source + "/linked/app", "linked/app"},
        {w.source, w.source + "/linked/../icons/app.icon.png", ""},
        {w.source, w.tmp / "icons/app.icon.png", ""},
        {w.source, w.source, ""},
        {w.source, w.source + "/lib/..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appimage::PathBelowSource(c.source, c.executable), fw::Text(c.below)) << c.executable;
}

TEST(GaldeckHelpTexts, AreExactTypeosAndDoubleBlanksIncluded) {
    // Called before any text is read, because the texts are compared as fw::Text values.
    GlobalsZu::ZuAppInit();
    // The texts are compared character for character. That includes the two spaces between some
    // sentences and the blank lines that end the code sign text.
    EXPECT_EQ(
        appimage::SourceHelpText(),
        fw::Text(
            "Source Folder\n\nSelect a folder containing the main executable plus all supporting files and "
            "folders."));
    EXPECT_EQ(
        appimage::ExecutableHelpText(),
        fw::Text("Executable\n\nSelect the main executable that resides in the Source Folder.  To ensure all "
                 "required files are included, launch the executable from that folder."));
    EXPECT_EQ(appimage::ApplicationNameHelpText(),
              fw::Text("Application Name\n\nEnter the name that you want to assign to your executable in the "
                       "Desktop file."));
    EXPECT_EQ(appimage::CategoryHelpText(),
              fw::Text("Category\n\nAssign a category to your application so a launch screen knowns how to "
                       "organize it."));
    EXPECT_EQ(
        appimage::IconHelpText(),
        fw::Text("Application Icon\n\nSelect a 256 x 256 pixel PNG file to present your application on a "
                 "launch screen."));
    EXPECT_EQ(
        appimage::OutputFolderHelpText(),
        fw::Text("Output Folder\n\nSelect the Output folder where the generated AppImage file is stored.  "
                 "Distribute this file to users.\n\nDuring the build process, an intermediate AppDir folder "
                 "is also created in the Output folder."));
    EXPECT_EQ(appimage::AppImageNameHelpText(),
              fw::Text("AppImage Name\n\nThis file name is assigned to the generated AppImage."));
    // The appimagetool help ends with the download page appended after its last blank line.
    EXPECT_EQ(
        appimage::AppImageToolHelpText(),
        fw::Text("AppImageTool Path\n\nDownload the appimagetool to your computer, set the Execute flag in "
                 "Properties, then select the executable.\n\nDownload it here:\n\n") +
            appimage::AppImageToolDownloadPage());
    EXPECT_EQ(
        appimage::CodeSignHelpText(),
        fw::Text("Code Sign\n\nSet the Code Sign checkbox to Code Sign the generated AppImage.\n\nTo use "
                 "this feature, you will first need to generate a code sign certificate once with this "
                 "command from Terminal:\n\ngpg2 --full-gen-key\n\nIf gpg2 is not already installed, install "
                 "it with a Terminal command.  For Ubuntu, the command is: sudo apt install gnupg2\n\n"));
    EXPECT_EQ(
        appimage::AppImageToolNotFoundText(),
        fw::Text("appimagetool-x86_64.AppImage Not Found\n\nDownload appimagetool to your computer, set "
                 "Execute flag in Properties, then select the executable."));
    EXPECT_EQ(appimage::InvalidImageTypeText(),
              fw::Text("Invalid Image Type\n\nSelect a 256 x 256 pixel PNG image file."));
}

} // namespace
