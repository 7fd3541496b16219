// Sarnfold's field checks and output-folder build on temporary folders: the messages in
// their order, the output folder's content with zip and the runtime copies run for real,
// and every failing step showing one message and no "Success".
#include "tools/assembler/OutputFolderBuild.h"
#include "framework/core/EventLoop.h"
#include "kit/RecordingModalPresenter.h"
#include "tests/support/BindMount.h"
#include "tests/support/KilledBuild.h"
#include "tests/support/SharedFolders.h"
#include "tests/support/ShownMessages.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/SpecialEntries.h"
#include "tests/support/TempFolder.h"
#include "tools/assembler/FieldCheck.h"
#include "tools/common/FolderPlace.h"
#include "tools/common/SourceTreeCheck.h"
#include "tools/common/WorkFolder.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using assembler::OutputFolderBuild;

// The entry names of a zip archive, as unzip lists them.
std::set<std::string> ZipEntries(const std::string& archive) {
    std::set<std::string> names;
    const std::string command = "unzip -Z1 '" + archive + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    char line[4096];
    while (pipe && fgets(line, sizeof line, pipe)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        names.insert(name);
    }
    if (pipe) pclose(pipe);
    return names;
}

// Every path under the folder, relative to it, with its size for files.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string size = e.is_regular_file() ? " " + std::to_string(e.file_size()) : "";
        paths.insert(fs::relative(e.path(), folder).string() + size);
    }
    return paths;
}

// Whether a temporary entry or a work folder of the build is left in the folder.
bool HasLeftover(const std::string& folder) {
    std::error_code none;
    for (const auto& e : fs::directory_iterator(folder, none)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(".tmp-", 0) == 0 || name.rfind(".sarnfold-build-", 0) == 0) return true;
    }
    return false;
}

// A message box's first part (the failure) and the rest (the path and the cause), split at
// the first empty line.
std::pair<std::string, std::string> Parts(const std::string& message) {
    const size_t gap = message.find("\n\n");
    return gap == std::string::npos ? std::pair{message, std::string()}
                                    : std::pair{message.substr(0, gap), message.substr(gap + 2)};
}

// Bytes no compression makes smaller.
std::string Noise(size_t size) {
    std::mt19937 bytes(7);
    std::string noise(size, '\0');
    for (char& b : noise)
        b = static_cast<char>(bytes());
    return noise;
}

int Mode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// The assembler's folder with the template and the runtime beside it, a source folder with
// awkward names, and an output folder.
struct Workspace {
    Workspace() {
        fs::create_directories(tmp_ / "tool/Skellet/Skellet Libs");
        tmp_.Write("tool/Skellet/Skellet", "launcher");
        chmod((tmp_ / "tool/Skellet/Skellet").c_str(), 0755);
        for (const char* folder : {"TernvaleRT Libs", "TernvaleRT Resources", "Extensions"})
            fs::create_directories(tmp_ / "tool/TernvaleRT" + "/" + folder);
        tmp_.Write("tool/TernvaleRT/TernvaleRT", "runtime");
        chmod((tmp_ / "tool/TernvaleRT/TernvaleRT").c_str(), 0751);
        tmp_.Write("tool/TernvaleRT/TernvaleRT Libs/libx.so", "lib");
        chmod((tmp_ / "tool/TernvaleRT/TernvaleRT Libs/libx.so").c_str(), 0640);
        tmp_.Write("tool/TernvaleRT/Extensions/ext", "ext");
        fs::create_directories(source_ + "/sub/.hidden-dir");
        tmp_.Write("src 'a' $b -c é/main.txt", "main");
        tmp_.Write("src 'a' $b -c é/-dash", "dash");
        tmp_.Write("src 'a' $b -c é/.top-hidden", "hidden");
        tmp_.Write("src 'a' $b -c é/sub/.hidden-dir/f", "f");
        fs::create_directories(output_);
    }
    bool Build(const std::string& application = "/apps/My \"App\" $x") {
        return OutputFolderBuild(source_, application, output_, tmp_ / "tool/").Run();
    }

    TempFolder tmp_;
    std::string source_ = tmp_ / "src 'a' $b -c é";
    std::string output_ = tmp_ / "out -put";
    std::string app_ = output_ + "/My \"App\" $x";
    RecordingModalPresenter presenter_;
};

class OutputFolderBuildTest : public ::testing::Test, public Workspace {};

TEST_F(OutputFolderBuildTest, BuildsTheApplicationFolder) {
    EXPECT_TRUE(Build());
    EXPECT_EQ(ShownMessages(presenter_), std::vector<std::string>{"Success"});
    EXPECT_EQ(TempFolder::Read(app_ + "/Skellet"), "launcher");
    EXPECT_EQ(Mode(app_ + "/Skellet"), 0755);
    const std::string libs = app_ + "/Skellet Libs/";
    EXPECT_EQ(ZipEntries(libs + "SkelletData2"),
              (std::set<std::string>{"-dash", "main.txt", "sub/", "sub/.hidden-dir/", "sub/.hidden-dir/f"}));
    EXPECT_FALSE(fs::exists(libs + "SkelletData2.zip"));
    EXPECT_EQ(TempFolder::Read(libs + "TernvaleRT"), "runtime");
    EXPECT_EQ(Mode(libs + "TernvaleRT"), 0751);
    EXPECT_EQ(Mode(libs + "TernvaleRT Libs/libx.so"), 0640);
    EXPECT_TRUE(fs::is_directory(libs + "TernvaleRT Resources"));
    EXPECT_EQ(TempFolder::Read(libs + "Extensions/ext"), "ext");
}

TEST_F(OutputFolderBuildTest, ASecondBuildReplacesTheArchiveAndShipsNoStaleEntries) {
    ASSERT_TRUE(Build());
    fs::remove(source_ + "/main.txt");
    tmp_.Write("out -put/My \"App\" $x/Skellet Libs/SkelletData2.zip", "left by a broken build");
    ASSERT_TRUE(Build());
    EXPECT_EQ(ZipEntries(app_ + "/Skellet Libs/SkelletData2"),
              (std::set<std::string>{"-dash", "sub/", "sub/.hidden-dir/", "sub/.hidden-dir/f"}));
}

