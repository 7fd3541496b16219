// The text writer: exact bytes of the library's XML form.
#include "tests/xml/XmlTestSupport.h"

#include <algorithm>
#include <string>

using namespace xmltest;

namespace {

// A top element A (attribute k) holding: B with a value; C with D (empty) and E; a comment; F
// whose value is character data.
std::shared_ptr<ZuXML> WorkedExample() {
    auto root = NewDocument();
    ZuXMLPtr a = root->CreateChildNode(0, 1);
    a->SetAttribute("Name", "A");
    a->SetAttribute("k", "v");
    a->AddStr("B", "b");
    ZuXMLPtr c = a->CreateChildNode(0, 1);
    c->SetAttribute("Name", "C");
    c->AddStr("D", "");
    c->AddStr("E", "e");
    a->CreateChildNode(0, 3)->SetValue("note");
    a->CreateChildCDATANodeNameValue("F", "f");
    return root;
}

const std::string kWorkedExample = "\r<A k=\"v\">\r<B>b</B>\r\r<C>\r\t<D/>\r\t<E>e</E>\r</C>\r"
                                   "<!--note--><F>\r<![CDATA[f]]>\r</F>\r</A>\r";

const std::string kOptionsText =
    "\r<Sarnfold>\r<DesktopDropRecord>1</DesktopDropRecord>\r\r<Records>\r"
    "\t<Record RecordName=\"Demo\">\r\t\t<Source>/src</Source>\r\t\t<Application/>\r"
    "\t\t<Output>/out</Output>\r\t\t<RunFolder>.123456</RunFolder>\r\t</Record>\r"
    "</Records>\r</Sarnfold>\r";

// A writer whose build fails at every element named "Fail", as when the report builder
// cannot grow its block.
class FailingWriter : public ZuXML {
  public:
    fw::Text WriteNodes(const TXMLNode& node, int64_t depth) override {
        if (node.GetAttribute("Name").Bytes() == "Fail") ViewConst::gReadWriteError = true;
        return TXMLNode::WriteNodes(node, depth);
    }
};

// Elements named "e", nested levels deep below the root; the element at level keep (from 1)
// is returned.
ZuXMLPtr Chain(TXMLNode& root, int levels, int keep) {
    ZuXMLPtr parent, kept;
    for (int level = 1; level <= levels; ++level) {
        parent = (parent ? static_cast<TXMLNode&>(*parent) : root).CreateChildNode(0, 1);
        parent->SetAttribute("Name", "e");
        if (level == keep) kept = parent;
    }
    return kept;
}

// The levels below the node, counted down its first children.
int LevelsBelow(const ZuXMLPtr& node) {
    int levels = 0;
    for (ZuXMLPtr at = node->ChildAt(1); at; at = at->ChildAt(1))
        ++levels;
    return levels;
}

} // namespace

class Writer : public XmlTest {};

// A tree built by code may nest as deep as it likes. One deeper than a read accepts is refused
// by every writer, since its text could not be read back (an empty element reads one level below
// the deepest one with content); any depth has its names deflated and is released without a
// call per level, while a node held elsewhere keeps its subtree.
TEST_F(Writer, TreesDeeperThanAReadAcceptsAreRefusedAndAnyDepthIsReleased) {
    TempFolder dir;
    const std::pair<int, bool> cases[] = {{1001, true}, {1002, false}, {1000000, false}};
    for (const auto& [levels, written] : cases) {
        auto root = NewDocument();
        ZuXMLPtr middle = Chain(*root, levels, levels / 2);
        const std::string text = root->WriteToString().Bytes();
        EXPECT_EQ(text.empty(), !written) << levels;
        EXPECT_EQ(ViewConst::gReadWriteError, !written) << levels;
        if (!written) {
            FailingWriter hooked; // a class with its own WriteNodes
            hooked.Init();
            hooked.InsertChildNode(0, root->ChildAt(1));
            EXPECT_TRUE(hooked.WriteToString().IsEmpty()) << levels;
            EXPECT_TRUE(ViewConst::gReadWriteError) << levels;
        }
        GlobalsZu::gXmlDeflate = true;
        EXPECT_EQ(root->WriteToFile(dir.Item("deep.xml"), "text", "Unix"), written) << levels;
        GlobalsZu::gXmlDeflate = false;
        if (written) {
            auto back = NewDocument();
            ASSERT_TRUE(back->ReadFromString(fw::Text::FromBytes(text)));
            EXPECT_EQ(back->WriteToString().Bytes(), text);
        }
        // The names' deflation walks the tree in one loop too, and gives the names back.
        GlobalsZu::gXmlName.assign(1000, fw::Text());
        GlobalsZu::gXmlNameID = -1;
        root->DeflateNames(*root->ChildAt(1));
        EXPECT_EQ(Tag(middle), "0") << levels;
        EXPECT_TRUE(root->InflateNames(*root->ChildAt(1))) << levels;
        EXPECT_EQ(Tag(middle), "e") << levels;
        root.reset();
        EXPECT_EQ(LevelsBelow(middle), levels - levels / 2) << levels;
        middle->FreeNodes();
        EXPECT_FALSE(middle->HasChildList());
    }
}

