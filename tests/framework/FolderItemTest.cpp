#include "framework/core/FolderItem.h"
#include "framework/core/BinaryStream.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Process.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using fw::FolderItem;
using fw::FolderItemPtr;

namespace {

int ModeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// A folder holding: a/ (folder), b.txt (file, 0640), c -> b.txt, d -> missing.
class FolderTree : public ::testing::Test {
  protected:
    void SetUp() override {
        mkdir((tmp / "a").c_str(), 0755);
        tmp.Write("b.txt", "hello");
        chmod((tmp / "b.txt").c_str(), 0640);
        ASSERT_EQ(symlink("b.txt", (tmp / "c").c_str()), 0);
        ASSERT_EQ(symlink("missing", (tmp / "d").c_str()), 0);
        root = FolderItem::FromPath(tmp.Path());
    }
    FolderItemPtr At(const std::string& name) { return FolderItem::FromPath(tmp / name); }
    TempFolder tmp;
    FolderItemPtr root;
};

} // namespace

TEST_F(FolderTree, EntriesAreSortedAndLinksFollowedOnlyByItem) {
    ASSERT_EQ(root->Count(), 4);
    std::vector<std::string> names;
    for (int64_t i = 1; i <= 4; ++i)
        names.push_back(root->TrueItem(i)->Name().Bytes());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b.txt", "c", "d"}));

    const FolderItemPtr followed = root->Item(3), itself = root->TrueItem(3);
    EXPECT_EQ(followed->Name().Bytes(), "b.txt");
    EXPECT_FALSE(followed->IsLink());
    EXPECT_TRUE(itself->IsLink());
    EXPECT_EQ(itself->Name().Bytes(), "c");
    EXPECT_TRUE(itself->IsRegularFile()); // queries follow the link
    EXPECT_EQ(itself->Length(), 5);

    EXPECT_EQ(root->Item(4), nullptr); // dangling
    EXPECT_TRUE(root->TrueItem(4)->Exists());
    EXPECT_FALSE(root->TrueItem(4)->IsRegularFile());
    EXPECT_EQ(root->Item(0), nullptr);
    EXPECT_EQ(root->TrueItem(5), nullptr);
    EXPECT_TRUE(root->Item(1)->IsFolder());
}

TEST_F(FolderTree, DeleteRemovesLinkNotTargetAndOnlyEmptyFolders) {
    FolderItemPtr link = At("c");
    EXPECT_TRUE(link->Delete());
    EXPECT_EQ(link->LastErrorCode(), 0);
    EXPECT_FALSE(link->Exists());
    EXPECT_EQ(TempFolder::Read(tmp / "b.txt"), "hello");

    EXPECT_TRUE(At("d")->Delete()); // a dangling link goes too
    tmp.Write("a/inner", "x");
    FolderItemPtr folder = At("a");
    EXPECT_FALSE(folder->Delete());
    EXPECT_EQ(folder->LastErrorCode(), ENOTEMPTY);
    EXPECT_TRUE(folder->Child("inner")->Delete());
    EXPECT_TRUE(folder->Delete());

    FolderItemPtr missing = At("nothing");
    EXPECT_FALSE(missing->Delete());
    EXPECT_EQ(missing->LastErrorCode(), ENOENT);
}

TEST_F(FolderTree, CopyKeepsContentAndMode) {
    FolderItemPtr file = At("b.txt");
    ASSERT_TRUE(file->CopyFileTo(*At("copy.txt")));
    EXPECT_EQ(TempFolder::Read(tmp / "copy.txt"), "hello");
    EXPECT_EQ(ModeOf(tmp / "copy.txt"), 0640);

    // Into a folder under the same name; over an existing file, replacing it.
    ASSERT_TRUE(file->CopyFileTo(*At("a")));
    EXPECT_EQ(TempFolder::Read(tmp / "a/b.txt"), "hello");
    chmod((tmp / "b.txt").c_str(), 0755);
    tmp.Write("b.txt", "new");
    ASSERT_TRUE(file->CopyFileTo(*At("copy.txt")));
    EXPECT_EQ(TempFolder::Read(tmp / "copy.txt"), "new");
    EXPECT_EQ(ModeOf(tmp / "copy.txt"), 0755);

    // Through a link, the linked file's content is copied.
    ASSERT_TRUE(At("c")->CopyFileTo(*At("via-link")));
    EXPECT_EQ(ModeOf(tmp / "via-link"), 0755);

    EXPECT_FALSE(At("nothing")->CopyFileTo(*At("x")));
    EXPECT_FALSE(file->CopyFileTo(*At("no/such/folder")));
    EXPECT_EQ(file->LastErrorCode(), ENOENT);
    EXPECT_EQ(root->Count(), 6); // no temporary file left behind
}

