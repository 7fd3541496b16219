// Every writer writes only what the reader reads back as the same tree, and refuses the rest
// the same way: the empty text, the write error flag set, the old file kept.
#include "tests/xml/XmlTestSupport.h"

#include <functional>
#include <string>

using namespace xmltest;

namespace {

// A class with its own WriteNodes, so the tree goes through the per-node writer.
class HookedWriter : public ZuXML {
  public:
    fw::Text WriteNodes(const TXMLNode& node, int64_t depth) override {
        return TXMLNode::WriteNodes(node, depth);
    }
};

std::string Nested(int levels, const std::string& bottom) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<e>";
    text += bottom;
    for (int i = 0; i < levels; ++i)
        text += "</e>";
    return text;
}

// A chain of elements "e", levels deep below the root; the deepest one gets the value.
void Chain(TXMLNode& root, int levels, const char* value) {
    TXMLNode* parent = &root;
    ZuXMLPtr node;
    for (int level = 1; level <= levels; ++level) {
        node = parent->CreateChildNode(0, 1);
        node->SetAttribute("Name", "e");
        parent = node.get();
    }
    node->SetValue(value);
}

struct TreeCase {
    const char* name;
    std::function<void(ZuXML& root)> build;
    bool written;
    // As deep as a read accepts: the per-node writer then writes it in the deflated form (below).
    bool deep = false;
};

const TreeCase kTrees[] = {
    {"empty tag with a value", [](ZuXML& root) { NewTop(root, "t")->AddStr("", "text"); }, true},
    {"nameless element", [](ZuXML& root) { NewTop(root, "t")->AddNode(); }, false},
    {"nameless top", [](ZuXML& root) { root.AddNode()->AddStr("a", "b"); }, false},
    {"blank in a tag", [](ZuXML& root) { NewTop(root, "t")->AddStr("my tag", "v"); }, true},
    {"markup in a tag", [](ZuXML& root) { NewTop(root, "t")->AddStr("a><evil", "v"); }, true},
    {"empty-tag end in a tag", [](ZuXML& root) { NewTop(root, "t")->AddStr("a/", "v"); }, true},
    {"closing tag as a tag", [](ZuXML& root) { NewTop(root, "t")->AddStr("/t", ""); }, true},
    {"declaration as the top's tag", [](ZuXML& root) { NewTop(root, "?xml")->AddStr("!x", "v"); }, true},
    {"tag set after another attribute",
     [](ZuXML& root) {
         ZuXMLPtr top = root.AddNode();
         top->SetAttribute("Id", "7");
         top->SetAttribute("Name", "Top");
     },
     true},
    {"attribute name with a value in it",
     [](ZuXML& root) { NewTop(root, "t")->SetAttribute("b c=\"1\"", "v"); }, false},
    {"attribute name ending in white space", [](ZuXML& root) { NewTop(root, "t")->SetAttribute("b\t", "v"); },
     false},
    {"attribute name with a quote", [](ZuXML& root) { NewTop(root, "t")->SetAttribute("b\"c", "v"); }, false},
    {"comment ending early",
     [](ZuXML& root) { NewTop(root, "t")->CreateChildNode(0, 3)->SetValue("x --> <evil/>"); }, false},
    {"odd names that read back",
     [](ZuXML& root) {
         ZuXMLPtr top = NewTop(root, "t");
         ZuXMLPtr odd = top->AddNode();
         odd->SetAttribute("Name", "?t\tk=\"1\"");
         odd->SetAttribute("b c", "<&\">");
         top->AddStr("a<b", "v");
         top->CreateChildCDATANodeNameValue("c", "]]>");
     },
     true},
    {"character data with children, as read",
     [](ZuXML& root) { ASSERT_TRUE(root.ReadFromString("<a><![CDATA[x]]><b>y</b><c/></a>")); }, true},
    {"1000 levels parsed around an empty element",
     [](ZuXML& root) { ASSERT_TRUE(root.ReadFromString(fw::Text(Nested(1000, "<leaf/>")))); }, true, true},
    {"1001 levels built, the deepest empty", [](ZuXML& root) { Chain(root, 1001, ""); }, true, true},
    {"1001 levels built, the deepest with a value", [](ZuXML& root) { Chain(root, 1001, "v"); }, false, true},
};

