#include "framework/core/FileOps.h"
#include "framework/core/AtomicFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Leftovers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

using fw::ReadRefusal;

namespace {

int ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

size_t EntryCount(const std::string& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

} // namespace

TEST(ReplaceFileContents, WritesNewFilesAndKeepsModes) {
    TempFolder tmp;
    const std::string fresh = tmp / "fresh";
    ASSERT_TRUE(fw::ReplaceFileContents(fresh, "one", {.mode = 0604}));
    EXPECT_EQ(TempFolder::Read(fresh), "one");
    EXPECT_EQ(ModeOf(fresh), 0604); // exactly, not through the umask

    chmod(fresh.c_str(), 0600);
    ASSERT_TRUE(fw::ReplaceFileContents(fresh, "two"));
    EXPECT_EQ(TempFolder::Read(fresh), "two");
    EXPECT_EQ(ModeOf(fresh), 0600);
    ASSERT_TRUE(fw::ReplaceFileContents(fresh, "three", {.mode = 0644, .keepMode = false}));
    EXPECT_EQ(ModeOf(fresh), 0644);
    EXPECT_EQ(EntryCount(tmp.Path()), 1u);
}

TEST(ReplaceFileContents, FailureLeavesOldFile) {
    TempFolder tmp;
    const std::string target = tmp.Write("target", "old");
    {
        FileSizeLimit limit(4);
        errno = 0;
        EXPECT_FALSE(fw::ReplaceFileContents(target, std::string(100, 'x')));
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_EQ(TempFolder::Read(target), "old");
    EXPECT_EQ(EntryCount(tmp.Path()), 1u);

    errno = 0;
    EXPECT_FALSE(fw::ReplaceFileContents(tmp / "no-folder/file", "x"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(tmp / "no-folder"));
}

// The path changed between Open and Commit: the bytes go where it leads then, by the same rule,
// and nothing is renamed over what stands there now.
TEST(FileReplacement, ATargetChangedBeforeCommitGetsTheBytesWhereItsPathLeads) {
    struct Case {
        const char* name;
        void (*change)(const TempFolder&);
        const char* other; // a file that then holds the bytes, or that keeps "kept"
        bool gets;         // whether it gets them
        bool committed;
        bool noLinkInPath = false; // the entry itself is replaced, and no link followed
    };
    const auto folderMoved = [](const TempFolder& t) {
        std::filesystem::rename(t / "out", t / "moved");
        std::filesystem::create_directory(t / "out");
    };
    const Case cases[] = {
        {"a link to another file",
         [](const TempFolder& t) {
             std::filesystem::remove(t / "out/target");
             symlink((t / "other").c_str(), (t / "out/target").c_str());
         },
         "other", true, true},
        {"the folder moved, a new one made", folderMoved, "moved/target", false, true},
        {"without links: the folder moved, a new one made", folderMoved, "moved/target", false, true, true},
        {"without links: a link to another file",
         [](const TempFolder& t) {
             std::filesystem::remove(t / "out/target");
             symlink((t / "other").c_str(), (t / "out/target").c_str());
         },
         "other", false, true, true},
        {"a folder at the name",
         [](const TempFolder& t) {
             std::filesystem::remove(t / "out/target");
             std::filesystem::create_directory(t / "out/target");
         },
         "other", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        std::filesystem::create_directory(tmp / "out");
        tmp.Write("out/target", "kept");
        tmp.Write("other", "kept");
        fw::FileReplacement file(tmp / "out/target",
                                 {.noLinkInPath = c.noLinkInPath, .regularFileOnly = true});
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("new"));
        c.change(tmp);
        EXPECT_EQ(file.Commit(), c.committed);
        EXPECT_EQ(TempFolder::Read(tmp / c.other), c.gets ? "new" : "kept");
        if (c.committed) {
            EXPECT_EQ(TempFolder::Read(tmp / "out/target"), "new");
        }
    }
}

TEST(ReadFileCarefully, ReadsAndRefuses) {
    TempFolder tmp;
    const std::string file = tmp.Write("file", "12345");
    ASSERT_EQ(symlink("file", (tmp / "link").c_str()), 0);
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0600), 0);

    const auto ok = fw::ReadFileCarefully(file, {.requireOwnUser = true, .maxBytes = 5});
    ASSERT_TRUE(ok.bytes);
    EXPECT_EQ(*ok.bytes, "12345");
    EXPECT_EQ(ok.refusal, ReadRefusal::None);

    const struct {
        std::string path;
        fw::CarefulReadOptions options;
        ReadRefusal refusal;
    } cases[] = {
        {tmp / "link", {}, ReadRefusal::Link},
        {tmp / "fifo", {}, ReadRefusal::NotRegular}, // returns at once, no writer needed
        {tmp.Path(), {}, ReadRefusal::NotRegular},
        {file, {.maxBytes = 4}, ReadRefusal::TooLarge},
        {tmp / "missing", {}, ReadRefusal::Missing},
    };
    for (const auto& c : cases) {
        const auto r = fw::ReadFileCarefully(c.path, c.options);
        EXPECT_EQ(r.refusal, c.refusal) << c.path;
        EXPECT_FALSE(r.bytes) << c.path;
    }
    EXPECT_EQ(*fw::ReadFileCarefully(tmp / "link", {.noFollow = false}).bytes, "12345");

    // A file longer than the pieces its room grows by is read whole, up to its last byte.
    std::string large((size_t{1} << 20) + 3, 'x');
    for (size_t i = 0; i < large.size(); i += 4093)
        large[i] = static_cast<char>('a' + i % 26);
    const std::string largeFile = tmp.Write("large", large);
    EXPECT_EQ(*fw::ReadFileCarefully(largeFile, {.maxBytes = static_cast<int64_t>(large.size())}).bytes,
              large);
}

// A stream without a length (a FIFO fed in short pieces, a file of /proc that says it is empty)
// is read whole through several growths of its room, and its limit holds at and one byte past
// its length.
TEST(ReadFileCarefully, ReadsStreamsInShortPiecesUpToTheLimit) {
    TempFolder tmp;
    const std::string fifo = tmp / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string stream;
    for (int i = 0; stream.size() < 200000; ++i)
        stream += std::to_string(i) + ',';
    const struct {
        int64_t maxBytes;
        ReadRefusal refusal;
    } cases[] = {{-1, ReadRefusal::None},
                 {static_cast<int64_t>(stream.size()), ReadRefusal::None},
                 {static_cast<int64_t>(stream.size()) - 1, ReadRefusal::TooLarge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxBytes);
        // Opened for reading and writing, the writer's end neither waits for the reader nor
        // lets it see an end before the whole stream is written.
        const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        std::thread feed([&] {
            for (size_t at = 0; at < stream.size(); at += 1000)
                if (write(writer, stream.data() + at, std::min<size_t>(1000, stream.size() - at)) < 0) break;
            close(writer);
        });
        const int drain = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        const auto r = fw::ReadFileCarefully(fifo, {.requireRegular = false, .maxBytes = c.maxBytes});
        // Whatever the read left is taken, so the feed ends however the read went.
        char rest[4096];
        while (read(drain, rest, sizeof rest) > 0) {
        }
        close(drain);
        feed.join();
        EXPECT_EQ(r.refusal, c.refusal);
        if (c.refusal == ReadRefusal::None) {
            ASSERT_TRUE(r.bytes);
            EXPECT_TRUE(*r.bytes == stream) << r.bytes->size() << " bytes read of " << stream.size();
        }
    }
    const auto status =
        fw::ReadFileCarefully("/proc/self/status", {.noFollow = false, .requireRegular = false});
    ASSERT_TRUE(status.bytes);
    EXPECT_EQ(status.bytes->rfind("Name:", 0), 0u);
}

TEST(ReadFileCarefully, RefusesAnotherUsersFile) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
    TempFolder tmp;
    const std::string file = tmp.Write("theirs", "x");
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    EXPECT_EQ(fw::ReadFileCarefully(file, {.requireOwnUser = true}).refusal, ReadRefusal::WrongOwner);
    EXPECT_TRUE(fw::ReadFileCarefully(file).bytes);
}