TEST_F(Writer, WorkedExampleBytes) {
    EXPECT_EQ(WorkedExample()->WriteToString().Bytes(), kWorkedExample);
}

TEST_F(Writer, OptionsFileBytes) {
    auto doc = OptionsDocument(1, {{"Demo", "/src", "", "/out", ".123456"}});
    EXPECT_EQ(doc->WriteToString().Bytes(), kOptionsText);
}

TEST_F(Writer, SmallShapes) {
    auto root = NewDocument();
    EXPECT_TRUE(root->WriteToString().IsEmpty()); // no child list

    ZuXMLPtr top = root->CreateChildNode(0, 1);
    top->SetAttribute("Name", "T");
    top->SetAttribute("a", "x y");
    EXPECT_EQ(root->WriteToString().Bytes(), "<T a=\"x y\"/>\r");

    top->PreallocateNodeList(3); // a child list without children
    top->SetValue("dropped");
    EXPECT_EQ(root->WriteToString().Bytes(), "\r<T a=\"x y\">\r</T>\r");

    top->Init();
    top->SetAttribute("Name", "T");
    top->CreateChildCDATANodeNameValue("C", "v");
    top->ChildAt(1)->SetValue("");
    for (int64_t kind : {0, 2, 5})
        top->CreateChildNode(0, kind);
    top->CreateChildNode(0, 3)->SetValue("last");
    EXPECT_EQ(root->WriteToString().Bytes(), "\r<T>\r<C>\r<![CDATA[]]>\r</C>\r<!--last--></T>\r");
}

TEST_F(Writer, OnlyTheFirstChildOfTheRootIsWritten) {
    auto root = NewDocument();
    root->SetAttribute("Name", "root");
    root->CreateChildNode(0, 1)->SetAttribute("Name", "one");
    root->CreateChildNode(0, 1)->SetAttribute("Name", "two");
    EXPECT_EQ(root->WriteToString().Bytes(), "<one/>\r");
}

TEST_F(Writer, AttributeValuesAreEscaped) {
    auto root = NewDocument();
    ZuXMLPtr top = root->CreateChildNode(0, 1);
    top->SetAttribute("Name", "T");
    top->SetAttribute("RecordName", "Tom & \"Jerry\" <3>");
    top->SetAttribute("plain", "a/b c.d");
    EXPECT_EQ(root->WriteToString().Bytes(),
              "<T RecordName=\"Tom &amp; &quot;Jerry&quot; &lt;3&gt;\" plain=\"a/b c.d\"/>\r");
}

TEST_F(Writer, CdataEndInsideAValueIsSplit) {
    auto root = NewDocument();
    ZuXMLPtr top = root->CreateChildNode(0, 1);
    top->SetAttribute("Name", "T");
    top->CreateChildCDATANodeNameValue("C", "a]]>b");
    top->AddStr("S", "<]]>");
    EXPECT_EQ(root->WriteToString().Bytes(),
              "\r<T>\r<C>\r<![CDATA[a]]]]><![CDATA[>b]]>\r</C>\r<S><![CDATA[<]]]]><![CDATA[>]]></S>\r</T>\r");
}

TEST_F(Writer, RawValuesWithMarkupAreProtected) {
    // A value set directly (not through AddStr) that holds "<" must not break the document.
    auto root = NewDocument();
    ZuXMLPtr top = root->CreateChildNode(0, 1);
    top->SetAttribute("Name", "T");
    top->AddStr("S", "plain");
    top->ChildAt(1)->SetValue("a<b&c");
    EXPECT_EQ(root->WriteToString().Bytes(), "\r<T>\r<S><![CDATA[a<b&c]]></S>\r</T>\r");
}