struct WriterCase {
    const char* name;
    bool deflated;
    // A class's own WriteNodes returns each level's text whole, so every level copies its
    // subtree's: with a tab per level of indentation, a tree as deep as a read accepts costs the
    // cube of its depth in bytes copied (gigabytes, minutes under the sanitizers on a busy
    // machine). Such a tree goes through it deflated: the same levels counted and refused, each
    // level's text only as long as its depth.
    bool perNode = false;
    std::function<bool(ZuXML& root, const TempFolder& dir)> write;
    std::function<bool(ZuXML& root, const TempFolder& dir)> read;
};

bool ReadFile(ZuXML& root, const TempFolder& dir) {
    fw::Text found;
    return root.ReadFromFile(dir.Item("doc"), found);
}

// The string writers' text goes into the file when there is one.
bool KeepText(const fw::Text& text, const TempFolder& dir) {
    if (!text.IsEmpty()) dir.Write("doc", text.Bytes());
    return !text.IsEmpty();
}

bool ReadString(ZuXML& root, const TempFolder& dir) {
    return root.ReadFromString(fw::Text::FromBytes(TempFolder::Read(dir / "doc")));
}

const WriterCase kWriters[] = {
    {"string", false, false,
     [](ZuXML& root, const TempFolder& dir) { return KeepText(root.WriteToString(), dir); }, ReadString},
    {"string through a class's own WriteNodes", false, true,
     [](ZuXML& root, const TempFolder& dir) {
         HookedWriter hooked;
         hooked.Init();
         hooked.InsertChildNode(0, root.ChildAt(1));
         return KeepText(hooked.WriteToString(), dir);
     },
     ReadString},
    {"file", false, false,
     [](ZuXML& root, const TempFolder& dir) { return root.WriteToFile(dir.Item("doc"), "text", "Windows"); },
     ReadFile},
    {"deflated file", true, false,
     [](ZuXML& root, const TempFolder& dir) {
         return root.WriteToFile(dir.Item("doc"), "text", "Macintosh");
     },
     ReadFile},
    {"safe file", false, false,
     [](ZuXML& root, const TempFolder& dir) {
         return root.WriteToFileSafe(dir.Item("doc"), "text", "Macintosh", false);
     },
     ReadFile},
    {"safe file, tree freed", false, false,
     [](ZuXML& root, const TempFolder& dir) {
         return root.WriteToFileSafeAndFree(dir.Item("doc"), "text", "Macintosh", false);
     },
     ReadFile},
    {"path", false, false,
     [](ZuXML& root, const TempFolder& dir) { return root.WriteXML(fw::Text(dir / "doc"), "text"); },
     [](ZuXML& root, const TempFolder& dir) { return root.ReadXML(fw::Text(dir / "doc")); }},
    {"file with a resource", false, false,
     [](ZuXML& root, const TempFolder& dir) {
         return root.WriteToFileWithResource(dir.Item("doc"), "text", "", "res");
     },
     [](ZuXML& root, const TempFolder& dir) {
         fw::Text found, resource;
         return root.ReadFromFileWithResource(dir.Item("doc"), found, resource) && resource.Bytes() == "res";
     }},
};

} // namespace

class ReadBack : public XmlTest {};

TEST_F(ReadBack, EveryWriterWritesWhatReadsBackOrRefusesAndKeepsTheOldFile) {
    for (const TreeCase& tree : kTrees) {
        // The tree as the whole-tree writer gives it, to compare what is read back with.
        auto original = NewDocument();
        tree.build(*original);
        const std::string expected = original->WriteToString().Bytes();
        ASSERT_EQ(expected.empty(), !tree.written) << tree.name;

        for (const WriterCase& writer : kWriters) {
            SCOPED_TRACE(std::string(tree.name) + " / " + writer.name);
            TempFolder dir;
            dir.Write("doc", "old bytes");
            auto root = NewDocument();
            tree.build(*root);
            GlobalsZu::gXmlDeflate = writer.deflated || (writer.perNode && tree.deep);
            ViewConst::gReadWriteError = false;
            EXPECT_EQ(writer.write(*root, dir), tree.written);
            EXPECT_EQ(ViewConst::gReadWriteError, !tree.written);
            if (!tree.written) {
                EXPECT_EQ(TempFolder::Read(dir / "doc"), "old bytes");
                continue;
            }
            auto back = NewDocument();
            ASSERT_TRUE(writer.read(*back, dir));
            GlobalsZu::gXmlDeflate = false;
            EXPECT_EQ(back->WriteToString().Bytes(), expected);
        }
    }
}