// Files of the request channel: a second name (hard link) and a link in any folder of the
// path are refused when asked.
TEST(ReadFileCarefully, RefusesHardLinksAndLinkedFoldersWhenAsked) {
    TempFolder tmp;
    std::filesystem::create_directory(tmp / "real");
    const std::string file = tmp.Write("real/file", "12345");
    ASSERT_EQ(symlink("real", (tmp / "via").c_str()), 0);
    ASSERT_EQ(symlink("file", (tmp / "real/link").c_str()), 0);
    const std::string single = tmp.Write("single", "one");
    ASSERT_EQ(link(file.c_str(), (tmp / "second-name").c_str()), 0);

    const fw::CarefulReadOptions channel{.noLinkInPath = true, .requireSingleLink = true};
    const struct {
        std::string path;
        fw::CarefulReadOptions options;
        ReadRefusal refusal;
    } cases[] = {
        {tmp / "second-name", channel, ReadRefusal::HardLinked},
        {file, channel, ReadRefusal::HardLinked}, // either name of the file
        {single, channel, ReadRefusal::None},
        {tmp.Path() + "//./single", channel, ReadRefusal::None},
        {tmp / "via/file", {.noFollow = true, .noLinkInPath = true}, ReadRefusal::LinkInPath},
        {tmp / "via/missing", {.noLinkInPath = true}, ReadRefusal::LinkInPath},
        {tmp / "real/link", {.noFollow = false, .noLinkInPath = true}, ReadRefusal::Link},
        {tmp / "real/missing", {.noLinkInPath = true}, ReadRefusal::Missing},
        {tmp / "single/below", {.noLinkInPath = true}, ReadRefusal::Missing},
        {tmp / "via/file", {.noFollow = true}, ReadRefusal::None}, // only the last element checked
        {tmp / "second-name", {}, ReadRefusal::None},
    };
    for (const auto& c : cases) {
        const auto r = fw::ReadFileCarefully(c.path, c.options);
        EXPECT_EQ(r.refusal, c.refusal) << c.path;
        EXPECT_EQ(r.bytes.has_value(), c.refusal == ReadRefusal::None) << c.path;
    }
}