TEST_F(OutputFolderBuildTest, ATrailingSlashNamesTheSameApplicationFolder) {
    EXPECT_TRUE(Build("/apps/Tool.app/"));
    EXPECT_TRUE(fs::exists(output_ + "/Tool.app/Skellet Libs/SkelletData2"));
}

TEST_F(OutputFolderBuildTest, LinksShipTheirTargetsContent) {
    tmp_.Write("outside.txt", "from outside");
    fs::create_symlink(tmp_ / "outside.txt", source_ + "/linked.txt");
    fs::create_directories(tmp_ / "shared");
    tmp_.Write("shared/inner", "shared inner");
    fs::create_symlink(tmp_ / "shared", source_ + "/sub/shared");
    EXPECT_TRUE(Build());
    const std::string archive = app_ + "/Skellet Libs/SkelletData2";
    const std::string extracted = tmp_ / "unzipped";
    ASSERT_EQ(std::system(("unzip -q '" + archive + "' -d '" + extracted + "'").c_str()), 0);
    EXPECT_FALSE(fs::is_symlink(extracted + "/linked.txt"));
    EXPECT_EQ(TempFolder::Read(extracted + "/linked.txt"), "from outside");
    EXPECT_EQ(TempFolder::Read(extracted + "/sub/shared/inner"), "shared inner");
}

TEST_F(OutputFolderBuildTest, AFolderLinkLoopOrAnUnreadableEntryStopsTheBuildAndNamesIt) {
    struct Case {
        const char* link;
        const char* target;
    } cases[] = {
        {"sub/up", ".."},            // back to the source folder
        {"self", "."},               // the source folder itself
        {"sub/deeper/top", "../.."}, // two levels up
        {"dangling", "nothing-there"},
    };
    for (const Case& c : cases) {
        Workspace t;
        fs::create_directories(fs::path(t.source_ + "/" + c.link).parent_path());
        fs::create_symlink(c.target, t.source_ + "/" + c.link);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(t.Build()) << c.link;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ShownMessages(t.presenter_), std::vector<std::string>{"Source Compression Failed"})
            << c.link;
        EXPECT_NE(err.find(t.source_ + "/" + c.link + "\""), std::string::npos) << err;
        EXPECT_EQ(Listing(t.output_), std::set<std::string>{}) << c.link;
    }
}

TEST_F(OutputFolderBuildTest, EntriesZipWouldNotStoreStopTheBuildAndAreNamed) {
    for (const SpecialCase& c : kSpecialCases) {
        Workspace t;
        const std::string path = t.source_ + "/sub/" + c.name;
        MakeSpecialEntry(c.kind, path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(t.Build()) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ShownMessages(t.presenter_), std::vector<std::string>{"Source Compression Failed"})
            << c.name;
        EXPECT_NE(err.find("Source Compression Failed: "), std::string::npos) << err;
        EXPECT_NE(err.find(path + c.says), std::string::npos) << err;
        EXPECT_EQ(Listing(t.output_), std::set<std::string>{}) << c.name;
    }
}

// zip packs the source while it is looked at. A link to a device zip would read without end
// is refused all the same: the build ends zip, and nothing of its work is left.
TEST_F(OutputFolderBuildTest, ASourceZipWouldNeverFinishEndsZipAndLeavesNothing) {
    for (int i = 0; i < 200; ++i)
        fs::create_directories(source_ + "/sub/many/" + std::to_string(i));
    fs::create_symlink("/dev/zero", source_ + "/sub/zero");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Build());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(source_ + "/sub/zero\" leads to a device"), std::string::npos) << err;
    EXPECT_EQ(ShownMessages(presenter_), std::vector<std::string>{"Source Compression Failed"});
    EXPECT_EQ(Listing(output_), std::set<std::string>{});
}

// A link that leads to itself cannot be followed (ELOOP, for root too): the template and
// runtime copies fail on it, naming it, where they once passed it over as if dangling.
TEST_F(OutputFolderBuildTest, AnEntryTheCopiesCannotFollowFailsTheStepAndIsNamed) {
    const struct {
        const char* folder;
        const char* message;
    } cases[] = {{"tool/Skellet/Skellet Libs", "Cannot Write Output"},
                 {"tool/TernvaleRT/TernvaleRT Libs", "Cannot Copy TernvaleRT Libs"},
                 {"tool/TernvaleRT/Extensions", "Cannot Copy TernvaleRT Extensions"}};
    for (const auto& c : cases) {
        Workspace t;
        const std::string loop = t.tmp_ / (std::string(c.folder) + "/loop");
        fs::create_symlink(loop, loop);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(t.Build()) << c.folder;
        const std::string err = testing::internal::GetCapturedStderr();
        const std::vector<std::string> shown = ShownMessages(t.presenter_);
        ASSERT_EQ(shown.size(), 1u) << c.folder;
        EXPECT_EQ(Parts(shown[0]),
                  std::pair(std::string(c.message),
                            "cannot copy \"" + loop + "\": Too many levels of symbolic links"));
        EXPECT_NE(err.find(std::string(c.message) + ": cannot copy \"" + loop +
                           "\": Too many levels of symbolic links"),
                  std::string::npos)
            << err;
    }
}

TEST_F(OutputFolderBuildTest, HiddenTopLevelEntriesStayOutUnchecked) {
    for (const SpecialCase& c : kSpecialCases)
        MakeSpecialEntry(c.kind, source_ + "/." + c.name);
    EXPECT_TRUE(Build());
    EXPECT_EQ(ShownMessages(presenter_), std::vector<std::string>{"Success"});
    EXPECT_EQ(ZipEntries(app_ + "/Skellet Libs/SkelletData2"),
              (std::set<std::string>{"-dash", "main.txt", "sub/", "sub/.hidden-dir/", "sub/.hidden-dir/f"}));
}

TEST_F(OutputFolderBuildTest, AnApplicationNamedDotOrDotDotWritesNothing) {
    for (const char* application : {"/apps/..", "/apps/.", "/apps/../", "/apps/.//", "..", ".", "/", "//"}) {
        Workspace t;
        const std::set<std::string> before = Listing(t.tmp_.Path());
        EXPECT_FALSE(t.Build(application)) << application;
        EXPECT_EQ(ShownMessages(t.presenter_), std::vector<std::string>{"Cannot Write Output"})
            << application;
        EXPECT_EQ(Listing(t.tmp_.Path()), before) << application;
    }
    EXPECT_TRUE(Build("/apps/..."));
    EXPECT_TRUE(fs::exists(output_ + "/.../Skellet Libs/SkelletData2")) << "\"...\" is a name like any other";
}

