// Every file writer where the system refuses the write: a file its user made read-only, a full
// disk, a missing folder and a file-size limit. Each refuses, keeps the old file, leaves no file
// of its own behind and gives the system's cause: errno for every writer, and the safe writers'
// message, which names it.
#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/xml/XmlTestSupport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace xmltest;

namespace {

constexpr uid_t kNobody = 65534;

std::shared_ptr<ZuXML> Document() {
    auto doc = NewDocument();
    ZuXMLPtr top = NewTop(*doc, "Data");
    for (int i = 0; i < 12; ++i)
        top->AddStr("Row", "a row longer than any limit below");
    return doc;
}

struct Writer {
    const char* name;
    bool safe; // shows its message
    std::function<bool(ZuXML&, const std::string& path)> write;
};

const Writer kWriters[] = {
    {"WriteToFile", false,
     [](ZuXML& doc, const std::string& path) {
         return doc.WriteToFile(fw::FolderItem::FromPath(path), "text", "Linux");
     }},
    // Deflated names take the writer's other road: the whole text first, then the file.
    {"WriteToFile deflated", false,
     [](ZuXML& doc, const std::string& path) {
         GlobalsZu::gXmlDeflate = true;
         const bool written = doc.WriteToFile(fw::FolderItem::FromPath(path), "text", "Unix");
         GlobalsZu::gXmlDeflate = false;
         return written;
     }},
    {"WriteXML", false, [](ZuXML& doc, const std::string& path) { return doc.WriteXML(path, "text"); }},
    {"WriteToFileWithResource", false,
     [](ZuXML& doc, const std::string& path) {
         return doc.WriteToFileWithResource(fw::FolderItem::FromPath(path), "text", "", "resource");
     }},
    {"WriteToFileSafe", true,
     [](ZuXML& doc, const std::string& path) {
         return doc.WriteToFileSafe(fw::FolderItem::FromPath(path), "text", "Windows", false);
     }},
    {"WriteToFileSafeAndFree", true,
     [](ZuXML& doc, const std::string& path) {
         return doc.WriteToFileSafeAndFree(fw::FolderItem::FromPath(path), "text", "Unix", true);
     }},
};

std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// One writer against a target the system refuses: what went wrong, or the empty text. old is
// the target's bytes before ("" when there is none); the folder may gain a "Previous_" copy of
// them (the safe writers make it first), nothing else.
std::string Refused(const Writer& writer, const std::string& folder, const std::string& name,
                    const std::string& old, int cause, const std::string& message,
                    RecordingXmlReporter& shown) {
    const std::string path = folder + "/" + name;
    // A folder out of the user's reach is not listed (nor can anything be made in it).
    std::error_code unreachable;
    const bool listed = std::filesystem::is_directory(folder, unreachable);
    const std::set<std::string> before = listed ? Listing(folder) : std::set<std::string>{};
    shown.messages.clear();
    auto doc = Document();
    errno = 0;
    const bool written = writer.write(*doc, path);
    const int error = errno;
    std::string problem;
    auto fault = [&](const std::string& what) { problem += std::string(writer.name) + ": " + what + "\n"; };
    if (written) fault("written");
    if (error != cause) fault("errno " + std::string(std::strerror(error)));
    std::vector<std::string> expected;
    if (writer.safe) expected.push_back(message);
    std::vector<std::string> got;
    for (const fw::Text& m : shown.messages)
        got.push_back(m.Bytes());
    if (got != expected) fault("messages " + (got.empty() ? std::string("none") : got[0]));
    if (!old.empty() && TempFolder::Read(path) != old) fault("the old file changed");
    if (old.empty() && TempFolder::Exists(path)) fault("a file was made");
    if (listed) {
        std::set<std::string> after = Listing(folder);
        after.erase("Previous_" + name);
        if (after != before) fault("the folder's files changed");
        std::filesystem::remove(folder + "/Previous_" + name);
    }
    return problem;
}

std::string Paragraphs(const char* title, const char* body, const std::string& path) {
    return std::string(title) + "\n\n" + body + "\n\n" + path;
}

} // namespace

