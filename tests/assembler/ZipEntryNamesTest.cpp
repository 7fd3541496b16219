// The names read back from archives that zip itself wrote: every awkward name byte for byte,
// folders with their "/", archives at the 16-bit entry count's limit, one below and one above
// it (0xFFFF is a real count where no 64-bit record follows), the 64-bit end records of an
// archive of more than 65,535 entries, and nothing from an archive cut short.
#include "tools/assembler/ZipEntryNames.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using assembler::ZipEntryNames;

// zip's archive of the folder's entries, as the build runs it.
std::string Zip(const std::string& folder, const std::string& archive) {
    const std::string command = "cd '" + folder + "' && zip -rq '" + archive + "' ./ -x '.*'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return archive;
}

std::optional<std::vector<std::string>> Names(const std::string& archive) {
    const int fd = open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    std::optional<std::vector<std::string>> names = ZipEntryNames(fd);
    close(fd);
    if (names) std::sort(names->begin(), names->end());
    return names;
}

TEST(ZipEntryNames, AreTheBytesZipStored) {
    TempFolder tmp;
    fs::create_directories(tmp / "src/sub/empty");
    for (const char* name : {"-", "-x", "new\nline", "bad\xff", "caf\xc3\xa9", "sub/-"})
        tmp.Write(std::string("src/") + name, name);
    const std::optional<std::vector<std::string>> names = Names(Zip(tmp / "src", tmp / "a.zip"));
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"-", "-x", "bad\xff", "caf\xc3\xa9", "new\nline", "sub/",
                                                "sub/-", "sub/empty/"}));
    // Cut short, the archive's directory cannot be found: nothing is read.
    fs::resize_file(tmp / "a.zip", fs::file_size(tmp / "a.zip") - 10);
    EXPECT_FALSE(Names(tmp / "a.zip"));
}

// zip writes the 64-bit end records past 65,535 entries as this archive has them (written
// here by Python's zipfile, which takes a second where zip takes half a minute on a busy machine).
TEST(ZipEntryNames, AnArchiveOfMoreThan65535EntriesIsReadWhole) {
    TempFolder tmp;
    const std::string archive = tmp / "big.zip";
    const std::string command = "python3 -c 'import sys, zipfile\n"
                                "with zipfile.ZipFile(sys.argv[1], \"w\") as z:\n"
                                "    for i in range(66000): z.writestr(\"f%d\" % i, b\"\")' '" +
                                archive + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::optional<std::vector<std::string>> names = Names(archive);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 66000u);
    EXPECT_TRUE(std::binary_search(names->begin(), names->end(), std::string("f65999")));
}

// zip's own archives of 65,534, 65,535 and 65,536 empty files: at 65,535 zip writes the real
// count, 0xFFFF, and no 64-bit record; above it, the 64-bit records. Each is read whole.
class ZipEntryCount : public ::testing::TestWithParam<size_t> {};

TEST_P(ZipEntryCount, IsReadWhole) {
    TempFolder tmp;
    fs::create_directory(tmp / "src");
    for (size_t i = 0; i < GetParam(); ++i)
        tmp.Write("src/f" + std::to_string(i), "");
    const std::optional<std::vector<std::string>> names = Names(Zip(tmp / "src", tmp / "a.zip"));
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), GetParam());
    EXPECT_TRUE(std::binary_search(names->begin(), names->end(), "f" + std::to_string(GetParam() - 1)));
}

INSTANTIATE_TEST_SUITE_P(AtTheLimit, ZipEntryCount, ::testing::Values(65534, 65535, 65536));

} // namespace
