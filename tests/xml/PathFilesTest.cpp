// Path-based document files.
#include "tests/xml/XmlTestSupport.h"

using namespace xmltest;

class PathFiles : public XmlTest {
  protected:
    TempFolder dir;
};

// The record pairs a non-ASCII UTF-8 title with a path holding "&", so escaping and multibyte text
// must both survive the write and the read back.
TEST_F(PathFiles, WritesLineFeedsAndReadsBack) {
    const std::vector<Record> records{{"Demo \xC3\xA9", "/a&b", "", "/o", ""}};
    const fw::Text path(dir / "doc.xml");
    ASSERT_TRUE(OptionsDocument(4, records)->WriteXML(path, "text"));
    const std::string file = TempFolder::Read(dir / "doc.xml");
    // The path writer puts a line feed before the top element, so the first 11 bytes are "\n" plus
    // the 10 of "<Sarnfold>".
    EXPECT_EQ(file.substr(0, 11), "\n<Sarnfold>");
    EXPECT_EQ(file.find('\r'), std::string::npos);
    auto back = NewDocument();
    ASSERT_TRUE(back->ReadXML(path));
    EXPECT_EQ(RecordsOf(*back), records);
}

// With fPassword set, the file starts with "StartMessage\r" rather than XML (rfind at 0 is a
// prefix test), and a reader given the same password gets the tree back.
TEST_F(PathFiles, PasswordEnvelope) {
    auto doc = OptionsDocument(4, {});
    doc->fPassword = "pw";
    ASSERT_TRUE(doc->WriteXML(fw::Text(dir / "doc.xml"), "text"));
    const std::string file = TempFolder::Read(dir / "doc.xml");
    EXPECT_EQ(file.rfind("StartMessage\r", 0), 0u);
    auto back = NewDocument();
    back->fPassword = "pw";
    ASSERT_TRUE(back->ReadXML(fw::Text(dir / "doc.xml")));
    EXPECT_EQ(Value(At(*back, {1, 1})), "4");
}

TEST_F(PathFiles, EmptyDocumentKeepsTheFile) {
    dir.Write("doc.xml", "old");
    // A root without children is refused, and the file keeps its earlier bytes.
    EXPECT_FALSE(NewDocument()->WriteXML(fw::Text(dir / "doc.xml"), "text"));
    EXPECT_EQ(TempFolder::Read(dir / "doc.xml"), "old");
}

TEST_F(PathFiles, ReadingSkipsTheProlog) {
    // A declaration, DOCTYPE and CR LF ends before the top element are skipped. Text before the
    // declaration yields no tree, shown as "-".
    const std::pair<const char*, const char*> cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<!DOCTYPE a>\r\n<a>\r\n<b>1</b>\r\n</a>", "a"},
        {"<a><b>1</b></a>", "a"},
        {" x <?xml version=\"1.0\"?><a/>", "-"},
    };
    for (const auto& [file, top] : cases) {
        dir.Write("doc.xml", file);
        auto back = NewDocument();
        back->ReadXML(fw::Text(dir / "doc.xml"));
        EXPECT_EQ(back->HasChildList() ? Tag(back->ChildAt(1)) : "-", top) << file;
    }
    // An empty path and a missing file both fail.
    EXPECT_FALSE(NewDocument()->ReadXML(""));
    EXPECT_FALSE(NewDocument()->ReadXML(fw::Text(dir / "missing.xml")));
}
