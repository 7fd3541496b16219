// An options file its user made read-only to keep it: a save refuses to replace it, says why,
// and keeps the edits, which a save after the file is made writable again stores. Seen as an
// ordinary user (the administrator may write any file): the copy runs in a child process that
// gives up root first.
#include "tests/support/ChildProcess.h"
#include "tests/toolparts/TempTree.h"
#include "tests/toolparts/ToolCopy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

TEST(ReadOnlyOptions, ASaveKeepsTheFileAndTheEdits) {
    TempTree tree;
    const std::string folder = tree / "options";
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/Sarnfold.ini";
    {
        ToolCopy first(path, false);
        first.Edit(1, kSource, "/kept/source");
        ASSERT_TRUE(first.Save(path));
    }
    const std::string kept = TempTree::Read(path);
    chmod(path.c_str(), 0444);
    if (geteuid() == 0) {
        chmod(tree.Path().c_str(), 0755);
        ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    const testsupport::ChildResult child = testsupport::RunInChild([&](int fd) {
        if (geteuid() == 0 &&
            (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0))
            return 2;
        std::string said;
        auto say = [&](const std::string& what) { said += what + "\n"; };
        ToolCopy copy(path, true);
        copy.Edit(1, kSource, "/edited/source"); // the second record
        if (copy.Save(path)) say("the read-only file was replaced");
        if (copy.file->WriteError().ToUTF8() != "Permission denied.")
            say("the reason given: " + copy.file->WriteError().ToUTF8());
        if (TempTree::Read(path) != kept) say("the file changed");
        if (copy.records->Value(kSource, 2).ToUTF8() != "/edited/source") say("the edit was lost");
        // Made writable again, the next save stores the edit.
        chmod(path.c_str(), 0644);
        if (!copy.Save(path) || TempTree::Read(path).find("/edited/source") == std::string::npos)
            say("the save after the file was made writable did not store the edit");
        (void)!write(fd, said.data(), said.size());
        return 0;
    });
    EXPECT_TRUE(child.Succeeded()) << child.status;
    EXPECT_EQ(child.output, "");
}

} // namespace
