// Galdeck's build on temporary folders with the stand-in appimagetool: the AppDir byte for
// byte, the command line the tool received, the texts' escaping, the AppDir's safety rules
// and every failure showing one message.
#include "tools/appimage/AppImageBuild.h"
#include "kit/RecordingModalPresenter.h"
#include "tests/appimage/AppImageTestSupport.h"
#include "tests/support/BindMount.h"
#include "tests/support/KilledBuild.h"
#include "tests/support/SharedFolders.h"
#include "tests/support/ShownMessages.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/SpecialEntries.h"
#include "tools/appimage/AppDirTexts.h"
#include "tools/appimage/AppImageFields.h"
#include "tools/common/FolderPlace.h"
#include "tools/common/WorkFolder.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <map>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using appimage::AppImageBuild;

int RunShell(const std::string& command) {
    return std::system(command.c_str());
}

class AppImageBuildTest : public ::testing::Test, public AppImageWorkspace {
  protected:
    bool Build() { return AppImageBuild(project).Run(); }
    RecordingModalPresenter presenter_;
};

TEST_F(AppImageBuildTest, FullBuildMakesTheAppDirAndTheAppImage) {
    project.codeSign = true;
    ASSERT_TRUE(Build());
    EXPECT_TRUE(presenter_.shown.empty());
    std::string execValue = source + "/run app";
    execValue.replace(execValue.find('$'), 1,
                      "\\\\$"); // a backslash before "$" inside the quotes, doubled by the string rule
    EXPECT_EQ(TempFolder::Read(appDir + "/My App.desktop"), "[Desktop Entry]\nName=My App\nExec=\"" +
                                                                execValue +
                                                                "\"\nIcon=app.icon\nType=Application\n"
                                                                "Categories=Utility;\n");
    EXPECT_EQ(TempFolder::Read(appDir + "/AppRun"),
              "#!/bin/bash\nSELF=$(readlink -f \"$0\")\nHERE=${SELF%/*}\n"
              "EXEC=\"${HERE}/usr/bin/run app\"\nexec \"${EXEC}\"\n");
    EXPECT_EQ(Mode(appDir + "/AppRun"), 0755);
    EXPECT_EQ(Mode(appDir + "/My App.desktop"), 0755);
    EXPECT_EQ(TempFolder::Read(appDir + "/app.icon.png"), "not really a png");
    EXPECT_EQ(TempFolder::Read(appDir + "/usr/bin/lib/data.txt"), "data");
    EXPECT_EQ(Mode(appDir + "/usr/bin/run app"), 0755);
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(appDir))
        top.push_back(e.path().filename().string());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"AppRun", "My App.desktop", "app.icon.png", "usr"}));
    EXPECT_EQ(TempFolder::Read(output + "/My-App.AppImage").rfind("STAND-IN APPIMAGE\nsigned=1\n", 0), 0u);
    // The tool writes into a folder of the build's own, reached through the folder held open.
    const std::string logged = TempFolder::Read(log);
    const std::string head =
        "ARCH=x86_64\n" + appDir + "\n--sign\n/proc/" + std::to_string(getpid()) + "/fd/";
    EXPECT_EQ(logged.rfind(head, 0), 0u) << logged;
    EXPECT_NE(logged.find("/My-App.AppImage\n--end--\n", head.size()), std::string::npos) << logged;
    EXPECT_EQ(Entries(output), (std::vector<std::string>{"My-App.AppDir", "My-App.AppImage"}));
}

// A tool that reports success but leaves no regular file at the name it was given fails the
// build: nothing reaches the AppImage's name, and the build's own folder is removed.
TEST_F(AppImageBuildTest, AToolOutputThatIsNoFileIsNotPlaced) {
    const std::string image = output + "/My-App.AppImage";
    const struct {
        const char* what;
        const char* script;
        const char* error;
    } cases[] = {
        {"a link", "ln -s /etc/passwd \"$out\"", "Invalid argument"},
        {"a folder", "mkdir \"$out\"", "Invalid argument"},
        {"a FIFO", "mkfifo \"$out\"", "Invalid argument"},
        {"nothing", ":", "No such file or directory"},
    };
    for (const auto& c : cases) {
        RecordingModalPresenter presenter;
        project.appImageTool =
            tmp.Write("tool", std::string("#!/bin/sh\nfor a; do out=$a; done\n") + c.script + "\n");
        chmod(project.appImageTool.ToUTF8().c_str(), 0755);
        EXPECT_FALSE(Build()) << c.what;
        EXPECT_EQ(ShownMessages(presenter),
                  std::vector<std::string>{"Cannot Write AppImage\n\n" + image + "\n\n" + c.error})
            << c.what;
        EXPECT_EQ(Entries(output), std::vector<std::string>{"My-App.AppDir"}) << c.what;
    }
}