TEST_F(FolderTree, TreeCopiesWithoutFlushAsTheDurableCopyDoes) {
    FolderItemPtr file = At("b.txt");
    for (int round = 0; round < 2; ++round) { // a new name, then a file already there
        ASSERT_TRUE(file->CopyFileTo(*At("fast.txt"), false));
        EXPECT_EQ(TempFolder::Read(tmp / "fast.txt"), "hello");
        EXPECT_EQ(ModeOf(tmp / "fast.txt"), 0640);
    }
    // A link at the new name is replaced, never written through.
    ASSERT_EQ(symlink("b.txt", (tmp / "link-target").c_str()), 0);
    tmp.Write("other.txt", "other");
    ASSERT_TRUE(At("other.txt")->CopyFileTo(*At("link-target"), false));
    EXPECT_EQ(TempFolder::Read(tmp / "b.txt"), "hello");
    EXPECT_EQ(TempFolder::Read(tmp / "link-target"), "other");
    EXPECT_FALSE(file->CopyFileTo(*At("no/such/folder"), false));
    std::vector<fw::Text> names = root->EntryNames();
    EXPECT_EQ(names, (std::vector<fw::Text>{"a", "b.txt", "c", "d", "fast.txt", "link-target", "other.txt"}));
}

TEST_F(FolderTree, MoveAndCreate) {
    FolderItemPtr made = At("made");
    EXPECT_TRUE(made->CreateAsFolder());
    EXPECT_FALSE(made->CreateAsFolder());
    EXPECT_EQ(made->LastErrorCode(), EEXIST);
    EXPECT_TRUE(At("b.txt")->MoveFileTo(*made));
    EXPECT_EQ(TempFolder::Read(tmp / "made/b.txt"), "hello");
    EXPECT_FALSE(At("b.txt")->Exists());
}

TEST(FolderItemPath, NormalizesAndRefuses) {
    EXPECT_EQ(FolderItem::FromPath("/usr/")->NativePath().Bytes(), "/usr");
    EXPECT_EQ(FolderItem::FromPath("//usr/./lib//")->NativePath().Bytes(), "/usr/lib");
    EXPECT_EQ(FolderItem::FromPath("/")->Name().Bytes(), "");
    EXPECT_EQ(FolderItem::FromPath("/")->Parent(), nullptr);
    EXPECT_EQ(FolderItem::FromPath("/usr")->Parent()->NativePath().Bytes(), "/");
    EXPECT_EQ(FolderItem::FromPath(std::string("/tmp/a\0b", 8)), nullptr);

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(FolderItem::FromPath("rel")->NativePath().Bytes(),
              std::string(cwd == std::string("/") ? "" : cwd) + "/rel");

    const std::string exe = fw::ExecutablePath().Bytes();
    EXPECT_EQ(FolderItem::FromPath("")->NativePath().Bytes(), exe.substr(0, exe.rfind('/')));

    FolderItemPtr usr = FolderItem::FromPath("/usr");
    EXPECT_EQ(usr->Child("lib")->NativePath().Bytes(), "/usr/lib");
    EXPECT_EQ(usr->Child("../etc"), nullptr);
    EXPECT_EQ(usr->Child(".."), nullptr);
    EXPECT_EQ(usr->Child(""), nullptr);
    EXPECT_FALSE(usr->Child(".hidden")->Visible());
    EXPECT_TRUE(usr->Visible());
}

TEST(FolderItemLaunch, ProgramGetsArgumentsWithoutAShell) {
    TempFolder tmp;
    const std::string script = tmp.Write("prog.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.out\"\n");
    chmod(script.c_str(), 0755);
    FolderItemPtr prog = FolderItem::FromPath(script);
    ASSERT_TRUE(prog->Launch("'a b' 'c; touch pwned' $HOME"));
    for (int i = 0; i < 2400 && TempFolder::Read(script + ".out").empty(); ++i) // a minute at most
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(TempFolder::Read(script + ".out"), "a b|c; touch pwned|$HOME|");
    EXPECT_FALSE(FolderItem::FromPath(tmp / "missing")->Launch());
}