TEST(ReplaceFileContents, RefusesALinkedFolderWhenAsked) {
    TempFolder tmp;
    std::filesystem::create_directory(tmp / "real");
    const std::string file = tmp.Write("real/file", "old");
    ASSERT_EQ(symlink("real", (tmp / "via").c_str()), 0);

    errno = 0;
    EXPECT_FALSE(fw::ReplaceFileContents(tmp / "via/file", "new", {.noLinkInPath = true}));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(TempFolder::Read(file), "old");
    EXPECT_EQ(EntryCount(tmp / "real"), 1u);

    ASSERT_TRUE(fw::ReplaceFileContents(tmp / "real/file", "new", {.noLinkInPath = true}));
    EXPECT_EQ(TempFolder::Read(file), "new");
    ASSERT_TRUE(fw::ReplaceFileContents(tmp / "via/file", "newer"));
    EXPECT_EQ(TempFolder::Read(file), "newer");
    EXPECT_FALSE(fw::ReplaceFileContents(tmp.Path() + "/", "x"));
}

// A writer that dies before it finished leaves the old file and no temporary file: the
// new content has no name until the moment it is renamed over the target.
TEST(ReplaceFileContents, AKilledWriterLeavesNoTemporaryFile) {
    TempFolder tmp;
    const std::string target = tmp.Write("target", "old");
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            fw::AtomicFile file(target);
            if (file.Open() && file.Write(std::string(1 << 20, 'x'))) raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer got as far as its write";
        EXPECT_EQ(TempFolder::Read(target), "old");
        EXPECT_EQ(EntryCount(tmp.Path()), 1u);
    }
}