// The AppImage's own name may take the longest legal name, beside the build's own folder.
TEST_F(AppImageBuildTest, AnAppImageNameOfTheLongestLegalLengthIsPlaced) {
    const std::string name = std::string(255 - std::string(".AppImage").size(), 'a') + ".AppImage";
    project.appImageName = name;
    ASSERT_TRUE(Build()) << ShownMessages(presenter_).size();
    const std::string image = output + "/" + name;
    EXPECT_EQ(TempFolder::Read(image).rfind("STAND-IN APPIMAGE\n", 0), 0u);
    EXPECT_EQ(Entries(output).size(), 2u) << "the AppDir and the AppImage, no folder of the build";
    for (auto& e : Entries(output))
        std::printf("%zu %s\n", e.size(), e.c_str());
}

// Names up to the longest legal one are copied into the AppDir.
TEST_F(AppImageBuildTest, LongNamesInTheSourceAreCopied) {
    for (size_t length : {250u, 255u}) {
        AppImageWorkspace w;
        RecordingModalPresenter presenter;
        const std::string name(length, 'n');
        fs::create_directories(w.source + "/" + name);
        w.tmp.Write("src $x 'q'/" + name + "/" + name, "inner");
        w.tmp.Write("src $x 'q'/lib/" + name, "file");
        EXPECT_TRUE(AppImageBuild(w.project).Run()) << length;
        EXPECT_TRUE(presenter.shown.empty()) << length;
        EXPECT_EQ(TempFolder::Read(w.appDir + "/usr/bin/" + name + "/" + name), "inner");
        EXPECT_EQ(TempFolder::Read(w.appDir + "/usr/bin/lib/" + name), "file");
    }
}

// A link planted at the AppImage's name is replaced by the AppImage, never written through;
// a folder there fails the build and stays as it was. No folder of the build is left.
TEST_F(AppImageBuildTest, TheAppImageIsNeverWrittenThroughALink) {
    const std::string image = output + "/My-App.AppImage";
    const std::string victim = tmp.Write("victim", "root's file");
    chmod(victim.c_str(), 0600);
    fs::create_symlink(victim, image);
    ASSERT_TRUE(Build());
    EXPECT_EQ(TempFolder::Read(victim), "root's file");
    EXPECT_EQ(Mode(victim), 0600);
    EXPECT_FALSE(fs::is_symlink(image));
    EXPECT_EQ(TempFolder::Read(image).rfind("STAND-IN APPIMAGE\n", 0), 0u);
    EXPECT_EQ(Mode(image), 0755);

    fs::remove(image);
    fs::create_directories(image + "/inside");
    EXPECT_FALSE(Build());
    EXPECT_EQ(ShownMessages(presenter_),
              std::vector<std::string>{"Cannot Write AppImage\n\n" + image + "\n\nIs a directory"});
    EXPECT_TRUE(fs::is_directory(image + "/inside"));
    EXPECT_EQ(Entries(output), (std::vector<std::string>{"My-App.AppDir", "My-App.AppImage"}));
}

TEST_F(AppImageBuildTest, TheDesktopEntryPassesTheValidator) {
    for (const char* name : {"plain", "with blank", "dollar$ and 'quote' and \"double\" and 100% é"}) {
        const std::string exec = source + "/" + name;
        tmp.Write("entry.desktop", appimage::DesktopEntryText("My App", exec, "app.png", "Utility").Bytes());
        const std::string command =
            "desktop-file-validate '" + (tmp / "entry.desktop") + "' > '" + (tmp / "validate.log") + "' 2>&1";
        EXPECT_EQ(RunShell(command), 0) << name << ": " << TempFolder::Read(tmp / "validate.log");
        EXPECT_EQ(TempFolder::Read(tmp / "validate.log").find("error"), std::string::npos) << name;
    }
}