// LaunchProgram starts programs only: what is not one fails with its reason, and no
// opener is started for it (an "xdg-open" first on PATH would leave its mark).
TEST(FolderItemLaunch, LaunchProgramRunsOnlyRegularExecutableFiles) {
    namespace fs = std::filesystem;
    TempFolder tmp;
    const std::string opener = tmp.Write("xdg-open", "#!/bin/sh\ntouch \"$(dirname \"$0\")/opened\"\n");
    chmod(opener.c_str(), 0755);
    const std::string path = std::string(getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", (tmp.Path() + ":" + path).c_str(), 1);
    const std::string plain = tmp.Write("plain", "#!/bin/sh\ntouch \"$0.ran\"\n");
    chmod(plain.c_str(), 0644);
    fs::create_directory(tmp / "folder");
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0755), 0);
    // Executable, yet no program: a damaged binary and a script without "#!" are never
    // handed to a shell, and fail with the system's reason.
    const std::string damaged = tmp.Write("damaged", std::string("\x7f"
                                                                 "ELF\x02\x01\x01",
                                                                 7) +
                                                         std::string(57, '\0'));
    const std::string noInterpreter = tmp.Write("no-interpreter", "touch \"$0.ran\"\n");
    chmod(damaged.c_str(), 0755);
    chmod(noInterpreter.c_str(), 0755);
    const std::pair<std::string, int> refused[] = {{tmp / "missing", ENOENT}, {tmp / "folder", EISDIR},
                                                   {plain, EACCES},           {tmp / "fifo", EACCES},
                                                   {damaged, ENOEXEC},        {noInterpreter, ENOEXEC}};
    for (const auto& [name, error] : refused) {
        SCOPED_TRACE(name);
        FolderItemPtr item = FolderItem::FromPath(name);
        EXPECT_FALSE(item->LaunchProgram());
        EXPECT_EQ(item->LastErrorCode(), error);
    }
    chmod(plain.c_str(), 0755);
    ASSERT_TRUE(FolderItem::FromPath(plain)->LaunchProgram());
    for (int i = 0; i < 2400 && !fs::exists(plain + ".ran"); ++i) // a minute at most
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_TRUE(fs::exists(plain + ".ran"));
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(fs::exists(tmp / "opened")) << "nothing was handed to the desktop's opener";
}

// The process ids of this thread's children, as the system lists them.
std::string ChildrenOfThisThread() {
    const std::string list = "/proc/self/task/" + std::to_string(gettid()) + "/children";
    return TempFolder::Read(list);
}