// A link at the application folder, or at a folder the build writes inside it, would carry
// the build's files into the folder it leads to: the build stops before it writes anything.
TEST_F(OutputFolderBuildTest, ALinkOnTheWayIntoTheOutputWritesNothing) {
    for (const char* at :
         {"", "/Skellet Libs", "/Skellet Libs/TernvaleRT Libs", "/Skellet Libs/Extensions"}) {
        Workspace t;
        ASSERT_TRUE(t.Build()) << at;
        const std::string elsewhere = t.tmp_ / "elsewhere";
        fs::create_directories(elsewhere);
        t.tmp_.Write("elsewhere/Skellet", "mine");
        t.tmp_.Write("elsewhere/libx.so", "mine");
        const std::string link = t.app_ + at;
        fs::remove_all(link);
        fs::create_directory_symlink(elsewhere, link);
        const std::set<std::string> before = Listing(t.tmp_.Path());
        t.presenter_.shown.clear();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(t.Build()) << at;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ShownMessages(t.presenter_), std::vector<std::string>{"Cannot Write Output"}) << at;
        EXPECT_NE(err.find("Cannot Write Output: \"" + link + "\""), std::string::npos) << err;
        EXPECT_EQ(Listing(t.tmp_.Path()), before) << at;
    }
}

// Entries that the user who builds cannot read, seen as an unprivileged user (root reads
// everything): the check runs in a child process that gives up root first.
TEST_F(OutputFolderBuildTest, UnreadableEntriesAreFound) {
    fs::permissions(tmp_.Path(), fs::perms::all, fs::perm_options::add);
    fs::create_directories(source_ + "/locked");
    tmp_.Write("src 'a' $b -c é/locked/f", "f");
    tmp_.Write("src 'a' $b -c é/secret", "s");
    struct Case {
        const char* entry;
    } cases[] = {{"locked"}, {"secret"}};
    for (const Case& c : cases) {
        const std::string path = source_ + "/" + c.entry;
        fs::permissions(path, fs::perms::none);
        const pid_t child = fork();
        if (child == 0) {
            if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(2);
            const std::string problem =
                toolparts::SourceTreeProblem(source_, toolparts::TopLevelHidden::LeftOut);
            _exit(problem.find(path) != std::string::npos ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.entry;
        fs::permissions(path, fs::perms::all);
    }
    EXPECT_EQ(toolparts::SourceTreeProblem(source_, toolparts::TopLevelHidden::LeftOut), "")
        << "a readable tree";
}

// Every failing step ends the build with one box: its message, then the path and the cause
// where there are (zip's own words when the archive fails); nothing is left of an archive
// that was not made, and a folder at the archive's place stays with what it holds.
TEST_F(OutputFolderBuildTest, EachFailingStepShowsItsOneMessage) {
    struct Case {
        const char* what;
        std::function<void(Workspace&)> damage;
        const char* message;
        std::function<std::string(Workspace&)> cause; // a part of the path and the cause
    };
    const auto none = [](Workspace&) { return std::string(); };
    const Case cases[] = {
        {"template missing", [](auto& t) { fs::remove_all(t.tmp_ / "tool/Skellet"); },
         "Skellet Folder Missing", none},
        {"template without Skellet Libs",
         [](auto& t) { fs::remove_all(t.tmp_ / "tool/Skellet/Skellet Libs"); }, "Source Compression Failed",
         [](auto& t) { return t.app_ + "/Skellet Libs\n\nNo such file or directory."; }},
        {"hidden-only source",
         [](auto& t) {
             for (const char* name : {"main.txt", "-dash", "sub"})
                 fs::remove_all(t.source_ + "/" + name);
         },
         "Source Compression Failed",
         [](auto& t) { return t.source_ + "\n\nThe source folder holds nothing to pack"; }},
        {"an empty source",
         [](auto& t) {
             fs::remove_all(t.source_);
             fs::create_directories(t.source_);
         },
         "Source Compression Failed",
         [](auto& t) { return t.source_ + "\n\nThe source folder holds nothing to pack"; }},
        {"a folder at the archive's place",
         [](auto& t) { fs::create_directories(t.app_ + "/Skellet Libs/SkelletData2/keep"); },
         "Cannot Write Output",
         [](auto& t) { return t.app_ + "/Skellet Libs/SkelletData2\n\nIs a directory."; }},
        {"runtime program missing", [](auto& t) { fs::remove(t.tmp_ / "tool/TernvaleRT/TernvaleRT"); },
         "Cannot Copy TernvaleRT",
         [](auto& t) { return t.tmp_ / "tool/TernvaleRT/TernvaleRT\n\nNo such file or directory."; }},
        {"runtime libs missing", [](auto& t) { fs::remove_all(t.tmp_ / "tool/TernvaleRT/TernvaleRT Libs"); },
         "Cannot Copy TernvaleRT Libs",
         [](auto& t) {
             return "\"" + t.tmp_ / "tool/TernvaleRT/TernvaleRT Libs\": No such file or directory";
         }},
        {"runtime resources missing",
         [](auto& t) { fs::remove_all(t.tmp_ / "tool/TernvaleRT/TernvaleRT Resources"); },
         "Cannot Copy TernvaleRT Resources", none},
        {"extensions missing", [](auto& t) { fs::remove_all(t.tmp_ / "tool/TernvaleRT/Extensions"); },
         "Cannot Copy TernvaleRT Extensions", none},
        {"application folder is a file", [](auto& t) { t.tmp_.Write("out -put/My \"App\" $x", "file"); },
         "Cannot Write Output", [](auto& t) { return t.app_ + "\n\nNot a directory."; }},
    };
    for (const Case& c : cases) {
        Workspace t;
        c.damage(t);
        EXPECT_FALSE(t.Build()) << c.what;
        const std::vector<std::string> shown = ShownMessages(t.presenter_);
        ASSERT_EQ(shown.size(), 1u) << c.what;
        const auto [failure, detail] = Parts(shown[0]);
        EXPECT_EQ(failure, c.message) << c.what;
        EXPECT_NE(detail.find(c.cause(t)), std::string::npos) << c.what << ": " << detail;
        EXPECT_EQ(detail.find("/proc/"), std::string::npos) << c.what << ": " << detail;
        EXPECT_FALSE(fs::exists(t.app_ + "/Skellet Libs/SkelletData2.zip")) << c.what;
        EXPECT_FALSE(HasLeftover(t.output_) || HasLeftover(t.app_)) << c.what;
    }
    Workspace t;
    fs::create_directories(t.app_ + "/Skellet Libs/SkelletData2/keep");
    t.Build();
    EXPECT_TRUE(fs::is_directory(t.app_ + "/Skellet Libs/SkelletData2/keep"));
    // An archive zip cannot make stops the build before the template is copied.
    Workspace empty;
    fs::remove_all(empty.source_);
    fs::create_directories(empty.source_);
    EXPECT_FALSE(empty.Build());
    EXPECT_EQ(Listing(empty.output_), std::set<std::string>{});
}

TEST_F(OutputFolderBuildTest, FieldChecksShowTheFirstFailureOnly) {
    const std::string file = tmp_.Write("app", "x");
    fs::create_directory_symlink(source_, tmp_ / "source link");
    const std::string folder = source_;
    struct Case {
        std::string source, application, output;
        const char* message;
    } cases[] = {
        {"", "", "", "Source Folder Path Empty"},
        {tmp_ / "nothing", "", "", "Source Folder Missing"},
        {file, file, file, "Source Folder Missing"},
        {folder, "", "", "Application Path Empty"},
        {folder, tmp_ / "nothing", "", "Application Missing"},
        {folder, file, "", "Output Folder Path Empty"},
        {folder, folder, file, "Output Folder Missing"},
        {folder, file, folder + "/", "Output Folder Inside Source Folder"},
        {folder, file, folder + "/sub/.hidden-dir", "Output Folder Inside Source Folder"},
        {tmp_ / "source link", file, folder + "/sub", "Output Folder Inside Source Folder"},
        {folder + "/", file, output_ + "/", ""},
    };
    for (const Case& c : cases) {
        RecordingModalPresenter presenter;
        EXPECT_EQ(assembler::CheckFieldData(c.source, c.application, c.output), *c.message == 0) << c.message;
        std::vector<std::string> expected;
        if (*c.message) expected.push_back(c.message);
        EXPECT_EQ(ShownMessages(presenter), expected);
    }
}

} // namespace

namespace {

// A source entry that leads into the output folder is refused, build after build, with the
// message naming it; the archive of the build before is neither packed nor replaced.
TEST_F(OutputFolderBuildTest, ASourceLinkIntoTheOutputIsRefusedEveryBuild) {
    const struct {
        const char* what;
        std::string (*target)(const Workspace&);
    } cases[] = {
        {"the output folder", [](const Workspace& t) { return t.output_; }},
        {"the archive", [](const Workspace& t) { return t.app_ + "/Skellet Libs/SkelletData2"; }},
    };
    for (const auto& c : cases) {
        Workspace t;
        ASSERT_TRUE(t.Build());
        const std::string archive = t.app_ + "/Skellet Libs/SkelletData2";
        const auto before = fs::file_size(archive);
        fs::create_symlink(c.target(t), t.source_ + "/outlink");
        for (int build = 1; build <= 2; ++build) {
            t.presenter_.shown.clear();
            testing::internal::CaptureStderr();
            EXPECT_FALSE(t.Build()) << c.what;
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(
                ShownMessages(t.presenter_),
                std::vector<std::string>{"Output Folder Inside Source Folder\n\n" + t.source_ + "/outlink"})
                << c.what;
            EXPECT_NE(err.find(t.source_ + "/outlink\" leads to the output folder"), std::string::npos)
                << err;
            EXPECT_EQ(fs::file_size(archive), before) << c.what;
        }
    }
}

// zip that waits, once it has been started, until the test has done its part (a minute at
// most, then it fails).
std::string WaitingZip(TempFolder& tmp) {
    fs::create_directories(tmp / "bin");
    const std::string script = tmp.Write("bin/zip", "echo $$ > \"$ZIP_STARTED.pid\"\n"
                                                    ": > \"$ZIP_STARTED\"\n"
                                                    "i=0\n"
                                                    "while [ ! -e \"$ZIP_GOES_ON\" ]; do\n"
                                                    "  i=$((i + 1)); [ $i -lt 1200 ] || exit 9\n"
                                                    "  sleep 0.05\n"
                                                    "done\n"
                                                    "exec /usr/bin/zip \"$@\"\n");
    chmod(script.c_str(), 0755);
    return tmp / "bin";
}

// A folder mounted inside the source is walked as the folder it shows: the output folder
// mounted there packs the build's own result, and a folder above mounted there never ends.
// Both are refused before anything is written.
TEST_F(OutputFolderBuildTest, AFolderMountedInTheSourceIsCheckedAsWhatItShows) {
    const struct {
        const char* what;
        std::string Workspace::*mounted;
        std::string says;
    } cases[] = {
        {"the output folder", &Workspace::output_, "/sub/mounted\" leads to the output folder"},
        {"the source folder", &Workspace::source_, "/sub/mounted\" leads back to a folder that holds it"},
    };
    for (const auto& c : cases) {
        Workspace t;
        const std::string at = t.source_ + "/sub/mounted";
        fs::create_directories(at);
        if (mount((t.*c.mounted).c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "a bind mount needs root";
        struct Unmount {
            std::string at;
            ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
        } unmount{at};
        testing::internal::CaptureStderr();
        EXPECT_FALSE(t.Build()) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(t.source_ + c.says), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(Listing(t.output_), std::set<std::string>{}) << c.what;
    }
}

// A folder of the source, or the source itself, bind-mounted at the application folder's place:
// the walk meets the application folder there, so the build is refused before anything is
// written, with the folder named; the mounted folder keeps exactly what it held.
TEST_F(OutputFolderBuildTest, TheApplicationFolderMountedFromTheSourceIsRefused) {
    for (const std::string below : {"/sub", ""}) {
        SCOPED_TRACE("mounted: the source" + below);
        Workspace t;
        fs::create_directories(t.app_);
        BindMount mounted(t.source_ + below, t.app_);
        if (!mounted.Mounted()) GTEST_SKIP() << "mount --bind is not permitted here";
        const std::set<std::string> before = Listing(t.source_);
        EXPECT_FALSE(t.Build());
        ASSERT_EQ(t.presenter_.shown.size(), 1u);
        EXPECT_EQ(t.presenter_.shown[0].message.ToUTF8(),
                  std::string(toolparts::kOutputInsideSource) + "\n\n" + t.source_ + below);
        EXPECT_EQ(Listing(t.source_), before);
        EXPECT_FALSE(HasLeftover(t.output_));
    }
}

// The other way round: a folder of the application folder bind-mounted elsewhere and built as
// the source. The build would pack its own archive each time; it is refused before anything
// is written, and the application folder keeps what it held.
TEST_F(OutputFolderBuildTest, ASourceMountedFromInsideTheApplicationFolderIsRefused) {
    ASSERT_TRUE(Build());
    const std::string mnt = tmp_ / "mnt";
    fs::create_directories(mnt);
    BindMount mounted(app_ + "/Skellet Libs", mnt);
    if (!mounted.Mounted()) GTEST_SKIP() << "mount --bind is not permitted here";
    const std::set<std::string> before = Listing(app_);
    const std::string archive = TempFolder::Read(app_ + "/Skellet Libs/SkelletData2");
    presenter_.shown.clear();
    EXPECT_FALSE(OutputFolderBuild(mnt, "/apps/My \"App\" $x", output_, tmp_ / "tool/").Run());
    EXPECT_EQ(ShownMessages(presenter_),
              std::vector<std::string>{std::string(toolparts::kOutputInsideSource) + "\n\n" + mnt});
    EXPECT_EQ(Listing(app_), before);
    EXPECT_TRUE(TempFolder::Read(app_ + "/Skellet Libs/SkelletData2") == archive) << "the archive stays";
    EXPECT_FALSE(HasLeftover(output_));
}

// zip ended by a signal (a memory or file-size limit, another program) leaves no words of its
// own: the box says which signal ended it, and nothing of its work is left.
TEST_F(OutputFolderBuildTest, AZipEndedByASignalIsNamedSo) {
    fs::create_directories(tmp_ / "bin");
    chmod(tmp_.Write("bin/zip", "kill -KILL $$\n").c_str(), 0755);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (tmp_ / "bin" + ":" + oldPath).c_str(), 1);
    const bool built = Build();
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(built);
    const std::vector<std::string> shown = ShownMessages(presenter_);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Parts(shown[0]).first, "Source Compression Failed");
    EXPECT_NE(Parts(shown[0]).second.find("zip was ended by signal 9"), std::string::npos) << shown[0];
    EXPECT_EQ(Listing(output_), std::set<std::string>{});
}

// A folder of the output replaced by a link while zip runs: the build, which puts the
// application folder together in its work folder, does not move it in through the link, and
// reports no success.
TEST_F(OutputFolderBuildTest, ALinkSwappedInDuringTheBuildIsNeverFollowed) {
    ASSERT_TRUE(Build());
    const std::string elsewhere = tmp_ / "elsewhere", started = tmp_ / "started", goesOn = tmp_ / "goes-on";
    fs::create_directories(elsewhere);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (WaitingZip(tmp_) + ":" + oldPath).c_str(), 1);
    setenv("ZIP_STARTED", started.c_str(), 1);
    setenv("ZIP_GOES_ON", goesOn.c_str(), 1);
    std::thread swapper([&] {
        for (int i = 0; i < 6000 && !fs::exists(started); ++i) // an upper bound only
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string libs = app_ + "/Skellet Libs/TernvaleRT Libs";
        fs::remove_all(libs);
        fs::create_directory_symlink(elsewhere, libs);
        tmp_.Write("goes-on", "");
    });
    presenter_.shown.clear();
    const bool built = Build();
    swapper.join();
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(built);
    const std::vector<std::string> shown = ShownMessages(presenter_);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Parts(shown[0]), std::pair(std::string("Cannot Write Output"),
                                         app_ + "/Skellet Libs/TernvaleRT Libs\n\nNot a directory."));
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing is written through the link";
    EXPECT_TRUE(fs::is_symlink(app_ + "/Skellet Libs/TernvaleRT Libs")) << "the link stays as it is";
    EXPECT_FALSE(HasLeftover(output_));
}