TEST(AppDirTexts, ExecValueQuotesOnlyPathsWithReservedCharacters) {
    struct Case {
        const char* path;
        const char* value;
    } cases[] = {
        {"/opt/app/run", "/opt/app/run"},
        {"/opt/ünï/run-1.2_x", "/opt/ünï/run-1.2_x"},
        {"/opt/my app/run", "\"/opt/my app/run\""},
        {"/opt/a$b", "\"/opt/a\\\\$b\""},
        {"/opt/q\"d", "\"/opt/q\\\\\"d\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%", "/opt/100%%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(appimage::ExecValue(c.path), fw::Text(c.value)) << c.path;
}

TEST(AppDirTexts, AppRunEscapesTheNameInsideItsQuotes) {
    EXPECT_EQ(appimage::ShellDoubleQuoted("run app-1.2 é"), fw::Text("run app-1.2 é"));
    EXPECT_EQ(appimage::ShellDoubleQuoted("a\"b$c`d\\e"), fw::Text("a\\\"b\\$c\\`d\\\\e"));
}

TEST_F(AppImageBuildTest, ANameThatLooksLikeACommandRunsNoCommand) {
    const std::string name = "\"$(touch pwned)\"`touch pwned2`\\";
    tmp.Write("src $x 'q'/" + name, "#!/bin/sh\necho ran > \"$RAN_FILE\"\n");
    chmod((source + "/" + name).c_str(), 0755);
    project.executable = source + "/" + name;
    project.buildSteps = appimage::kAppDirOnly;
    ASSERT_TRUE(Build());
    const std::string ran = tmp / "ran";
    const std::string command = "cd '" + tmp.Path() + "' && RAN_FILE='" + ran + "' '" + appDir + "/AppRun'";
    EXPECT_EQ(RunShell(command), 0);
    EXPECT_EQ(TempFolder::Read(ran), "ran\n") << "AppRun starts the executable of that name";
    for (const char* planted : {"pwned", "pwned2"}) {
        EXPECT_FALSE(fs::exists(tmp / planted));
        EXPECT_FALSE(fs::exists(appDir + "/" + planted));
    }
}

TEST_F(AppImageBuildTest, AFullBuildReplacesTheOldAppDirAndAppDirOnlyRunsNoTool) {
    fs::create_directories(appDir + "/usr/bin");
    tmp.Write("out put/My-App.AppDir/usr/bin/stale", "old");
    project.buildSteps = appimage::kAppDirOnly;
    ASSERT_TRUE(Build());
    EXPECT_FALSE(fs::exists(appDir + "/usr/bin/stale"));
    EXPECT_FALSE(fs::exists(log)) << "appimagetool does not run";
    EXPECT_FALSE(fs::exists(output + "/My-App.AppImage"));

    tmp.Write("out put/My-App.AppDir/hand-edit", "kept");
    project.buildSteps = appimage::kAppImageOnly;
    ASSERT_TRUE(Build());
    EXPECT_TRUE(fs::exists(appDir + "/hand-edit")) << "an AppImage-only build packs the AppDir as it is";
    EXPECT_TRUE(fs::exists(output + "/My-App.AppImage"));
}

// A full or AppDir-only build deletes the old AppDir: one that holds an input of the build is
// refused before anything is deleted, naming the input, and the old AppDir stays whole.
TEST(AppImageBuildInputs, InputsInsideTheOldAppDirAreRefusedAndKept) {
    // Each case places one input inside the old AppDir and returns its path.
    const struct {
        const char* field;
        std::function<std::string(AppImageWorkspace&)> place;
    } cases[] = {
        {"Source Folder",
         [](auto& w) {
             fs::copy(w.source, w.appDir + "/usr/bin", fs::copy_options::recursive);
             w.project.source = w.appDir + "/usr/bin";
             w.project.executable = w.appDir + "/usr/bin/run app";
             return w.appDir + "/usr/bin";
         }},
        {"Executable", // inside the source through a link into the old AppDir
         [](auto& w) {
             fs::copy(w.source, w.appDir + "/usr/bin", fs::copy_options::recursive);
             fs::create_directory_symlink(w.appDir + "/usr/bin", w.source + "/old");
             w.project.executable = w.source + "/old/run app";
             return w.source + "/old/run app";
         }},
        {"Application Icon",
         [](auto& w) {
             fs::copy_file(w.project.applicationIcon.ToUTF8(), w.appDir + "/icon.png");
             w.project.applicationIcon = w.appDir + "/icon.png";
             return w.appDir + "/icon.png";
         }},
        {"AppImageTool",
         [](auto& w) {
             fs::copy_file(w.project.appImageTool.ToUTF8(), w.appDir + "/appimagetool");
             w.project.appImageTool = w.appDir + "/appimagetool";
             return w.appDir + "/appimagetool";
         }},
        {"Application Icon", // a link beside the project to the only copy in the old AppDir
         [](auto& w) {
             fs::copy_file(w.project.applicationIcon.ToUTF8(), w.appDir + "/only-copy.png");
             fs::create_symlink(w.appDir + "/only-copy.png", w.tmp / "icons/link.png");
             w.project.applicationIcon = w.tmp / "icons/link.png";
             return w.tmp / "icons/link.png";
         }},
        {"AppImageTool", // the same through a relative link
         [](auto& w) {
             fs::copy_file(w.project.appImageTool.ToUTF8(), w.appDir + "/tool");
             fs::create_symlink("../out put/My-App.AppDir/tool", w.tmp / "icons/tool");
             w.project.appImageTool = w.tmp / "icons/tool";
             return w.tmp / "icons/tool";
         }},
        {"Application Icon", // a bare name, the old AppDir being the working folder
         [](auto& w) {
             fs::copy_file(w.project.applicationIcon.ToUTF8(), w.appDir + "/rel.png");
             fs::current_path(w.appDir);
             w.project.applicationIcon = "rel.png";
             return std::string("rel.png");
         }},
    };
    const fs::path workingFolder = fs::current_path();
    for (const auto& c : cases) {
        for (int steps : {appimage::kFullBuild, appimage::kAppDirOnly}) {
            AppImageWorkspace w;
            fs::create_directories(w.appDir + "/usr");
            const std::string path = c.place(w);
            w.project.buildSteps = steps;
            RecordingModalPresenter presenter;
            EXPECT_FALSE(AppImageBuild(w.project).Run()) << c.field;
            EXPECT_EQ(ShownMessages(presenter),
                      std::vector<std::string>{std::string(c.field) + " Inside AppDir\n\n" + path});
            EXPECT_TRUE(fs::exists(path)) << c.field << " is kept";
            EXPECT_FALSE(fs::exists(w.log)) << "appimagetool does not run";
            fs::current_path(workingFolder);
        }
    }
}

TEST_F(AppImageBuildTest, AnInputBesideAnAppDirLinkIsRefusedAndTheLinkIsReplacedNotFollowed) {
    const std::string target = tmp / "elsewhere";
    fs::create_directories(target);
    tmp.Write("elsewhere/keep", "mine");
    fs::create_directory_symlink(target, appDir);
    project.applicationIcon = appDir + "/keep";
    EXPECT_FALSE(Build()) << "the icon's path leads through the link that the build deletes";
    EXPECT_EQ(ShownMessages(presenter_),
              std::vector<std::string>{"Application Icon Inside AppDir\n\n" + appDir + "/keep"});

    project.applicationIcon = tmp / "icons/app.icon.png";
    presenter_.shown.clear();
    ASSERT_TRUE(Build());
    EXPECT_FALSE(fs::is_symlink(appDir));
    EXPECT_TRUE(fs::exists(appDir + "/AppRun"));
    EXPECT_EQ(TempFolder::Read(target + "/keep"), "mine") << "the link's target is left as it was";
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1);
}

// AppRun starts the executable where the copy puts it, below the source folder's top too.
TEST_F(AppImageBuildTest, AppRunStartsAnExecutableInASubFolder) {
    fs::create_directories(source + "/bin2");
    fs::copy_file(source + "/run app", source + "/bin2/app $1");
    project.executable = source + "/bin2/app $1";
    project.buildSteps = appimage::kAppDirOnly;
    ASSERT_TRUE(Build());
    EXPECT_EQ(TempFolder::Read(appDir + "/AppRun"),
              "#!/bin/bash\nSELF=$(readlink -f \"$0\")\nHERE=${SELF%/*}\n"
              "EXEC=\"${HERE}/usr/bin/bin2/app \\$1\"\nexec \"${EXEC}\"\n");
    const std::string ran = tmp / "ran";
    EXPECT_EQ(RunShell("RAN_FILE='" + ran + "' '" + appDir + "/AppRun'"), 0);
    EXPECT_EQ(TempFolder::Read(ran), "ran\n");
}

// An output folder that is the source itself: the source would hold the AppDir and the
// AppImage, so the build is refused before anything is written, with the folder named.
TEST_F(AppImageBuildTest, AnOutputThatIsTheSourceIsRefused) {
    project.output = source;
    const auto before = Entries(source);
    EXPECT_FALSE(Build());
    EXPECT_EQ(ShownMessages(presenter_),
              std::vector<std::string>{std::string(toolparts::kOutputInsideSource) + "\n\n" + source});
    EXPECT_EQ(Entries(source), before);
}

// The copy stores what links lead to, so a looping link cannot be held as the source holds
// it: like every entry the copy would pass over, it stops the build and is named.
TEST_F(AppImageBuildTest, EntriesTheCopyCannotReproduceStopTheBuildAndAreNamed) {
    for (const SpecialCase& c : kSpecialCases) {
        for (const std::string& name : {"lib/" + std::string(c.name), "." + std::string(c.name)}) {
            AppImageWorkspace w;
            RecordingModalPresenter presenter;
            const std::string path = w.source + "/" + name;
            MakeSpecialEntry(c.kind, path);
            testing::internal::CaptureStderr();
            EXPECT_FALSE(AppImageBuild(w.project).Run()) << name;
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(ShownMessages(presenter), std::vector<std::string>{"Cannot Create bin folder."})
                << name;
            EXPECT_NE(err.find("Cannot Create bin folder: "), std::string::npos) << err;
            EXPECT_NE(err.find(path + c.says), std::string::npos) << err;
            EXPECT_FALSE(fs::exists(w.log)) << "appimagetool does not run";
        }
    }
}

TEST_F(AppImageBuildTest, HiddenEntriesAndLinksAreCopiedWhole) {
    tmp.Write("src $x 'q'/.settings", "s");
    tmp.Write("elsewhere.txt", "e");
    fs::create_symlink(tmp / "elsewhere.txt", source + "/lib/linked.txt");
    ASSERT_TRUE(Build());
    EXPECT_EQ(TempFolder::Read(appDir + "/usr/bin/.settings"), "s");
    EXPECT_FALSE(fs::is_symlink(appDir + "/usr/bin/lib/linked.txt"));
    EXPECT_EQ(TempFolder::Read(appDir + "/usr/bin/lib/linked.txt"), "e");
}

// A folder of the source bind-mounted at the AppDir's place: the copy's walk meets the AppDir
// there, so the build is refused before anything is written, with the folder named, and the
// mounted folder keeps exactly what it held.
TEST_F(AppImageBuildTest, AnAppDirMountedFromTheSourceIsRefused) {
    fs::create_directories(appDir);
    BindMount mounted(source + "/lib", appDir);
    if (!mounted.Mounted()) GTEST_SKIP() << "mount --bind is not permitted here";
    const auto before = Entries(source + "/lib");
    EXPECT_FALSE(Build());
    EXPECT_EQ(
        ShownMessages(presenter_),
        std::vector<std::string>{std::string(toolparts::kOutputInsideSource) + "\n\n" + source + "/lib"});
    EXPECT_EQ(Entries(source + "/lib"), before);
    EXPECT_FALSE(fs::exists(output + "/My-App.AppImage"));
}

// The other way round: a folder of the old AppDir bind-mounted elsewhere and built as the
// source. Replacing the old AppDir would empty the source; the build is refused before
// anything is written, and the source keeps what it held.
TEST_F(AppImageBuildTest, ASourceMountedFromInsideTheAppDirIsRefused) {
    ASSERT_TRUE(Build());
    const std::string mnt = output + "/../mnt";
    fs::create_directories(mnt);
    BindMount mounted(appDir + "/usr/bin", mnt);
    if (!mounted.Mounted()) GTEST_SKIP() << "mount --bind is not permitted here";
    const auto before = Entries(mnt);
    project.source = mnt;
    project.executable = mnt + "/run app";
    presenter_.shown.clear();
    EXPECT_FALSE(Build());
    EXPECT_EQ(ShownMessages(presenter_),
              std::vector<std::string>{std::string(toolparts::kOutputInsideSource) + "\n\n" + mnt});
    EXPECT_EQ(Entries(mnt), before);
}

TEST_F(AppImageBuildTest, EachFailureShowsOneMessageAndNoBuildIsReported) {
    struct Case {
        const char* what;
        std::function<void(AppImageWorkspace&)> setUp;
        std::function<std::string(AppImageWorkspace&)> message;
    } cases[] = {
        {"AppDir is the source folder",
         [](auto& w) {
             w.project.source = w.appDir;
             fs::create_directories(w.appDir);
             w.project.executable = w.tmp.Write("out put/My-App.AppDir/keep", "k");
         },
         [](auto& w) { return "Source Folder Inside AppDir\n\n" + w.appDir; }},
        {"executable outside the source folder",
         [](auto& w) { w.project.executable = w.project.applicationIcon; },
         [](auto&) { return std::string("Executable Outside Source Folder"); }},
        {"icon gone", [](auto& w) { fs::remove(w.project.applicationIcon.ToUTF8()); },
         [](auto&) { return std::string("Cannot copy icon."); }},
        {"desktop entry cannot be written",
         [](auto& w) { w.project.applicationName = std::string(300, 'n'); },
         [](auto&) { return std::string("Error Creating Desktop file."); }},
        {"AppImage only without an AppDir", [](auto& w) { w.project.buildSteps = appimage::kAppImageOnly; },
         [](auto& w) { return "AppDir Folder Missing\n\n" + w.appDir; }},
        {"appimagetool fails",
         [](auto& w) {
             w.project.appImageTool =
                 w.tmp.Write("appimagetool-x86_64.AppImage", "#!/bin/sh\necho broken >&2\nexit 3\n");
             chmod(w.project.appImageTool.ToUTF8().c_str(), 0755);
         },
         [](auto&) { return std::string("broken\n"); }},
    };
    for (const Case& c : cases) {
        AppImageWorkspace w;
        RecordingModalPresenter presenter;
        c.setUp(w);
        EXPECT_FALSE(AppImageBuild(w.project).Run()) << c.what;
        EXPECT_EQ(ShownMessages(presenter), std::vector<std::string>{c.message(w)}) << c.what;
    }
    AppImageWorkspace w;
    w.project.applicationName = std::string(300, 'n');
    RecordingModalPresenter presenter;
    AppImageBuild(w.project).Run();
    EXPECT_TRUE(fs::exists(w.appDir + "/AppRun")) << "a failed desktop entry still leaves the start script";
    EXPECT_FALSE(fs::exists(w.output + "/My-App.AppImage"));
}

} // namespace

