// Path texts, file items, existence tests and whole-file data.
#include "kit/KitError.h"
#include "kit/KitFiles.h"
#include "kit/KitPaths.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/TricklingReader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using fw::Text;
using namespace ViewConst;

// ExtractFilePath keeps everything through the last slash, ExtractFileName keeps the rest, and
// ExtractFileExt keeps the name from its last dot. A dot in a folder name is therefore ignored,
// and a leading-dot name is all extension. MyExtractFilePath gives the folder without its slash;
// when that folder ends in .app or .APP, it gives the folder holding it. A file at the root or
// with no folder gives an empty text.
TEST(KitPaths, TakesPathsApart) {
    struct Case {
        const char *path, *folder, *name, *ext, *myFolder;
    };
    const Case cases[] = {
        {"/home/u/data/notes.txt", "/home/u/data/", "notes.txt", ".txt", "/home/u/data"},
        {"/home/u/data/", "/home/u/data/", "", "", "/home/u/data"},
        {"/home/u/archive.tar.gz", "/home/u/", "archive.tar.gz", ".gz", "/home/u"},
        {"/home/u.d/readme", "/home/u.d/", "readme", "", "/home/u.d"},
        {"/home/u/.profile", "/home/u/", ".profile", ".profile", "/home/u"},
        {"/opt/Tool.app/Contents", "/opt/Tool.app/", "Contents", "", "/opt"},
        {"/opt/Tool.APP/Contents", "/opt/Tool.APP/", "Contents", "", "/opt"},
        {"/notes.txt", "/", "notes.txt", ".txt", ""},
        {"notes.txt", "", "notes.txt", ".txt", ""},
        {"name.", "", "name.", ".", ""},
        {"", "", "", "", ""},
        {"/d\xC3\xA9j\xC3\xA0/f\xC3\xA9.t\xC3\xA9", "/d\xC3\xA9j\xC3\xA0/", "f\xC3\xA9.t\xC3\xA9",
         ".t\xC3\xA9", "/d\xC3\xA9j\xC3\xA0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(Text(c.path)).Bytes(), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(Text(c.path)).Bytes(), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(Text(c.path)).Bytes(), c.ext) << c.path;
        EXPECT_EQ(MyExtractFilePath(Text(c.path)).Bytes(), c.myFolder) << c.path;
    }
    EXPECT_EQ(GetPathSeparator().Bytes(), "/");
}

// Only one separator goes, so a doubled one leaves one behind and the root alone becomes empty. A
// path without a trailing slash stays as it is.
TEST(KitPaths, DropsOneTrailingSeparator) {
    for (auto [in, out] : {std::pair{"/a/b/", "/a/b"}, {"/a//", "/a/"}, {"/", ""}, {"", ""}, {"/a", "/a"}}) {
        Text p(in);
        DropTrailingPathSeparator(p);
        EXPECT_EQ(p.Bytes(), out) << in;
    }
}

// DirectoryExists accepts a folder with or without a trailing slash. It answers false for a file,
// an empty path, the root and a path holding a zero byte. FileExists is true for folders as well
// as files.
TEST(KitFiles, TestsItemsByPath) {
    TempFolder tmp;
    kittest::WriteBytes(tmp.Path("f.txt"), "x");
    EXPECT_EQ(GlobalsZu::MyGetFolderItem(Text()), nullptr);
    EXPECT_FALSE(FileExists(Text()));
    EXPECT_FALSE(DirectoryExists(Text()));
    EXPECT_TRUE(DirectoryExists(Text(tmp.Path())));
    EXPECT_TRUE(DirectoryExists(Text(tmp.Path() + "/")));
    EXPECT_FALSE(DirectoryExists(Text(tmp.Path("f.txt"))));
    EXPECT_FALSE(DirectoryExists(Text("/")));
    // With the explicit length the zero byte stays inside the text; stopping at it would test
    // /tmp/ instead.
    EXPECT_FALSE(DirectoryExists(Text(std::string("/tmp/\0x", 7))));
    EXPECT_TRUE(FileExists(Text(tmp.Path())));
    EXPECT_TRUE(FileExists(Text(tmp.Path("f.txt"))));
    EXPECT_FALSE(FileExists(Text(tmp.Path("missing"))));

    // MyAbsolutePath of a folder item ends with a slash whether or not the path given had one. A
    // file item keeps its path, and a null item gives an empty text.
    const Text folder = MyAbsolutePath(GlobalsZu::MyGetFolderItem(Text(tmp.Path())));
    EXPECT_EQ(folder.Bytes(), tmp.Path() + "/");
    EXPECT_EQ(MyAbsolutePath(GlobalsZu::MyGetFolderItem(Text(tmp.Path() + "/"))).Bytes(), tmp.Path() + "/");
    EXPECT_EQ(MyAbsolutePath(GlobalsZu::MyGetFolderItem(Text(tmp.Path("f.txt")))).Bytes(), tmp.Path("f.txt"));
    EXPECT_EQ(MyAbsolutePath(nullptr).Bytes(), "");
}

TEST(KitFiles, NamesTheProgramsFolder) {
    char exe[4096] = {};
    // readlink adds no terminating zero, hence the zeroed buffer and the one byte held back. The
    // expected value is the executable's folder with its trailing slash.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string expected = std::string(exe).substr(0, std::string(exe).rfind('/') + 1);
    EXPECT_EQ(GetApplicationPath().Bytes(), expected);
    ASSERT_NE(GetApplicationFolder(), nullptr);
    // GetApplicationFolder names /Applications, not the executable's folder.
    EXPECT_EQ(GetApplicationFolder()->NativePath().Bytes(), "/Applications");
}

// DeleteFile removes a file or an empty folder. A folder with contents is kept along with its
// file, and a missing path raises nothing.
TEST(KitFiles, DeletesFilesAndEmptyFoldersOnly) {
    TempFolder tmp;
    kittest::WriteBytes(tmp.Path("f"), "x");
    mkdir(tmp.Path("empty").c_str(), 0755);
    mkdir(tmp.Path("full").c_str(), 0755);
    kittest::WriteBytes(tmp.Path("full/g"), "y");
    DeleteFile(Text(tmp.Path("f")));
    DeleteFile(Text(tmp.Path("empty")));
    DeleteFile(Text(tmp.Path("full")));
    DeleteFile(Text(tmp.Path("missing")));
    EXPECT_FALSE(FileExists(Text(tmp.Path("f"))));
    EXPECT_FALSE(FileExists(Text(tmp.Path("empty"))));
    EXPECT_TRUE(FileExists(Text(tmp.Path("full/g"))));
}

// Bytes that are not valid text, CR LF pairs and a zero byte must come back unchanged; the length
// passed keeps the zero byte in the string.
TEST(KitDataFiles, ReadsAndWritesExactBytes) {
    TempFolder tmp;
    const std::string bytes("line\r\n\xFF\xFE\x00 end\r\n", 16);
    const Text path(tmp.Path("data.bin"));
    ASSERT_TRUE(DataFileWrite(path, Text::FromBytes(bytes)));
    EXPECT_EQ(TempFolder::Read(tmp.Path("data.bin")), bytes);
    Text data("stale");
    // Reading replaces the earlier content of data and hands back untagged bytes.
    DataFileRead(path, data);
    EXPECT_EQ(data.Bytes(), bytes);
    EXPECT_EQ(data.GetEncoding(), fw::Encoding::None);

    // A shorter text replaces a longer file completely, and no temporary file stays behind.
    ASSERT_TRUE(DataFileWrite(path, Text("ab")));
    EXPECT_EQ(TempFolder::Read(tmp.Path("data.bin")), "ab");
    // A count of one entry means data.bin is the only item left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 1);
}

// Each failing read leaves data empty rather than holding its earlier value.
TEST(KitDataFiles, MissingOrUnreadableFilesReadEmpty) {
    TempFolder tmp;
    Text data("earlier");
    DataFileRead(Text(tmp.Path("missing")), data);
    EXPECT_TRUE(data.IsEmpty());
    data = Text("earlier");
    DataFileRead(Text(tmp.Path()), data); // a folder
    EXPECT_TRUE(data.IsEmpty());
    ASSERT_EQ(mkfifo(tmp.Path("fifo").c_str(), 0600), 0);
    data = Text("earlier");
    DataFileRead(Text(tmp.Path("fifo")), data); // returns at once, reads nothing
    EXPECT_TRUE(data.IsEmpty());
    DataFileRead(Text(), data);
    EXPECT_TRUE(data.IsEmpty());
}

// The kit's data files are written on a window's thread: a FIFO whose reader trickles holds the
// write no longer than the window's bound in all, and stays the FIFO it was.
TEST(KitDataFiles, ATricklingFifoHoldsTheWriteNoLongerThanAWindowMay) {
    TempFolder tmp;
    const std::string fifo = tmp.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A page each 100 ms: the megabyte would take 25 s.
    TricklingReader reader(TricklingReader::OpenFifo(fifo), std::chrono::milliseconds(100));
    errno = 0;
    // The megabyte cannot pass in the time allowed, so the write gives up, returns false and sets
    // errno to ETIMEDOUT. errno is cleared first so that the value checked must come from this
    // call.
    EXPECT_FALSE(DataFileWrite(Text(fifo), Text::FromBytes(std::string(1 << 20, 'd'))));
    EXPECT_EQ(errno, ETIMEDOUT);
    // Stop returning true means the reader was still running when the write returned.
    EXPECT_TRUE(reader.Stop()) << "the write outlasted its reader";
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// A missing folder is not created and a relative name is refused; neither leaves anything behind.
TEST(KitDataFiles, WritesNothingWithoutItsFolder) {
    TempFolder tmp;
    EXPECT_FALSE(DataFileWrite(Text(tmp.Path("no/such/file")), Text("x")));
    EXPECT_FALSE(std::filesystem::exists(tmp.Path("no")));
    EXPECT_FALSE(DataFileWrite(Text("relative-name"), Text("x")));
    EXPECT_FALSE(std::filesystem::exists("relative-name"));
    // A folder in the way is not replaced.
    mkdir(tmp.Path("dir").c_str(), 0755);
    EXPECT_FALSE(DataFileWrite(Text(tmp.Path("dir")), Text("x")));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.Path("dir")));
}