// A user's file where the build puts a folder, deep in an existing application folder: the
// clash is found before anything is moved, so the files the move would have reached first
// (the launcher, the archive) stay the earlier build's, and the box says only what stopped it.
TEST_F(OutputFolderBuildTest, AClashInTheApplicationFolderStopsTheMoveBeforeAnythingMoves) {
    ASSERT_TRUE(Build());
    const std::string libs = app_ + "/Skellet Libs/TernvaleRT Libs";
    fs::remove_all(libs);
    tmp_.Write("out -put/My \"App\" $x/Skellet Libs/TernvaleRT Libs", "the user's");
    tmp_.Write("out -put/My \"App\" $x/Skellet", "the earlier launcher");
    const std::set<std::string> before = Listing(app_);
    const std::string archive = TempFolder::Read(app_ + "/Skellet Libs/SkelletData2");
    tmp_.Write("src 'a' $b -c é/new.txt", "new");
    presenter_.shown.clear();
    EXPECT_FALSE(Build());
    const std::vector<std::string> shown = ShownMessages(presenter_);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Parts(shown[0]), std::pair(std::string("Cannot Write Output"), libs + "\n\nNot a directory."));
    EXPECT_EQ(Listing(app_), before);
    EXPECT_EQ(TempFolder::Read(app_ + "/Skellet"), "the earlier launcher");
    EXPECT_TRUE(TempFolder::Read(app_ + "/Skellet Libs/SkelletData2") == archive) << "the archive stays";
    EXPECT_FALSE(HasLeftover(output_));
}