class WriteFailures : public XmlTest {
  protected:
    TempFolder dir;
};

// A file made read-only to keep it, in a folder its user may write: refused as the user sees it
// (the administrator may write any file), so that part runs as an ordinary user.
TEST_F(WriteFailures, AReadOnlyFileIsKept) {
    const std::string folder = dir / "mine";
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/data.xml";
    dir.Write("mine/data.xml", "old");
    chmod(path.c_str(), 0444);
    if (geteuid() == 0) {
        chmod(dir.Path().c_str(), 0755);
        ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    const std::string message = Paragraphs(
        "Write Permission Denied", "Your user account does not have write access to this location:", path);
    const testsupport::ChildResult child = testsupport::RunInChild([&](int fd) {
        if (geteuid() == 0 &&
            (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0))
            return 2;
        std::string problems;
        for (const Writer& writer : kWriters)
            problems += Refused(writer, folder, "data.xml", "old", EACCES, message, messages);
        // The folder still takes new files.
        if (!kWriters[0].write(*Document(), folder + "/new.xml"))
            problems += "a new file beside it was refused\n";
        (void)!write(fd, problems.data(), problems.size());
        return 0;
    });
    EXPECT_TRUE(child.Succeeded()) << child.status;
    EXPECT_EQ(child.output, "");
}

// A folder that exists but lies inside one its user may not search: a permission, not a missing
// folder (the administrator may search any folder, so that part runs as an ordinary user).
TEST_F(WriteFailures, AFolderOutOfReachIsNoMissingFolder) {
    const std::string closed = dir / "closed", folder = closed + "/inside";
    std::filesystem::create_directories(folder);
    chmod(closed.c_str(), 0700);
    chmod(folder.c_str(), 0777);
    chmod(dir.Path().c_str(), 0755);
    const std::string message =
        Paragraphs("Write Permission Denied",
                   "Your user account does not have write access to this location:", folder + "/data.xml");
    const testsupport::ChildResult child = testsupport::RunInChild([&](int fd) {
        if (geteuid() == 0 &&
            (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0))
            return 2;
        if (access(folder.c_str(), F_OK) == 0) return 3; // the user reaches it: nothing to show
        std::string problems;
        for (const Writer& writer : kWriters)
            problems += Refused(writer, folder, "data.xml", "", EACCES, message, messages);
        (void)!write(fd, problems.data(), problems.size());
        return 0;
    });
    EXPECT_TRUE(child.Succeeded()) << child.status;
    EXPECT_EQ(child.output, "");
    EXPECT_FALSE(TempFolder::Exists(folder + "/data.xml"));
}

TEST_F(WriteFailures, AFullDiskKeepsTheOldFile) {
    const std::string folder = dir / "small";
    SmallFileSystem disk(folder, 64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no file system may be mounted here";
    const std::string path = folder + "/data.xml";
    dir.Write("small/data.xml", "old");
    ASSERT_TRUE(disk.Fill());
    const std::string message =
        Paragraphs("Cannot Write File", "There is no space left on the disk for this file:", path);
    for (const Writer& writer : kWriters)
        EXPECT_EQ(Refused(writer, folder, "data.xml", "old", ENOSPC, message, messages), "");
    disk.Free();
}

TEST_F(WriteFailures, AMissingFolderIsNotMade) {
    const std::string folder = dir / "no-such-folder";
    const std::string message =
        Paragraphs("Cannot Write File", "The folder of this file does not exist:", folder + "/data.xml");
    for (const Writer& writer : kWriters)
        EXPECT_EQ(Refused(writer, folder, "data.xml", "", ENOENT, message, messages), "");
    EXPECT_FALSE(TempFolder::Exists(folder));
}

TEST_F(WriteFailures, AFileSizeLimitKeepsTheOldFile) {
    const std::string path = dir / "data.xml";
    dir.Write("data.xml", "old");
    const std::string message =
        Paragraphs("Cannot Write File", "The file would be larger than this program may write:", path);
    FileSizeLimit limit(64);
    for (const Writer& writer : kWriters)
        EXPECT_EQ(Refused(writer, dir.Path(), "data.xml", "old", EFBIG, message, messages), "");
}

// Another user's "Previous_" copy in a sticky folder that every user may write: the safe
// writers name that file and its owner, not the target the user may write, and write nothing;
// the other writers, which keep no copy, write. Whether the copy is read-only or writable by
// all, the folder lets only its owner replace it.
TEST_F(WriteFailures, AnotherUsersPreviousCopyIsNamedWithItsOwner) {
    const std::string folder = dir / "shared";
    std::filesystem::create_directory(folder);
    chmod(dir.Path().c_str(), 0755);
    chmod(folder.c_str(), 01777);
    for (const mode_t copyMode : {mode_t(0644), mode_t(0666)}) {
        dir.Write("shared/o.xml", "old");
        dir.Write("shared/Previous_o.xml", "theirs");
        chmod((folder + "/Previous_o.xml").c_str(), copyMode);
        if (geteuid() == 0) { // the user's own
            ASSERT_EQ(chown((folder + "/o.xml").c_str(), kNobody, kNobody), 0);
        }
        const testsupport::ChildResult child = testsupport::RunInChild([&](int fd) {
            if (geteuid() != 0) return 3; // the copy must belong to someone else
            if (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0)
                return 2;
            std::string problems;
            for (const Writer& writer : kWriters) {
                messages.messages.clear();
                errno = 0;
                const bool written = writer.write(*Document(), folder + "/o.xml");
                const int error = errno;
                if (written != !writer.safe) problems += std::string(writer.name) + ": written or not\n";
                if (!writer.safe) continue;
                if (error != EPERM && error != EACCES) problems += std::string(writer.name) + ": errno\n";
                const std::string shown = messages.messages.empty() ? "" : messages.messages[0].Bytes();
                if (messages.messages.size() != 1 ||
                    shown.find(folder + "/Previous_o.xml") == std::string::npos ||
                    shown.find("belongs to root") == std::string::npos)
                    problems += std::string(writer.name) + ": said " + shown + "\n";
            }
            (void)!write(fd, problems.data(), problems.size());
            return 0;
        });
        if (geteuid() != 0) GTEST_SKIP() << "the copy must belong to another user than the writer";
        EXPECT_TRUE(child.Succeeded()) << child.status;
        EXPECT_EQ(child.output, "");
        EXPECT_EQ(TempFolder::Read(folder + "/Previous_o.xml"), "theirs");
        std::filesystem::remove(folder + "/o.xml");
    }
}

// Another user's file that every user may write, in a sticky folder: a safe save by this user is
// refused at the rename, and leaves no "Previous_" copy of its own behind, so that the file's
// owner's next safe save is not refused because of it.
TEST_F(WriteFailures, ARefusedSafeSaveLeavesNoCopyOfItsOwn) {
    const std::string folder = dir / "shared";
    std::filesystem::create_directory(folder);
    chmod(dir.Path().c_str(), 0755);
    chmod(folder.c_str(), 01777);
    dir.Write("shared/o.xml", "old");
    chmod((folder + "/o.xml").c_str(), 0666);
    const testsupport::ChildResult child = testsupport::RunInChild([&](int fd) {
        if (geteuid() != 0) return 3; // the file must belong to someone else
        if (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0) return 2;
        std::string problems;
        for (const Writer& writer : kWriters) {
            if (!writer.safe) continue;
            if (writer.write(*Document(), folder + "/o.xml"))
                problems += std::string(writer.name) + ": written\n";
            if (TempFolder::Exists(folder + "/Previous_o.xml"))
                problems += std::string(writer.name) + ": its copy stayed\n";
        }
        (void)!write(fd, problems.data(), problems.size());
        return 0;
    });
    if (geteuid() != 0) GTEST_SKIP() << "the file must belong to another user than the writer";
    EXPECT_TRUE(child.Succeeded()) << child.status;
    EXPECT_EQ(child.output, "");
    EXPECT_EQ(TempFolder::Read(folder + "/o.xml"), "old");
    for (const Writer& writer : kWriters)
        if (writer.safe) {
            EXPECT_TRUE(writer.write(*Document(), folder + "/o.xml")) << writer.name;
        }
}