// Launch hands what is no program to the desktop's opener and believes its verdict: an
// opener that says nothing could open the path (as it does for a folder, or a file without
// its execute bit, with no application for it) makes the launch fail; one that opens it, or
// is still running with the application after its time, makes it succeed.
TEST(FolderItemLaunch, LaunchFailsWhenTheOpenerOpensNothing) {
    namespace fs = std::filesystem;
    TempFolder tmp;
    const std::string path = std::string(getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", (tmp.Path() + ":" + path).c_str(), 1);
    const std::string document = tmp.Write("plain", "#!/bin/sh\ntouch \"$0.ran\"\n");
    chmod(document.c_str(), 0644);
    fs::create_directory(tmp / "folder");
    const std::string folder = tmp / "folder";
    const struct {
        const char* opener;
        const std::string& target;
        bool opened;
        int error;
    } cases[] = {
        {"exit 0", document, true, 0},
        {"exit 0", folder, true, 0},
        {"exit 3", document, false, ENOEXEC},
        {"exit 3", folder, false, ENOEXEC},
        {"exit 4", document, false, ENOEXEC},
        {"exit 2", document, false, ENOENT},
        {"kill -9 $$", folder, false, ENOEXEC},
        // The opener runs the application until it closes (here: until the test says so).
        {"read line < \"$(dirname \"$0\")/close\"", document, true, 0},
    };
    ASSERT_EQ(mkfifo((tmp / "close").c_str(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.opener) + " for " + c.target);
        const std::string opener = tmp.Write("xdg-open", std::string("#!/bin/sh\n") + c.opener + "\n");
        chmod(opener.c_str(), 0755);
        FolderItemPtr item = FolderItem::FromPath(c.target);
        EXPECT_EQ(item->Launch(), c.opened);
        EXPECT_EQ(item->LastErrorCode(), c.error);
    }
    // No opener on the path at all: nothing could open it.
    setenv("PATH", (tmp / "folder").c_str(), 1);
    EXPECT_FALSE(FolderItem::FromPath(document)->Launch());
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(fs::exists(document + ".ran")) << "a file without its execute bit never runs";

    // The opener left running is told to close, and is reaped by the main loop.
    const int close = open((tmp / "close").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(close, 0) << "the opener still runs";
    ASSERT_EQ(write(close, "\n", 1), 1);
    ::close(close);
    auto expired = std::make_shared<bool>(false);
    fw::RunLater(60000, [expired] { *expired = true; });
    fw::RunLoopUntil([&] { return *expired || ChildrenOfThisThread().empty(); });
    EXPECT_EQ(ChildrenOfThisThread(), "") << "no opener is left behind";
}

// Whether the shell that ran a script ignored SIGXFSZ, from the signal mask it wrote ("SigIgn:"
// of /proc/<pid>/status, in hexadecimal); nullopt until the script has written it.
std::optional<bool> IgnoredFileSizeSignal(const std::string& statusCopy) {
    const std::string status = TempFolder::Read(statusCopy);
    const size_t at = status.find("SigIgn:");
    if (at == std::string::npos || status.find('\n', at) == std::string::npos) return std::nullopt;
    const unsigned long long mask = std::stoull(status.substr(at + 7), nullptr, 16);
    return (mask >> (SIGXFSZ - 1)) & 1;
}

// The programs ignore SIGXFSZ; every program they start, in any of the ways the framework
// starts one (the desktop's opener through GLib included), gets the default back.
TEST(FolderItemLaunch, StartedProgramsGetTheFileSizeSignalBack) {
    namespace fs = std::filesystem;
    TempFolder tmp;
    const std::string path = std::string(getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", (tmp.Path() + ":" + path).c_str(), 1);
    // Each start leaves the mask under the name of its first argument's last part.
    const std::string report = "#!/bin/sh\nout=\"$(dirname \"$0\")/$(basename \"$1\").status\"\n"
                               "grep SigIgn /proc/$$/status > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";
    chmod(tmp.Write("xdg-open", report).c_str(), 0755);
    const std::string program = tmp.Write("program", report);
    chmod(program.c_str(), 0755);
    const std::string document = tmp.Write("document", "text");
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::pair<std::string, std::function<bool()>>> starts = {
        {"url", [] { return fw::ShowURL("url"); }},
        {"folder", [&] { return FolderItem::FromPath(tmp / "folder")->OpenWithDefaultHandler(); }},
        {"document", [&] { return FolderItem::FromPath(document)->Launch(); }},
        {"launched", [&] { return FolderItem::FromPath(program)->LaunchProgram("launched"); }},
        {"run",
         [&] {
             return fw::RunProgram({fw::Text(program), fw::Text("run")}).started;
         }},
        {"detached",
         [&] {
             return fw::StartDetached({fw::Text(program), fw::Text("detached")});
         }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(start());
        const std::string copy = tmp / (name + ".status");
        std::optional<bool> ignored;
        for (int i = 0; i < 2400 && !(ignored = IgnoredFileSizeSignal(copy)); ++i) // a minute at most
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_TRUE(ignored.has_value()) << "the started program never ran";
        EXPECT_FALSE(*ignored) << "the started program ignores SIGXFSZ";
    }
    std::signal(SIGXFSZ, SIG_DFL);
    setenv("PATH", path.c_str(), 1);
    auto expired = std::make_shared<bool>(false);
    fw::RunLater(60000, [expired] { *expired = true; });
    fw::RunLoopUntil([&] { return *expired || ChildrenOfThisThread().empty(); });
}

TEST(Streams, ReadOnlyOpenAndNoFollow) {
    TempFolder tmp;
    FolderItemPtr item = FolderItem::FromPath(tmp / "data.bin");
    {
        auto out = fw::BinaryStream::Create(*item);
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->Write(fw::Text::FromBytes(std::string("a\0b", 3))));
    }
    int error = -1;
    auto in = fw::BinaryStream::Open(*item, {}, &error);
    ASSERT_TRUE(in);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(in->Length(), 3);
    EXPECT_EQ(in->Read(1).Bytes(), "a");
    EXPECT_EQ(in->ReadAll().Bytes(), std::string("\0b", 2));
    EXPECT_TRUE(in->EndOfFile());
    EXPECT_EQ(in->Read(100).Bytes(), "");
    EXPECT_FALSE(in->Write("x")); // opened for reading only

    ASSERT_EQ(symlink("data.bin", (tmp / "link").c_str()), 0);
    EXPECT_FALSE(fw::BinaryStream::Open(*FolderItem::FromPath(tmp / "link"), {.noFollow = true}, &error));
    EXPECT_EQ(error, ELOOP);
    EXPECT_TRUE(fw::BinaryStream::Open(*FolderItem::FromPath(tmp / "link")));
}

TEST(Streams, TextAppendCreatesWithExactMode) {
    TempFolder tmp;
    FolderItemPtr log = FolderItem::FromPath(tmp / "log.txt");
    const mode_t old = umask(022);
    auto out = fw::TextOutputStream::Append(*log, 0666);
    umask(old);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->WriteLine(fw::Text("\x8E", fw::Encoding::MacRoman)));
    out->Close();
    auto again = fw::TextOutputStream::Append(*log, 0600);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Write("x"));
    again->Close();
    EXPECT_EQ(TempFolder::Read(tmp / "log.txt"), "\xC3\xA9\nx");
    EXPECT_EQ(ModeOf(tmp / "log.txt"), 0666);
}