// The output folder fills while zip writes the archive: the box gives the source and zip's
// words, never a /proc path.
TEST_F(OutputFolderBuildTest, AFullOutputFolderIsSaidInZipsWordsWithoutAProcPath) {
    SmallFileSystem small(output_, 64 * 1024);
    if (!small.Mounted()) GTEST_SKIP() << "no file system can be mounted here";
    tmp_.Write("src 'a' $b -c é/noise", Noise(256 * 1024));
    EXPECT_FALSE(Build());
    const std::vector<std::string> shown = ShownMessages(presenter_);
    ASSERT_EQ(shown.size(), 1u);
    const auto [failure, detail] = Parts(shown[0]);
    EXPECT_EQ(failure, "Source Compression Failed");
    EXPECT_EQ(detail.find("/proc/"), std::string::npos) << detail;
    EXPECT_NE(detail.find("No space left on device"), std::string::npos) << detail;
    EXPECT_FALSE(HasLeftover(output_));
}

// The application folder on a small file system of its own: the move copies file by file and
// runs out of room partway, at a runtime library too large for it. The box says that the files moved before
// are in place, exactly when some are.
TEST_F(OutputFolderBuildTest, AMoveThatStopsPartwaySaysTheFolderIsMixed) {
    SmallFileSystem small(app_, 64 * 1024);
    if (!small.Mounted()) GTEST_SKIP() << "no file system can be mounted here";
    tmp_.Write("tool/TernvaleRT/TernvaleRT Libs/big.so", Noise(256 * 1024));
    EXPECT_FALSE(Build());
    const std::vector<std::string> shown = ShownMessages(presenter_);
    ASSERT_EQ(shown.size(), 1u);
    const auto [failure, detail] = Parts(shown[0]);
    EXPECT_EQ(failure, "Cannot Write Output");
    EXPECT_NE(detail.find("No space left on device."), std::string::npos) << detail;
    // The folder was empty: any file in it now is this build's (here the archive, moved first).
    bool moved = false;
    for (const auto& e : fs::recursive_directory_iterator(app_))
        moved = moved || e.is_regular_file();
    EXPECT_EQ(detail.find("part of this build and part of the one before") != std::string::npos, moved)
        << detail;
    EXPECT_FALSE(HasLeftover(output_));
}