namespace {

// A source link to the output folder (or into it) is refused build after build, named in
// the message, before the old AppDir is touched: no build copies the one before.
TEST_F(AppImageBuildTest, ASourceLinkIntoTheOutputIsRefusedEveryBuild) {
    ASSERT_TRUE(Build());
    for (const std::string& target : {output, output + "/My-App.AppImage"}) {
        fs::remove(source + "/outlink");
        fs::create_symlink(target, source + "/outlink");
        for (int build = 1; build <= 2; ++build) {
            presenter_.shown.clear();
            testing::internal::CaptureStderr();
            EXPECT_FALSE(Build()) << target;
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(
                ShownMessages(presenter_),
                std::vector<std::string>{"Output Folder Inside Source Folder\n\n" + source + "/outlink"});
            EXPECT_NE(err.find(source + "/outlink\" leads to the output folder"), std::string::npos) << err;
            EXPECT_TRUE(fs::exists(appDir + "/AppRun")) << "the old AppDir is kept";
            EXPECT_FALSE(fs::exists(appDir + "/usr/bin/outlink"));
        }
    }
    fs::remove(source + "/outlink");
    fs::create_symlink(tmp / "icons", source + "/outlink");
    EXPECT_TRUE(Build()) << "a link that leads elsewhere is copied";
    EXPECT_EQ(TempFolder::Read(appDir + "/usr/bin/outlink/app.icon.png"), "not really a png");
}

} // namespace

