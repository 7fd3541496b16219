// A read that runs out of memory: said, the tree as it was, and the program goes on.
#include "tests/support/AddressSpaceLimit.h"
#include "tests/xml/XmlTestSupport.h"

#include <cstdlib>

using namespace xmltest;

namespace {

// Eight megabytes of empty elements: the file's bytes fit in the margin the test leaves, the
// records of its two million elements do not.
std::string ManyEmptyElements() {
    std::string text = "<r>";
    text.reserve((8u << 20) + 16);
    while (text.size() < (8u << 20))
        text += "<a/>";
    return text + "</r>";
}

// Runs in a process of its own (the "threadsafe" style runs the test program again for it), so
// the limit and a failure leave the other tests alone: exits 0 when the read said it ran out of
// memory, left the tree as it was and tells that read's problem.
void ReadUnderTheLimit(const std::string& path, bool fromFile) {
    RecordingXmlReporter messages;
    auto root = NewDocument();
    NewTop(*root, "kept");
    bool read = true;
    {
        const AddressSpaceLimit limit(40u << 20);
        if (!limit.Set()) std::exit(2);
        fw::Text found;
        read = fromFile ? root->ReadFromFile(fw::FolderItem::FromPath(fw::Text(path)), found)
                        : root->ReadXML(fw::Text(path));
    }
    const bool said = messages.messages.size() == 1 &&
                      messages.messages[0].Bytes().find("not enough memory") != std::string::npos;
    // What the node tells of its last read is this one's problem, and the text is let go.
    const bool told = root->ReadProblem().Bytes().find("not enough memory") != std::string::npos &&
                      root->ParsedText().empty();
    std::exit(!read && said && told && root->ChildCount() == 1 ? 0 : 1);
}

} // namespace

TEST(MemoryLimit, AReadThatRunsOutOfMemorySaysSoAndLeavesTheTree) {
    if (!AddressSpaceLimit::Works())
        GTEST_SKIP() << "the sanitizers reserve more address space than a limit leaves";
    TempFolder dir;
    const std::string path = dir.Write("big.xml", ManyEmptyElements());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The document file reader and the path-based reader.
    EXPECT_EXIT(ReadUnderTheLimit(path, true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ReadUnderTheLimit(path, false), testing::ExitedWithCode(0), "");
}