// While zip runs the build waits through its pause, which a window gives as a turn of its
// loop: a timer of the loop runs while zip still waits, and the build then ends with its
// word. A quit meanwhile ends zip and removes the build's private folder, saying nothing.
TEST_F(OutputFolderBuildTest, TheWaitForZipKeepsTheLoopRunning) {
    const std::string started = tmp_ / "started", goesOn = tmp_ / "goes-on";
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (WaitingZip(tmp_) + ":" + oldPath).c_str(), 1);
    setenv("ZIP_STARTED", started.c_str(), 1);
    setenv("ZIP_GOES_ON", goesOn.c_str(), 1);
    const auto turnOfTheLoop = [](int milliseconds) {
        auto done = std::make_shared<bool>(false);
        fw::RunLater(milliseconds, [done] { *done = true; });
        fw::RunLoopUntil([done] { return *done; });
    };
    enum class Then { GoOn, Quit, Stop };
    const struct {
        const char* what;
        Then then;
    } cases[] = {
        {"zip let go on", Then::GoOn}, {"the program quits", Then::Quit}, {"a stop asked", Then::Stop}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool quit = c.then != Then::GoOn;
        fs::remove(started), fs::remove(goesOn), fs::remove_all(output_), fs::create_directories(output_);
        presenter_.shown.clear();
        fw::ResetQuitRequest();
        const auto start = std::chrono::steady_clock::now();
        auto answered = std::make_shared<double>(-1);
        auto zipWasRunning = std::make_shared<bool>(false);
        auto stopAsked = std::make_shared<bool>(false);
        // Once zip has started (looked at every 20 ms, ten seconds at most), the case acts.
        auto act = std::make_shared<std::function<void(int)>>();
        *act = [=, this](int looks) {
            if (*answered < 0)
                *answered = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!fs::exists(started) && looks < 500)
                return fw::RunLater(20, [act, looks] {
                    if (*act) (*act)(looks + 1);
                });
            *zipWasRunning = fs::exists(started) && !fs::exists(goesOn);
            if (c.then == Then::Quit)
                fw::RequestQuit(0);
            else if (c.then == Then::Stop)
                *stopAsked = true;
            else
                tmp_.Write("goes-on", "");
        };
        fw::RunLater(100, [act] { (*act)(0); });
        OutputFolderBuild build(source_, "/apps/My \"App\" $x", output_, tmp_ / "tool/", turnOfTheLoop);
        build.StopWhen([stopAsked] { return *stopAsked; });
        const bool built = build.Run();
        *act = nullptr;
        fw::ResetQuitRequest();
        EXPECT_GE(*answered, 0) << "the loop ran while zip ran";
        EXPECT_LT(*answered, 2.0);
        EXPECT_TRUE(*zipWasRunning);
        EXPECT_EQ(built, !quit);
        EXPECT_EQ(ShownMessages(presenter_),
                  quit ? std::vector<std::string>{} : std::vector<std::string>{"Success"});
        EXPECT_EQ(fs::directory_iterator(output_) == fs::directory_iterator(), quit)
            << "a stopped build leaves nothing in the output folder";
        EXPECT_FALSE(HasLeftover(output_));
        if (fs::exists(app_)) {
            EXPECT_FALSE(HasLeftover(app_));
        }
        EXPECT_EQ(fs::exists(app_ + "/Skellet Libs/SkelletData2"), !quit);
    }
    setenv("PATH", oldPath.c_str(), 1);
}

} // namespace

namespace {

// Makes the path's folders one at a time, relative to the one above, so that a path longer
// than the system takes in one call can be made; writes the file at its end.
void MakeDeep(const std::string& from, const std::vector<std::string>& folders, const std::string& file) {
    int fd = open(from.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const std::string& name : folders) {
        mkdirat(fd, name.c_str(), 0755);
        const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = next;
    }
    const int out = openat(fd, file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_EQ(write(out, "deep", 4), 4);
    close(out);
    close(fd);
}

// Every file of the folder, relative to it, with its content (top-level hidden ones left out).
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string path = fs::relative(e.path(), folder).string();
        if (path[0] == '.') continue;
        files[path] = e.is_regular_file() ? TempFolder::Read(e.path().string()) : "<folder>";
    }
    return files;
}

} // namespace