namespace {

// A build killed (SIGKILL) at each of its steps, on the normal disk and on a ramfs (no user
// extended attributes), then built again: nothing temporary ever stands in the AppDir, the
// next build removes the dead build's work folder and ships, and the user's own file in the
// output folder stays as it was.
TEST(AppImageKilledBuild, LeavesNothingTheNextBuildKeeps) {
    const std::string work = ".galdeck-build-";
    const auto inWork = [work](AppImageWorkspace& w, const std::string& below) {
        const std::string folder = EntryStarting(w.output, work);
        return !folder.empty() && fs::exists(folder + "/" + below);
    };
    struct Step {
        const char* what;
        bool waitingTool;
        std::function<bool(AppImageWorkspace&)> seen;
    };
    const Step steps[] = {
        {"the walk", false, [](AppImageWorkspace&) { return true; }},
        {"the copy", false, [&](AppImageWorkspace& w) { return inWork(w, "My-App.AppDir/usr/bin/lib"); }},
        {"appimagetool", true, [](AppImageWorkspace& w) { return fs::exists(w.tmp / "started"); }},
        {"the rename", false, [&](AppImageWorkspace& w) { return inWork(w, "My-App.AppImage"); }},
    };
    for (const bool ramfs : {false, true}) {
        SCOPED_TRACE(ramfs ? "on ramfs" : "on the disk");
        // One workspace per file system, built once: each step starts from what the step before
        // it shipped, which that step checked to be a whole build beside the user's file and
        // nothing else, as a first build leaves it.
        AppImageWorkspace w;
        RecordingModalPresenter presenter;
        std::optional<RamfsMount> mount;
        if (ramfs) mount.emplace(w.output);
        if (ramfs && !(mount->mounted && mount->keepsNoUserAttributes)) GTEST_SKIP() << "ramfs needs root";
        for (int i = 0; i < 300; ++i)
            fs::create_directories(w.source + "/many/" + std::to_string(i));
        fs::resize_file(w.tmp.Write("src $x 'q'/lib/big", ""), 8 << 20);
        ASSERT_TRUE(AppImageBuild(w.project).Run());
        w.tmp.Write("out put/mine.txt", "the user's");
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            presenter.shown.clear();
            appimage::AppImageProject project = w.project;
            if (step.waitingTool) {
                project.appImageTool = w.tmp.Write(
                    "waiting-tool", "#!/bin/sh\necho $$ > '" + w.tmp / "started.pid" + "'\n: > '" +
                                        w.tmp / "started" +
                                        "'\ni=0\nwhile [ $i -lt 1200 ]; do i=$((i + 1)); sleep 0.05; done\n" +
                                        "exec '" + w.project.appImageTool.ToUTF8() + "' \"$@\"\n");
                chmod(project.appImageTool.ToUTF8().c_str(), 0755);
            }
            KillBuildWhen([&] { AppImageBuild(project).Run(); }, [&] { return step.seen(w); });
            if (step.waitingTool) kill(std::stoi(TempFolder::Read(w.tmp / "started.pid")), SIGKILL);
            EXPECT_EQ(LeftBehind(w.appDir, {".tmp-", work.c_str()}), "") << "nothing temporary is shipped";
            if (const std::string dead = EntryStarting(w.output, work); !dead.empty())
                AwaitFreeLock(dead + "/" + toolparts::WorkFolder::kLockFile);
            ASSERT_TRUE(AppImageBuild(w.project).Run());
            EXPECT_EQ(ShownMessages(presenter), std::vector<std::string>{});
            EXPECT_EQ(LeftBehind(w.output, {".tmp-", work.c_str()}), "");
            ASSERT_EQ(Entries(w.output),
                      (std::vector<std::string>{"My-App.AppDir", "My-App.AppImage", "mine.txt"}));
            EXPECT_EQ(TempFolder::Read(w.output + "/mine.txt"), "the user's");
            EXPECT_EQ(fs::file_size(w.appDir + "/usr/bin/lib/big"), 8u << 20);
        }
    }
}

