// Identifier paths.
#include "tests/xml/XmlTestSupport.h"

using namespace xmltest;

namespace {

// root -> x, Source (key="k1") -> { b = "bv", w = "wv" }, z = "zv"
std::shared_ptr<ZuXML> Tree() {
    // The first step from the root is x, then Source, then z, so "#3" addresses z.
    auto root = NewDocument();
    root->AddStr("x", "xv");
    ZuXMLPtr source = root->CreateChildNode(0, 1);
    source->SetAttribute("Name", "Source");
    source->SetAttribute("key", "k1");
    source->SetValue("sv");
    source->AddStr("b", "bv");
    source->AddStr("w", "wv");
    root->AddStr("z", "zv");
    return root;
}

} // namespace

class Identifier : public XmlTest {};

// The returned kind is 1 when no step is taken (an empty path, or one starting with "_" or a
// space), 2 for a name, whose leading "." is dropped, 3 for "#" followed by a non-number, and 4
// for "#" followed by a number, negative numbers included; the rest keeps the next "." or "#".
TEST_F(Identifier, StepsOfAPath) {
    struct Case {
        const char* path;
        int64_t kind;
        const char* name;
        const char* rest;
    } cases[] = {
        {"", 1, "", ""},         {"a.b", 2, "a", ".b"}, {".a#k", 2, "a", "#k"}, {"#key.b", 3, "key", ".b"},
        {"#3.w", 4, "3", ".w"},  {"#-1", 4, "-1", ""},  {"#", 3, "", ""},       {"*x", 2, "*x", ""},
        {"_a.b", 1, "_a", ".b"}, {" a", 1, " a", ""},
    };
    ZuXML node;
    for (const Case& c : cases) {
        fw::Text identifier(c.path), name("old");
        EXPECT_EQ(node.ParseNameFromIdentifier(identifier, name), c.kind) << c.path;
        EXPECT_EQ(name.Bytes(), c.name) << c.path;
        EXPECT_EQ(identifier.Bytes(), c.rest) << c.path;
    }
}

// Names match regardless of letter case, "#n" counts children from 1, so 0, -1 and 4 find nothing,
// "*" takes the first child, and an empty step, a leading "_" or a non-numeric "#abc" all give "".
TEST_F(Identifier, Reading) {
    auto root = Tree();
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"_x", ""},
        {"x", "xv"},
        {"source", "sv"},
        {".Source.b", "bv"},
        {"Source#key", "k1"},
        {"Source#key.w", "wv"},
        {"Source#missing", ""},
        {"Source..b", ""},
        {"Source.", ""},
        {"Source.b#1", "bv"},
        {"#3", "zv"},
        {"#2.w", "wv"},
        {"z#3", "zv"},
        {"#0", ""},
        {"#-1", ""},
        {"#4", ""},
        {"*", "xv"},
        {"*.b", ""},
        {"Source.*", "bv"},
        {"nothing.b", ""},
        {"#abc", ""},
    };
    for (const auto& [path, value] : cases)
        EXPECT_EQ(root->GetValueAtIdentifier(path).Bytes(), value) << path;
}

TEST_F(Identifier, Writing) {
    auto root = Tree();
    EXPECT_FALSE(root->SetValueAtIdentifier("", "v"));
    EXPECT_FALSE(root->SetValueAtIdentifier("_x", "v"));
    EXPECT_TRUE(root->SetValueAtIdentifier("Source.b", "new"));
    EXPECT_EQ(root->GetValueAtIdentifier("Source.b").Bytes(), "new");
    // A path with an attribute step followed by a child step writes the value to both the "key"
    // attribute and child w.
    EXPECT_TRUE(root->SetValueAtIdentifier("Source#key.w", "both"));
    EXPECT_EQ(root->GetValueAtIdentifier("Source#key").Bytes(), "both");
    EXPECT_EQ(root->GetValueAtIdentifier("Source.w").Bytes(), "both");
    EXPECT_TRUE(root->SetValueAtIdentifier("#3", "third"));
    EXPECT_EQ(root->GetValueAtIdentifier("z").Bytes(), "third");

    // A missing child name fails, while a missing child reached through an attribute step returns
    // true; neither creates a node.
    EXPECT_FALSE(root->SetValueAtIdentifier("Source.missing", "v"));
    EXPECT_TRUE(root->SetValueAtIdentifier("Source#flag.missing", "v"));
    // ChildAt(2) is Source, which still has only b and w.
    EXPECT_EQ(root->ChildAt(2)->ChildCount(), 2); // nothing created

    // The Name attribute is the element's name, so after the rename the value is found under
    // "renamed".
    EXPECT_TRUE(root->SetValueAtIdentifier("x#Name", "renamed"));
    EXPECT_EQ(root->GetValueAtIdentifier("renamed").Bytes(), "xv");
}