// Hostile sources: the archive holds every folder and file with its content, or the build
// fails with the first entry it lacks (or cannot take) named, and leaves nothing in the output.
TEST_F(OutputFolderBuildTest, TheArchiveHoldsEveryFileOrTheBuildNamesTheOneMissing) {
    const std::string a200(200, 'a');
    struct Case {
        const char* what;
        std::function<void(Workspace&)> make;
        std::function<std::string(Workspace&)> missing; // empty for a build that succeeds
    };
    const auto whole = [](Workspace&) { return std::string(); };
    const Case cases[] = {
        {"a file named - holding text",
         [](Workspace& t) { t.tmp_.Write("src 'a' $b -c é/-", "not standard input"); }, whole},
        {"names zip reads as options",
         [](Workspace& t) {
             for (const char* name : {"-x", "-@", "--", "-r", "-TT=touch pwned", "-i", "--help", "-sub"})
                 t.tmp_.Write(std::string("src 'a' $b -c é/") + name, name);
             fs::create_directories(t.source_ + "/-d/-");
             t.tmp_.Write("src 'a' $b -c é/-d/-/-", "deep dash");
         },
         whole},
        {"an empty file and an empty folder",
         [](Workspace& t) {
             t.tmp_.Write("src 'a' $b -c é/empty", "");
             fs::create_directories(t.source_ + "/sub/empty-folder");
         },
         whole},
        {"deeper than the longest path",
         [a200](Workspace& t) { MakeDeep(t.source_, std::vector<std::string>(22, a200), "f"); },
         [a200](Workspace& t) {
             // The deepest file: zip leaves out the folders whose paths pass the longest path.
             std::string path = t.source_;
             for (int depth = 0; depth < 22; ++depth)
                 path += "/" + a200;
             return path + "/f";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace t;
        c.make(t);
        testing::internal::CaptureStderr();
        const bool built = t.Build();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string missing = c.missing(t);
        EXPECT_FALSE(fs::exists(t.tmp_ / "src 'a' $b -c é/pwned")) << "no name ran as an option";
        if (missing.empty()) {
            ASSERT_TRUE(built) << err;
            const std::string extracted = t.tmp_ / "unzipped";
            ASSERT_EQ(
                std::system(
                    ("unzip -q '" + t.app_ + "/Skellet Libs/SkelletData2' -d '" + extracted + "'").c_str()),
                0);
            EXPECT_EQ(Contents(extracted), Contents(t.source_));
            continue;
        }
        EXPECT_FALSE(built);
        const std::vector<std::string> shown = ShownMessages(t.presenter_);
        ASSERT_EQ(shown.size(), 1u);
        const auto [failure, detail] = Parts(shown[0]);
        EXPECT_EQ(failure, "Source Compression Failed");
        EXPECT_TRUE(detail.rfind(t.source_ + "/" + a200, 0) == 0 &&
                    detail.find("\n\nzip left it out of the archive.") != std::string::npos)
            << detail.substr(0, 300);
        const std::string named = detail.substr(0, detail.find("\n\n"));
        EXPECT_EQ(missing.rfind(named + "/", 0), 0u) << "a folder on the way to the deepest file is named";
        EXPECT_GT(named.size() - t.source_.size(), 4096u - 2 * 201) << "the first one too deep";
        EXPECT_NE(err.find("zip left \"" + named + "\" out of the archive"), std::string::npos);
        EXPECT_EQ(Listing(t.output_), std::set<std::string>{}) << "no archive is left in the output";
    }
}

// A build killed (SIGKILL) at each of its steps, on the normal disk and on a ramfs (no user
// extended attributes), then built again: nothing temporary ever stands in the application
// folder, the next build removes the dead build's work folder, ships, and leaves the user's
// own files, in the output and in the application folder, as they were. A killed build's zip
// ends with it.
TEST_F(OutputFolderBuildTest, AKilledBuildLeavesNothingTheNextBuildKeeps) {
    const std::string work = ".sarnfold-build-";
    const auto inWork = [work](Workspace& t, const std::string& below) {
        const std::string folder = EntryStarting(t.output_, work);
        return !folder.empty() && fs::exists(folder + "/" + below);
    };
    struct Step {
        const char* what;
        bool waitingZip;
        std::function<bool(Workspace&)> seen;
    };
    const Step steps[] = {
        {"the walk", false, [&](Workspace& t) { return !EntryStarting(t.output_, work).empty(); }},
        {"zip", true, [](Workspace& t) { return fs::exists(t.tmp_ / "started"); }},
        {"the template copy", false, [&](Workspace& t) { return inWork(t, "My \"App\" $x/Skellet"); }},
        {"the runtime copy", false,
         [&](Workspace& t) { return inWork(t, "My \"App\" $x/Skellet Libs/TernvaleRT"); }},
        {"the move into place", false,
         [&](Workspace& t) { return inWork(t, "My \"App\" $x/Skellet Libs/Extensions/ext"); }},
    };
    for (const bool ramfs : {false, true}) {
        SCOPED_TRACE(ramfs ? "on ramfs" : "on the disk");
        // One workspace per file system, built once: each step starts from what the step before
        // it shipped, which that step checked to be a whole build beside the user's files and
        // nothing else, as a first build leaves it.
        Workspace t;
        std::optional<RamfsMount> mount;
        if (ramfs) mount.emplace(t.output_);
        if (ramfs && !(mount->mounted && mount->keepsNoUserAttributes)) GTEST_SKIP() << "ramfs needs root";
        // Copies long enough to be caught in, a source to walk, and the user's own files.
        for (int i = 0; i < 300; ++i)
            fs::create_directories(t.source_ + "/many/" + std::to_string(i));
        fs::resize_file(t.tmp_.Write("tool/Skellet/Skellet Libs/big", ""), 8 << 20);
        fs::resize_file(t.tmp_.Write("tool/TernvaleRT/TernvaleRT Libs/big", ""), 8 << 20);
        ASSERT_TRUE(t.Build());
        t.tmp_.Write("out -put/mine.txt", "the user's");
        t.tmp_.Write("out -put/My \"App\" $x/notes.txt", "the user's notes");
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
            if (step.waitingZip) {
                setenv("PATH", (WaitingZip(t.tmp_) + ":" + oldPath).c_str(), 1);
                setenv("ZIP_STARTED", (t.tmp_ / "started").c_str(), 1);
                setenv("ZIP_GOES_ON", (t.tmp_ / "goes-on").c_str(), 1);
            }
            KillBuildWhen([&] { t.Build(); }, [&] { return step.seen(t); });
            setenv("PATH", oldPath.c_str(), 1);
            if (step.waitingZip) {
                const pid_t zip = std::stoi(TempFolder::Read(t.tmp_ / "started.pid"));
                EXPECT_TRUE(ProcessEnds(zip)) << "zip ends with the killed build";
            }
            EXPECT_EQ(LeftBehind(t.app_, {".tmp-", ".sarnfold-build-"}), "")
                << "nothing temporary is shipped";
            if (const std::string dead = EntryStarting(t.output_, work); !dead.empty())
                AwaitFreeLock(dead + "/" + toolparts::WorkFolder::kLockFile);
            t.presenter_.shown.clear();
            EXPECT_TRUE(t.Build());
            ASSERT_EQ(ShownMessages(t.presenter_), std::vector<std::string>{"Success"});
            EXPECT_EQ(LeftBehind(t.output_, {".tmp-", ".sarnfold-build-"}), "");
            ASSERT_EQ(Entries(t.output_), (std::vector<std::string>{"My \"App\" $x", "mine.txt"}));
            EXPECT_EQ(TempFolder::Read(t.output_ + "/mine.txt"), "the user's");
            EXPECT_EQ(TempFolder::Read(t.app_ + "/notes.txt"), "the user's notes");
            EXPECT_EQ(fs::file_size(t.app_ + "/Skellet Libs/big"), 8u << 20);
        }
    }
}

// Something of the user's at the work folder's name stops the build naming it, and stays.
TEST_F(OutputFolderBuildTest, SomethingAtTheWorkFolderNameIsNamedAndStays) {
    const std::string work =
        output_ + "/" + toolparts::WorkFolder::NameFor(".sarnfold-build-", "My \"App\" $x");
    tmp_.Write(work.substr(tmp_.Path().size() + 1), "the user's");
    EXPECT_FALSE(Build());
    const std::vector<std::string> shown = ShownMessages(presenter_);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Parts(shown[0]).first, "Cannot Write Output");
    EXPECT_EQ(Parts(shown[0]).second.rfind(work + "\n\n", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("its owner: root"), std::string::npos) << shown[0];
    EXPECT_EQ(TempFolder::Read(work), "the user's");
    EXPECT_EQ(Entries(output_).size(), 1u) << "nothing else is written";
}

namespace {

// Builds in the folders users share, as two users: one's build killed midway leaves its work
// folder dead; the other builds twice in a row beside it, then the first builds twice in a
// row, which removes its own dead folder. Nothing is refused for the folder's mode bits.
TEST(SharedOutputFolder, BothUsersBuildAndADeadBuildBlocksNoOne) {
    if (geteuid() != 0) GTEST_SKIP() << "builds as two users need root";
    for (const SharedFolderKind& kind : SharedFolderKinds()) {
        SCOPED_TRACE(kind.what);
        Workspace t;
        chmod(t.tmp_.Path().c_str(), 0755);
        chmod((t.tmp_ / "tool/TernvaleRT/TernvaleRT Libs/libx.so").c_str(), 0644);
        chmod((t.tmp_ / "tool/TernvaleRT/TernvaleRT").c_str(), 0755);
        ASSERT_TRUE(kind.make(t.output_));
        const std::string deadA = ".sarnfold-build-" + std::to_string(kUserA) + "-";
        // Killed once its work folder holds the lock file; a build that got further (the source
        // is small) shipped, which the other user may not replace: it goes, and it runs again.
        std::vector<std::string> dead;
        for (int attempt = 0; attempt < 5 && dead.empty(); ++attempt) {
            KillBuildOf(
                kUserA, [&] { t.Build(); },
                [&] {
                    const std::vector<std::string> work = EntriesStarting(t.output_, deadA);
                    return !work.empty() &&
                           fs::exists(t.output_ + "/" + work[0] + "/" + toolparts::WorkFolder::kLockFile);
                });
            fs::remove_all(t.app_);
            dead = EntriesStarting(t.output_, deadA);
        }
        ASSERT_EQ(dead.size(), 1u);
        AwaitFreeLock(t.output_ + "/" + dead[0] + "/" + toolparts::WorkFolder::kLockFile);
        const auto build = [&] {
            const bool built = t.Build();
            for (const std::string& shown : ShownMessages(t.presenter_))
                std::fprintf(stderr, "shown: %s\n", shown.c_str());
            return built && ShownMessages(t.presenter_) == std::vector<std::string>{"Success"};
        };
        for (int round = 0; round < 2; ++round)
            EXPECT_TRUE(RunAs(kUserB, build)) << "the other user, build " << round + 1;
        EXPECT_EQ(EntriesStarting(t.output_, deadA), dead) << "another user's folder is left alone";
        EXPECT_EQ(ZipEntries(t.app_ + "/Skellet Libs/SkelletData2").count("main.txt"), 1u);
        fs::remove_all(t.app_); // the other user's application folder, which the first may not write in
        for (int round = 0; round < 2; ++round)
            EXPECT_TRUE(RunAs(kUserA, build)) << "the first user, build " << round + 1;
        EXPECT_EQ(EntriesStarting(t.output_, ".sarnfold-build-"), std::vector<std::string>{})
            << "the dead build's folder went with its user's next build";
        EXPECT_EQ(ZipEntries(t.app_ + "/Skellet Libs/SkelletData2").count("main.txt"), 1u);
    }
}

} // namespace

namespace {

// Sources zip packs at and past its limits through the build: exactly 65,535 entries (zip
// writes the real count, 0xFFFF, with no 64-bit record), and 70,000 files at the source's top
// (more names than a command line holds). Each ships whole.
void BuildsWhole(size_t files, const std::string& folder) {
    Workspace t;
    fs::remove_all(t.source_);
    fs::create_directories(t.source_ + "/sub");
    for (size_t i = 0; i < files; ++i)
        t.tmp_.Write("src 'a' $b -c é/" + folder + "f" + std::to_string(i), "");
    EXPECT_TRUE(t.Build());
    EXPECT_EQ(ShownMessages(t.presenter_), std::vector<std::string>{"Success"});
    const std::set<std::string> names = ZipEntries(t.app_ + "/Skellet Libs/SkelletData2");
    EXPECT_EQ(names.size(), files + 1); // and the folder "sub/"
    EXPECT_EQ(names.count(folder + "f" + std::to_string(files - 1)), 1u);
}

TEST(LargeSource, OfExactly65535EntriesShipsWhole) {
    BuildsWhole(65534, "sub/");
}

TEST(LargeSource, Of70000FilesAtItsTopShipsWhole) {
    BuildsWhole(70000, "");
}

} // namespace