// Builds in the folders users share, as two users: one's build killed midway leaves its work
// folder dead; the other builds twice in a row beside it, then the first builds twice in a
// row, which removes its own dead folder. Nothing is refused for the folder's mode bits.
TEST(AppImageSharedOutputFolder, BothUsersBuildAndADeadBuildBlocksNoOne) {
    if (geteuid() != 0) GTEST_SKIP() << "builds as two users need root";
    for (const SharedFolderKind& kind : SharedFolderKinds()) {
        SCOPED_TRACE(kind.what);
        AppImageWorkspace w;
        RecordingModalPresenter presenter;
        chmod(w.tmp.Path().c_str(), 0755);
        chmod(w.tmp.Write("appimagetool.log", "").c_str(), 0666);
        // The users run the tool from the test's folder: the suite's own tree may lie where only
        // its owner reaches (a clone in a home folder or a private temporary folder).
        const std::string tool =
            w.tmp.Write("appimagetool-x86_64.AppImage", TempFolder::Read(w.project.appImageTool.Bytes()));
        chmod(tool.c_str(), 0755);
        w.project.appImageTool = fw::Text(tool);
        ASSERT_TRUE(kind.make(w.output));
        const std::string deadA = ".galdeck-build-" + std::to_string(kUserA) + "-";
        // Killed once its work folder holds the lock file; a build that got further (the source
        // is small) shipped, which the other user may not replace: it goes, and it runs again.
        std::vector<std::string> dead;
        for (int attempt = 0; attempt < 5 && dead.empty(); ++attempt) {
            KillBuildOf(
                kUserA, [&] { AppImageBuild(w.project).Run(); },
                [&] {
                    const std::vector<std::string> work = EntriesStarting(w.output, deadA);
                    return !work.empty() &&
                           fs::exists(w.output + "/" + work[0] + "/" + toolparts::WorkFolder::kLockFile);
                });
            fs::remove_all(w.appDir);
            fs::remove(w.output + "/My-App.AppImage");
            dead = EntriesStarting(w.output, deadA);
        }
        ASSERT_EQ(dead.size(), 1u);
        AwaitFreeLock(w.output + "/" + dead[0] + "/" + toolparts::WorkFolder::kLockFile);
        const auto build = [&] {
            const bool built = AppImageBuild(w.project).Run();
            for (const std::string& shown : ShownMessages(presenter))
                std::fprintf(stderr, "shown: %s\n", shown.c_str());
            return built && ShownMessages(presenter).empty() && fs::exists(w.appDir + "/AppRun");
        };
        for (int round = 0; round < 2; ++round)
            EXPECT_TRUE(RunAs(kUserB, build)) << "the other user, build " << round + 1;
        EXPECT_EQ(EntriesStarting(w.output, deadA), dead) << "another user's folder is left alone";
        // The other user's results, which the first may not replace.
        fs::remove_all(w.appDir);
        fs::remove(w.output + "/My-App.AppImage");
        for (int round = 0; round < 2; ++round)
            EXPECT_TRUE(RunAs(kUserA, build)) << "the first user, build " << round + 1;
        EXPECT_EQ(EntriesStarting(w.output, ".galdeck-build-"), std::vector<std::string>{})
            << "the dead build's folder went with its user's next build";
        EXPECT_EQ(Entries(w.output), (std::vector<std::string>{"My-App.AppDir", "My-App.AppImage"}));
    }
}