// A dead writer's leftover goes: only a file it can prove its own (its exact name, this
// user's, one name, its mark naming it, its lock free). A live writer's file, the names a user
// may give (the pattern with other characters, upper-case hex), an unmarked file of the exact
// form, one marked with another name, a hard-linked one, a link and another user's stay.
static void RemovesOnlyADeadWritersFile() {
    using testsupport::LeftoverKind;
    TempFolder tmp, elsewhere;
    const std::vector<testsupport::LeftoverCase> cases = testsupport::LeftoverCases(LeftoverKind::File);
    std::vector<int> held;
    for (const auto& c : cases)
        ASSERT_TRUE(testsupport::MakeLeftover(c, LeftoverKind::File, tmp.Path(), elsewhere.Path(), held))
            << c.what;
    ASSERT_TRUE(fw::ReplaceFileContents(tmp / "target", "new"));
    for (const auto& c : cases) {
        if (!testsupport::LeftoverMadeHere(c)) continue;
        EXPECT_EQ(!std::filesystem::exists(std::filesystem::symlink_status(tmp / c.name)), c.removed)
            << c.what;
    }
    char mark[64];
    EXPECT_LT(getxattr((tmp / "target").c_str(), "user.fw.temporary", mark, sizeof mark), 0)
        << "the file in place carries no mark";
    for (int fd : held)
        close(fd);
}

// Leftovers are looked for once per folder and process, a folder known by its inode, which the
// system may give a new folder once an earlier test's folder is gone: the check runs in a fresh
// process of its own (the "threadsafe" style runs this program again for it).
TEST(ReplaceFileContents, TheNextWriteRemovesADeadWritersNamedFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RemovesOnlyADeadWritersFile();
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(RemoveFile, RemovesTheEntryNeverThroughALinkedFolder) {
    TempFolder tmp;
    std::filesystem::create_directory(tmp / "real");
    const std::string file = tmp.Write("real/file", "keep");
    ASSERT_EQ(symlink("real", (tmp / "via").c_str()), 0);
    ASSERT_EQ(symlink("file", (tmp / "real/link").c_str()), 0);

    errno = 0;
    EXPECT_FALSE(fw::RemoveFile(tmp / "via/file", true));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(std::filesystem::exists(file));

    EXPECT_TRUE(fw::RemoveFile(tmp / "real/link", true));
    EXPECT_FALSE(std::filesystem::is_symlink(tmp / "real/link")) << "the link goes";
    EXPECT_EQ(TempFolder::Read(file), "keep") << "its target stays";
    EXPECT_TRUE(fw::RemoveFile(tmp / "real/missing", true));
    EXPECT_TRUE(fw::RemoveFile(tmp / "via/file"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A file is removed only while the path still names the file that was read: one renamed
// over it meanwhile stays, and nothing is left under another name either way.
TEST(RemoveFileIfSame, RemovesOnlyTheFileThatWasRead) {
    TempFolder tmp;
    const std::string path = tmp.Write("Control.data", "RESPONSE:reply");
    const auto read = fw::ReadFileCarefully(path);
    ASSERT_TRUE(read.opened);
    const fw::FileKey key = *read.opened;

    const std::string request = tmp.Write("request", "REQUEST:newer");
    ASSERT_EQ(rename(request.c_str(), path.c_str()), 0);
    std::string keptAs = "stale";
    EXPECT_EQ(fw::RemoveFileIfSame(path, key, true, &keptAs), fw::RemoveOutcome::Replaced);
    EXPECT_EQ(TempFolder::Read(path), "REQUEST:newer");
    EXPECT_EQ(keptAs, "") << "put back in place";
    EXPECT_EQ(EntryCount(tmp.Path()), 1u);

    const auto newer = fw::ReadFileCarefully(path);
    EXPECT_EQ(fw::RemoveFileIfSame(path, *newer.opened, true), fw::RemoveOutcome::Removed);
    EXPECT_EQ(EntryCount(tmp.Path()), 0u);
    EXPECT_EQ(fw::RemoveFileIfSame(path, key, true), fw::RemoveOutcome::Missing);

    std::filesystem::create_directory(tmp / "real");
    const std::string held = tmp.Write("real/file", "keep");
    ASSERT_EQ(symlink("real", (tmp / "via").c_str()), 0);
    errno = 0;
    EXPECT_EQ(fw::RemoveFileIfSame(tmp / "via/file", *fw::ReadFileCarefully(held).opened, true),
              fw::RemoveOutcome::Failed);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(TempFolder::Read(held), "keep");
}
