// Safe writing with the "Previous_" copy.
#include "tests/support/FileSizeLimit.h"
#include "tests/xml/XmlTestSupport.h"

#include <csignal>
#include <sys/resource.h>

using namespace xmltest;

namespace {

// Builds a top element named "Data" holding twelve "Row" children that share one value; the
// written text collapses them into a single REPEAT element with Count="12".
std::shared_ptr<ZuXML> Document(const std::string& value) {
    auto doc = NewDocument();
    ZuXMLPtr top = doc->CreateChildNode(0, 1);
    top->SetAttribute("Name", "Data");
    for (int i = 0; i < 12; ++i)
        top->AddStr("Row", fw::Text(value));
    return doc;
}

} // namespace

class SafeWrite : public XmlTest {
  protected:
    TempFolder dir;
};

TEST_F(SafeWrite, KeepsThePreviousVersionWhenAsked) {
    dir.Write("data.xml", "old bytes");
    // "Windows" mode gives "\r\n" line ends, and the last argument true keeps the replaced bytes
    // as "Previous_data.xml".
    ASSERT_TRUE(Document("v")->WriteToFileSafe(dir.Item("data.xml"), "text", "Windows", true));
    EXPECT_EQ(TempFolder::Read(dir / "Previous_data.xml"), "old bytes");
    EXPECT_EQ(TempFolder::Read(dir / "data.xml"),
              "\r\n<Data>\r\n<REPEAT Count=\"12\"><Row>v</Row></REPEAT>\r\n</Data>\r\n");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SafeWrite, DropsThePreviousVersionOtherwise) {
    dir.Write("data.xml", "old bytes");
    // Mode matching ignores case here: lowercase "windows" still gives "\r\n" line ends, while
    // false leaves no "Previous_" copy.
    ASSERT_TRUE(Document("v")->WriteToFileSafe(dir.Item("data.xml"), "text", "windows", false));
    EXPECT_FALSE(TempFolder::Exists(dir / "Previous_data.xml"));
    EXPECT_NE(TempFolder::Read(dir / "data.xml").find("\r\n"), std::string::npos);

    // An older copy goes too, also when the target did not exist.
    dir.Write("Previous_new.xml", "stale");
    // With false, a stale "Previous_" copy is removed even though the target did not exist, and
    // "Linux" mode writes no line-feed byte.
    ASSERT_TRUE(Document("v")->WriteToFileSafe(dir.Item("new.xml"), "text", "Linux", false));
    EXPECT_FALSE(TempFolder::Exists(dir / "Previous_new.xml"));
    EXPECT_EQ(TempFolder::Read(dir / "new.xml").find('\n'), std::string::npos);

    // Kept when asked, and untouched when there was no target.
    dir.Write("Previous_other.xml", "stale");
    ASSERT_TRUE(Document("v")->WriteToFileSafe(dir.Item("other.xml"), "text", "Unix", true));
    EXPECT_EQ(TempFolder::Read(dir / "Previous_other.xml"), "stale");
}

TEST_F(SafeWrite, PreviousOfAPreviousFile) {
    dir.Write("Previous_x", "old");
    // The prefix is added again to a name that already starts with "Previous_", so the copy goes
    // to "Previous_Previous_x".
    ASSERT_TRUE(Document("v")->WriteToFileSafe(dir.Item("Previous_x"), "text", "Unix", true));
    EXPECT_EQ(TempFolder::Read(dir / "Previous_Previous_x"), "old");
}

TEST_F(SafeWrite, PasswordEnvelope) {
    auto doc = Document("secret");
    doc->fPassword = "pw";
    // With a password set, the file is wrapped in "StartMessage\r" … "\rEndMessage"; the 11 in the
    // next check is 1 + 10, the length of that closing marker.
    ASSERT_TRUE(doc->WriteToFileSafe(dir.Item("data.xml"), "text", "Unix", false));
    const std::string file = TempFolder::Read(dir / "data.xml");
    EXPECT_EQ(file.rfind("StartMessage\r", 0), 0u);
    EXPECT_EQ(file.substr(file.size() - 11), "\rEndMessage");
    auto back = NewDocument();
    back->fPassword = "pw";
    fw::Text found;
    // Reading with the same password gives the tree back, twelve rows under the top element.
    ASSERT_TRUE(back->ReadFromFile(dir.Item("data.xml"), found));
    EXPECT_EQ(At(*back, {1})->ChildCount(), 12);
}

TEST_F(SafeWrite, NothingToDo) {
    dir.Write("data.xml", "old");
    dir.Write("Previous_data.xml", "older");
    ViewConst::gReadWriteError = true;
    // A null target returns false and clears the stale error flag set above.
    EXPECT_FALSE(Document("v")->WriteToFileSafe(nullptr, "text", "Unix", false));
    EXPECT_FALSE(ViewConst::gReadWriteError);
    // A document with no child list is refused without touching either file or showing a message.
    EXPECT_FALSE(NewDocument()->WriteToFileSafe(dir.Item("data.xml"), "text", "Unix", false));
    EXPECT_EQ(TempFolder::Read(dir / "data.xml"), "old");
    EXPECT_EQ(TempFolder::Read(dir / "Previous_data.xml"), "older");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SafeWrite, AndFreeReleasesTheTreeWhateverHappens) {
    auto doc = Document("v");
    // AndFree drops the tree's child list after writing.
    ASSERT_TRUE(doc->WriteToFileSafeAndFree(dir.Item("data.xml"), "text", "Unix", true));
    EXPECT_FALSE(doc->HasChildList());
    EXPECT_NE(TempFolder::Read(dir / "data.xml").find("<Row>v</Row>"), std::string::npos);

    auto failing = Document("v");
    {
        // Eight bytes cannot hold the text, so the write fails; the tree is still released and the
        // file from the first write stays.
        FileSizeLimit limit(8);
        EXPECT_FALSE(failing->WriteToFileSafeAndFree(dir.Item("data.xml"), "text", "Unix", true));
    }
    EXPECT_FALSE(failing->HasChildList());
    EXPECT_NE(TempFolder::Read(dir / "data.xml").find("<Row>v</Row>"), std::string::npos);
}

TEST_F(SafeWrite, DeflationOverflowKeepsEverything) {
    // With deflation on, a thousand distinct names make the write fail; the old file comes back
    // and the failed save leaves no "Previous_" copy.
    GlobalsZu::gXmlDeflate = true;
    dir.Write("data.xml", "old");
    auto doc = NewDocument();
    ZuXMLPtr top = doc->CreateChildNode(0, 1);
    top->SetAttribute("Name", "Top");
    for (int i = 0; i < 1000; ++i)
        top->AddStr(fw::Text("n" + std::to_string(i)), "v");
    EXPECT_FALSE(doc->WriteToFileSafe(dir.Item("data.xml"), "text", "Unix", true));
    EXPECT_EQ(TempFolder::Read(dir / "data.xml"), "old");
    EXPECT_FALSE(TempFolder::Exists(dir / "Previous_data.xml"));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].Bytes(), "Unable to save to disk.  Original file restored.");
    // The tree's own names survive the failed deflation.
    EXPECT_EQ(Tag(At(*doc, {1, 1000})), "n999"); // the tree keeps its names

    // With no earlier target, the message omits the restore sentence and no file is made.
    EXPECT_FALSE(doc->WriteToFileSafe(dir.Item("fresh.xml"), "text", "Unix", true));
    EXPECT_EQ(messages.messages.back().Bytes(), "Unable to save to disk.");
    EXPECT_FALSE(TempFolder::Exists(dir / "fresh.xml"));
}