// A file made immutable (chattr +i) while the object lives, reached through its descriptor
// wherever it is moved; `set` is false where the file system keeps no such flag.
struct ImmutableFile {
    explicit ImmutableFile(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        int flags = 0;
        set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
              (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    }
    ~ImmutableFile() {
        int flags = 0;
        if (set && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) close(fd);
    }
    int fd;
    bool set = false;
};

// Every path under the folder with the content of its files.
std::map<std::string, std::string> Tree(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        tree[fs::relative(e.path(), folder).string()] =
            e.is_regular_file() ? TempFolder::Read(e.path().string()) : std::string("<folder>");
    return tree;
}

// An old AppDir holding a file that cannot be removed: the new AppDir takes its place whole,
// and what is left of the old one is moved beside it and named, with the cause; the next build
// goes through. Until the new one is in place, the old one is never touched.
TEST_F(AppImageBuildTest, AnOldAppDirThatCannotBeRemovedGivesWayToTheNewOneWhole) {
    project.buildSteps = appimage::kAppDirOnly;
    ASSERT_TRUE(Build());
    tmp.Write("out put/My-App.AppDir/stuck", "immutable");
    const ImmutableFile stuck(appDir + "/stuck");
    if (!stuck.set) GTEST_SKIP() << "no immutable files here";
    tmp.Write("src $x 'q'/new.txt", "new");
    EXPECT_FALSE(Build());
    const std::string old = output + "/My-App.AppDir.old";
    EXPECT_EQ(
        ShownMessages(presenter_),
        std::vector<std::string>{"Error Creating AppDir folder.\n\n" + old +
                                 "/stuck\n\nOperation not permitted.\n\nThe new AppDir is in place. What is "
                                 "left of the old one is in " +
                                 old + "."});
    const std::map<std::string, std::string> built = Tree(appDir);
    for (const char* path :
         {"AppRun", "My App.desktop", "app.icon.png", "usr/bin/run app", "usr/bin/new.txt"})
        EXPECT_EQ(built.count(path), 1u) << path;
    EXPECT_EQ(built.count("stuck"), 0u);
    EXPECT_EQ(Tree(old), (std::map<std::string, std::string>{{"stuck", "immutable"}}));
    EXPECT_EQ(Entries(output), (std::vector<std::string>{"My-App.AppDir", "My-App.AppDir.old"}));
    presenter_.shown.clear();
    EXPECT_TRUE(Build());
    EXPECT_EQ(ShownMessages(presenter_), std::vector<std::string>{});
}

// A file system that fills midway through the copy: the build fails and the old AppDir is as
// it was, whole; nothing of the build is left.
TEST_F(AppImageBuildTest, AFileSystemThatFillsMidwayLeavesTheOldAppDirWhole) {
    project.buildSteps = appimage::kAppDirOnly;
    const SmallFileSystem small(output, 1 << 20);
    if (!small.Mounted()) GTEST_SKIP() << "mounting needs root";
    ASSERT_TRUE(Build());
    const std::map<std::string, std::string> before = Tree(appDir);
    fs::resize_file(tmp.Write("src $x 'q'/lib/big", ""), 2 << 20);
    EXPECT_FALSE(Build());
    EXPECT_EQ(ShownMessages(presenter_), std::vector<std::string>{"Cannot Create bin folder."});
    EXPECT_EQ(Tree(appDir), before);
    EXPECT_EQ(Entries(output), std::vector<std::string>{"My-App.AppDir"});
}

// An old AppDir that cannot be moved (a mount point): the build fails naming it with the
// cause, and the old AppDir is whole, as it was; the new one is not kept.
TEST_F(AppImageBuildTest, AnOldAppDirThatCannotBeMovedStaysWhole) {
    project.buildSteps = appimage::kAppDirOnly;
    ASSERT_TRUE(Build());
    const std::map<std::string, std::string> before = Tree(appDir);
    const BindMount mounted(appDir, appDir);
    if (!mounted.Mounted()) GTEST_SKIP() << "mounting needs root";
    tmp.Write("src $x 'q'/new.txt", "new");
    EXPECT_FALSE(Build());
    EXPECT_EQ(
        ShownMessages(presenter_),
        std::vector<std::string>{"Error Creating AppDir folder.\n\n" + appDir +
                                 "\n\nDevice or resource busy.\n\nThe old AppDir is unchanged, and the new "
                                 "one is not kept."});
    EXPECT_EQ(Tree(appDir), before);
    EXPECT_EQ(Entries(output), std::vector<std::string>{"My-App.AppDir"});
}

} // namespace