TEST(KitDataFiles, AFailedWriteLeavesTheOldFile) {
    // With write permission taken from the folder no new file can be made beside keep, so the
    // write fails. The permission is restored before the content is checked.
    if (geteuid() == 0) GTEST_SKIP() << "the administrator may write into a read-only folder";
    TempFolder tmp;
    mkdir(tmp.Path("ro").c_str(), 0755);
    kittest::WriteBytes(tmp.Path("ro/keep"), "old");
    chmod(tmp.Path("ro").c_str(), 0555);
    EXPECT_FALSE(DataFileWrite(Text(tmp.Path("ro/keep")), Text("new")));
    chmod(tmp.Path("ro").c_str(), 0755);
    EXPECT_EQ(TempFolder::Read(tmp.Path("ro/keep")), "old");
}

// CreateFolder makes only the last folder. An existing item of any kind is left alone without
// error, while an empty path or a missing parent raises KitFileError.
TEST(KitCreateFolder, MakesOneFolderOrRaises) {
    TempFolder tmp;
    EXPECT_NO_THROW(CreateFolder(Text(tmp.Path("new"))));
    EXPECT_TRUE(DirectoryExists(Text(tmp.Path("new"))));
    EXPECT_NO_THROW(CreateFolder(Text(tmp.Path("new")))); // already there
    kittest::WriteBytes(tmp.Path("file"), "x");
    EXPECT_NO_THROW(CreateFolder(Text(tmp.Path("file")))); // something exists: nothing done
    EXPECT_THROW(CreateFolder(Text()), KitFileError);
    EXPECT_THROW(CreateFolder(Text(tmp.Path("a/b"))), KitFileError); // parent missing
}
