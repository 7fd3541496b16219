// Tag-name deflation.
#include "tests/xml/XmlTestSupport.h"

using namespace xmltest;

// Each test writes into its own temporary folder and reads the bytes back with TempFolder::Read.
class Deflate : public XmlTest {
  protected:
    TempFolder dir;
};

TEST_F(Deflate, TagsAndIndexes) {
    // Base-62 digits run 0-9, a-z, A-Z. For example, 123 = 1×62 + 61 gives "1Z", and 999 = 16×62 +
    // 7 gives "g7".
    const std::pair<int64_t, const char*> table[] = {{0, "0"},    {9, "9"},   {10, "a"},  {35, "z"},
                                                     {36, "A"},   {61, "Z"},  {62, "10"}, {123, "1Z"},
                                                     {124, "20"}, {999, "g7"}};
    for (const auto& [index, tag] : table)
        EXPECT_EQ(TXMLNode::DeflateIntToTag(index).Bytes(), tag);
    for (int64_t i = 0; i < 1000; ++i)
        EXPECT_EQ(TXMLNode::DeflateTagToInt(TXMLNode::DeflateIntToTag(i)), i);
    // The empty tag and "abc" are expected to give 0. A byte that is no digit, "_", gives -1.
    EXPECT_EQ(TXMLNode::DeflateTagToInt(""), 0);
    EXPECT_EQ(TXMLNode::DeflateTagToInt("abc"), 0);
    EXPECT_EQ(TXMLNode::DeflateTagToInt("_"), -1);
    EXPECT_TRUE(TXMLNode::DeflateIntToTag(-1).IsEmpty());
    // 62×62 = 3844 would need a third digit, so it gives an empty tag, as -1 does.
    EXPECT_TRUE(TXMLNode::DeflateIntToTag(62 * 62).IsEmpty());
}

TEST_F(Deflate, OffChangesNothing) {
    auto doc = OptionsDocument(1, {{"Demo", "/src", "", "", ""}});
    const std::string plain = doc->WriteToString().Bytes();
    ASSERT_TRUE(doc->WriteToFile(dir.Item("doc.xml"), "text", "Linux"));
    EXPECT_EQ(TempFolder::Read(dir / "doc.xml"), plain);
}

TEST_F(Deflate, RoundTripPutsNamesBack) {
    GlobalsZu::gXmlDeflate = true;
    auto doc = NewDocument();
    ZuXMLPtr top = doc->CreateChildNode(0, 1);
    top->SetAttribute("Name", "Options");
    top->AddStr("Width", "a,b|c");
    top->AddStr("Height", "2");
    top->AddStr("WIDTH", "3");
    top->ChildAt(2)->SetAttribute("Unit", "px");
    ASSERT_TRUE(doc->WriteToFile(dir.Item("doc.xml"), "text", "Linux"));
    // The file opens with the names, comma-separated and ended by "|", in order of first use while
    // writing. Each tag and attribute name becomes its base-62 index. "WIDTH" differs from "Width"
    // byte for byte, so it gets its own index, 4.
    EXPECT_EQ(TempFolder::Read(dir / "doc.xml"),
              "Options,Width,Height,Unit,WIDTH|<0><1>a,b|c</1><2 3=\"px\">2</2><4>3</4></0>");
    // The caller's tree keeps its names.
    EXPECT_EQ(Tag(top), "Options");
    // Attribute 1 is Name, which supplies the tag, so Unit is attribute 2.
    EXPECT_EQ(top->ChildAt(2)->AttributeName(2).Bytes(), "Unit");

    auto back = NewDocument();
    fw::Text found;
    ASSERT_TRUE(back->ReadFromFile(dir.Item("doc.xml"), found));
    ZuXMLPtr read = back->ChildAt(1);
    EXPECT_EQ(Tag(read), "Options");
    EXPECT_EQ(Tag(read->ChildAt(1)) + "=" + Value(read->ChildAt(1)), "Width=a,b|c");
    EXPECT_EQ(read->ChildAt(2)->GetAttribute("Unit").Bytes(), "px");
    EXPECT_EQ(Tag(read->ChildAt(3)), "WIDTH"); // names compare byte for byte, as the reader keeps them
}

TEST_F(Deflate, OneNameMakesATableOfOne) {
    GlobalsZu::gXmlDeflate = true;
    auto doc = NewDocument();
    ZuXMLPtr top = doc->CreateChildNode(0, 1);
    top->SetAttribute("Name", "n");
    top->AddStr("n", "");
    top->AddStr("n", "");
    ASSERT_TRUE(doc->WriteToFile(dir.Item("doc.xml"), "text", ""));
    // The top's Name and both children share "n", so the table holds one name and every tag is 0.
    EXPECT_EQ(TempFolder::Read(dir / "doc.xml"), "n|<0><0/><0/></0>");
}

TEST_F(Deflate, ThousandNamesFitAndOneMoreFails) {
    GlobalsZu::gXmlDeflate = true;
    dir.Write("doc.xml", "old");
    auto doc = NewDocument();
    ZuXMLPtr top = doc->CreateChildNode(0, 1);
    top->SetAttribute("Name", "Top");
    // "Top" plus 999 child names make 1000 names, which must still be written. Adding a 1001st
    // below makes the write fail.
    for (int i = 0; i < 999; ++i)
        top->AddStr(fw::Text("n" + std::to_string(i)), "v");
    ASSERT_TRUE(doc->WriteToFile(dir.Item("doc.xml"), "text", "Unix"));
    auto back = NewDocument();
    fw::Text found;
    ASSERT_TRUE(back->ReadFromFile(dir.Item("doc.xml"), found));
    // Child 1 of the document is the top element, and its 999th child is named n998.
    EXPECT_EQ(Tag(At(*back, {1, 999})), "n998");

    top->AddStr("one-more", "v");
    EXPECT_FALSE(doc->WriteToFile(dir.Item("doc.xml"), "text", "Unix"));
    EXPECT_TRUE(ViewConst::gReadWriteError);
    // The failed write leaves the earlier file in place.
    EXPECT_NE(TempFolder::Read(dir / "doc.xml").find("n998"), std::string::npos);
}

TEST_F(Deflate, NamesThatCannotBeCarriedAreRefused) {
    GlobalsZu::gXmlDeflate = true;
    auto doc = NewDocument();
    doc->CreateChildNode(0, 1)->SetAttribute("Name", "a,b");
    // The comma separates the table's names, so "a,b" cannot be listed. No file may be created.
    EXPECT_FALSE(doc->WriteToFile(dir.Item("doc.xml"), "text", "Unix"));
    EXPECT_FALSE(TempFolder::Exists(dir / "doc.xml"));
}

TEST_F(Deflate, BadTagsInAFileReadAsNothing) {
    GlobalsZu::gXmlDeflate = true;
    // In order, the files hold: index 5 with two names, a byte that is no digit, no "|" table, and
    // attribute index 9 past the table. Each read must fail and leave no child list.
    for (const char* file : {"a,b|<0><5/></0>", "a|<_/>", "no table<0/>", "a|<0 9=\"x\"/>"}) {
        dir.Write("doc.xml", file);
        auto back = NewDocument();
        fw::Text found;
        EXPECT_FALSE(back->ReadFromFile(dir.Item("doc.xml"), found)) << file;
        EXPECT_FALSE(back->HasChildList()) << file;
    }
}