TEST_F(Writer, NonAsciiStaysUtf8WithAnyNumberOfChildren) {
    for (int children : {9, 10}) {
        auto root = NewDocument();
        ZuXMLPtr top = root->CreateChildNode(0, 1);
        top->SetAttribute("Name", "T");
        for (int i = 0; i < children; ++i)
            top->AddStr("n", "caf\xC3\xA9");
        const std::string text = root->WriteToString().Bytes();
        EXPECT_NE(text.find("<n>caf\xC3\xA9</n>"), std::string::npos) << children;
        EXPECT_EQ(text.find('\x8E'), std::string::npos) << children;
    }
}

// Deep levels (more tabs than a few), a value larger than the writer's first block and many
// pieces after it: the text comes out whole and in order.
TEST_F(Writer, DeepLargeTreeIsWrittenWhole) {
    constexpr int kLevels = 24;
    auto root = NewDocument();
    ZuXMLPtr parent = root;
    for (int k = 0; k < kLevels; ++k) {
        parent = parent->CreateChildNode(0, 1);
        parent->SetAttribute("Name", fw::Text("E" + std::to_string(k)));
    }
    const std::string big(100000, 'x');
    parent->AddStr("Big", fw::Text(big));
    for (int i = 0; i < 3000; ++i)
        parent->AddStr("V", fw::Text("value " + std::to_string(i)));

    auto tabs = [](int depth) { return std::string(static_cast<size_t>(std::max(depth, 0)), '\t'); };
    std::string expected;
    for (int k = 0; k < kLevels; ++k)
        expected += (k <= 1 ? "\r" : "") + tabs(k - 1) + "<E" + std::to_string(k) + ">\r";
    expected += tabs(kLevels - 1) + "<Big>" + big + "</Big>\r";
    for (int i = 0; i < 3000; ++i)
        expected += tabs(kLevels - 1) + "<V>value " + std::to_string(i) + "</V>\r";
    for (int k = kLevels - 1; k >= 0; --k)
        expected += tabs(k - 1) + "</E" + std::to_string(k) + ">\r";
    EXPECT_EQ(root->WriteToString().Bytes(), expected);
}

TEST_F(Writer, DeflatedFormIsOneLine) {
    GlobalsZu::gXmlDeflate = true;
    const std::string text = WorkedExample()->WriteToString().Bytes();
    EXPECT_EQ(text, "<A k=\"v\"><B>b</B><C><D/><E>e</E></C><!--note--><F><![CDATA[f]]></F></A>");
}

TEST_F(Writer, WriteToStringClearsAStaleErrorFlag) {
    ViewConst::gReadWriteError = true;
    EXPECT_EQ(WorkedExample()->WriteToString().Bytes(), kWorkedExample);
    EXPECT_FALSE(ViewConst::gReadWriteError);
}

TEST_F(Writer, FailedBuildGivesNoTextAndKeepsTheFlag) {
    FailingWriter doc;
    doc.Init();
    ZuXMLPtr top = doc.CreateChildNode(0, 1);
    top->SetAttribute("Name", "T");
    top->AddStr("ok", "1");
    top->AddStr("Fail", "2");
    top->AddStr("after", "3");
    EXPECT_TRUE(doc.WriteToString().IsEmpty());
    EXPECT_TRUE(ViewConst::gReadWriteError);
}

TEST_F(Writer, FailedBuildNeverReplacesAFile) {
    TempFolder dir;
    dir.Write("doc.xml", "good old bytes");
    FailingWriter doc;
    doc.Init();
    ZuXMLPtr top = doc.CreateChildNode(0, 1);
    top->SetAttribute("Name", "T");
    top->AddStr("Fail", "x");
    EXPECT_FALSE(doc.WriteToFile(dir.Item("doc.xml"), "text", "Unix"));
    EXPECT_FALSE(doc.WriteXML(fw::Text(dir / "doc.xml"), "text"));
    EXPECT_FALSE(doc.WriteToFileWithResource(dir.Item("doc.xml"), "text", "", "res"));
    EXPECT_FALSE(doc.WriteToFileSafe(dir.Item("doc.xml"), "text", "Unix", true));
    EXPECT_EQ(TempFolder::Read(dir / "doc.xml"), "good old bytes");
    EXPECT_FALSE(TempFolder::Exists(dir / "Previous_doc.xml"));
    EXPECT_TRUE(ViewConst::gReadWriteError);
    ASSERT_EQ(messages.messages.size(), 1u); // the safe writer says so
    EXPECT_EQ(messages.messages[0].Bytes(), "Unable to save to disk.  Original file restored.");
}
