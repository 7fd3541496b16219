// The node tree: attributes, children, typed values.
#include "xml/ValueText.h"
#include "tests/xml/XmlTestSupport.h"

#include <limits>

using namespace xmltest;

// Uses the XmlTest fixture's message recorder; tests read messages.messages to see what a node
// reported and how many times.
class NodeTree : public XmlTest {};

TEST_F(NodeTree, InitialisedNodeIsEmptyAndWalksNothing) {
    auto node = NewDocument();
    node->SetAttribute("Name", "x");
    node->SetValue("v");
    node->CreateChildNode(0, 1);
    // Init wipes everything set above (attribute, value, child list) and makes the node an
    // element, type 1.
    node->Init();
    EXPECT_EQ(node->fNodeType, 1);
    EXPECT_EQ(node->AttributeCount(), 0);
    EXPECT_TRUE(node->GetValue().IsEmpty());
    EXPECT_FALSE(node->HasChildList());
    int64_t index = 0;
    ZuXMLPtr child;
    // With no child list, EachChild returns false and leaves index at 0 and child null. Compare
    // IterateChildren on an empty list further down, which moves index to 1.
    EXPECT_FALSE(node->EachChild(index, child));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(child, nullptr);
}

// Names match ignoring case. "recordname" overwrites RecordName's value and "name" overwrites
// Name's value, but the first spelling and position stay, so there are only two attributes.
TEST_F(NodeTree, AttributesKeepOrderAndMatchNamesIgnoringCase) {
    auto node = NewDocument();
    node->SetAttribute("Name", "Record");
    node->SetAttribute("RecordName", "a");
    node->SetAttribute("recordname", "b");
    node->SetAttribute("name", "Renamed");
    EXPECT_EQ(node->AttributeCount(), 2);
    EXPECT_EQ(node->AttributeName(1).Bytes(), "Name");
    EXPECT_EQ(node->AttributeValue(1).Bytes(), "Renamed");
    EXPECT_EQ(node->GetAttribute("RECORDNAME").Bytes(), "b");
    EXPECT_TRUE(node->GetAttribute("Missing").IsEmpty());
    // Positions count from 1, and a position past the count gives empty text, not a failure.
    EXPECT_TRUE(node->AttributeName(3).IsEmpty());
}

// A node holds at most 26 attributes.
TEST_F(NodeTree, TwentySeventhAttributeIsRefusedWithMessage) {
    auto node = NewDocument();
    for (int i = 1; i <= 26; ++i)
        node->SetAttribute(fw::Text("a" + std::to_string(i)), "v");
    EXPECT_TRUE(messages.messages.empty());
    // A 27th new name is dropped and reported once. Replacing an existing name (A26 matches a26)
    // still works and reports nothing.
    node->SetAttribute("extra", "v");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].Bytes(), "Exceeded MaxAttribute for XMLNode");
    EXPECT_EQ(node->AttributeCount(), 26);
    node->SetAttribute("A26", "replaced");
    EXPECT_EQ(node->GetAttribute("a26").Bytes(), "replaced");
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(NodeTree, InsertDeleteAndWalkKeepOrder) {
    auto node = NewDocument();
    // Position 0 appends, so the children are 1 to 6 in creation order.
    for (int i = 1; i <= 6; ++i)
        node->CreateChildNode(0, 1)->SetAttribute("Name", fw::Text(std::to_string(i)));
    ASSERT_EQ(node->ChildCount(), 6);
    auto first = std::make_shared<ZuXML>();
    first->Init();
    first->SetAttribute("Name", "first");
    EXPECT_TRUE(node->InsertChildNode(1, first));
    auto last = std::make_shared<ZuXML>();
    last->Init();
    last->SetAttribute("Name", "last");
    EXPECT_TRUE(node->InsertChildNode(8, last)); // count + 1 appends

    std::string tags;
    int64_t index = 0;
    ZuXMLPtr child;
    // The walk stops with index at count + 1, here 9 for eight children.
    while (node->IterateChildren(index, child))
        tags += Tag(child) + ",";
    EXPECT_EQ(tags, "first,1,2,3,4,5,6,last,");
    EXPECT_EQ(index, 9);

    // Deleting position 2 removes "1", the old second child, so "2" moves up and the count drops
    // from 8 to 7.
    EXPECT_TRUE(node->DeleteChildNodeAt(2));
    EXPECT_EQ(Tag(node->ChildAt(2)), "2");
    EXPECT_EQ(node->ChildCount(), 7);
}

// With one child, inserting accepts 1 to 2 and deleting accepts only 1. Anything outside is
// refused without changing the list, and CreateChildNode returns null.
TEST_F(NodeTree, PositionsOutsideTheListAreRefused) {
    auto node = NewDocument();
    node->CreateChildNode(0, 1);
    auto extra = std::make_shared<ZuXML>();
    EXPECT_FALSE(node->InsertChildNode(3, extra));
    EXPECT_FALSE(node->InsertChildNode(-1, extra));
    EXPECT_EQ(node->CreateChildNode(5, 1), nullptr);
    EXPECT_FALSE(node->DeleteChildNodeAt(0));
    EXPECT_FALSE(node->DeleteChildNodeAt(2));
    EXPECT_EQ(node->ChildCount(), 1);
    EXPECT_EQ(node->ChildAt(2), nullptr);
}

TEST_F(NodeTree, DeletingTheOnlyChildDropsTheListButNotTheChild) {
    auto node = NewDocument();
    ZuXMLPtr child = node->CreateChildNode(0, 1);
    child->CreateChildNodeNameValue("inner", "x");
    // The list goes when it empties, but the held child keeps its own subtree.
    EXPECT_TRUE(node->DeleteChildNodeAt(1));
    EXPECT_FALSE(node->HasChildList());
    EXPECT_EQ(child->ChildCount(), 1);
}

TEST_F(NodeTree, PreallocatedListIsEmptyAndReplacesChildren) {
    auto node = NewDocument();
    node->CreateChildNode(0, 1);
    // A size of zero or below is ignored, so the existing child stays.
    node->PreallocateNodeList(0);
    node->PreallocateNodeList(-3);
    EXPECT_EQ(node->ChildCount(), 1);
    // A positive size replaces the current children with an empty list.
    node->PreallocateNodeList(4);
    EXPECT_TRUE(node->HasChildList());
    EXPECT_EQ(node->ChildCount(), 0);
    int64_t index = 0;
    ZuXMLPtr child;
    EXPECT_FALSE(node->IterateChildren(index, child));
    // Unlike EachChild on no list, iterating an empty list still moves index to 1.
    EXPECT_EQ(index, 1);
    // The list grows past its preallocated size: 9 children fit in a list sized 4.
    for (int i = 0; i < 9; ++i)
        node->CreateChildNode(0, 1);
    EXPECT_EQ(node->ChildCount(), 9);
}

TEST_F(NodeTree, FreeNodesReleasesTheSubtreeOnly) {
    auto root = NewDocument();
    root->SetAttribute("Name", "doc");
    root->SetValue("kept");
    root->FreeNodes(); // no children: nothing happens
    ZuXMLPtr top = root->CreateChildNode(0, 1);
    top->CreateChildNodeNameValue("leaf", "x");
    // Drops the child lists all the way down (top loses its list too) but keeps root's own
    // attribute and value.
    root->FreeNodes();
    EXPECT_FALSE(root->HasChildList());
    EXPECT_FALSE(top->HasChildList());
    EXPECT_EQ(root->GetAttribute("Name").Bytes(), "doc");
    EXPECT_EQ(root->GetValue().Bytes(), "kept");
}

TEST_F(NodeTree, TextValuesWithMarkupCharactersAreStoredAsCdata) {
    auto node = NewDocument();
    // Values holding < or & are wrapped in CDATA. > and quotes alone stay plain text.
    node->AddStr("lt", "a<b");
    node->AddStr("amp", "R&D");
    node->AddStr("gt", "a>b \"q\"");
    // An embedded "]]>" is split across two sections so that neither one closes early.
    node->AddStr("cdataEnd", "x]]>y&");
    node->CreateChildCDATANodeNameValue("empty", "");
    // CDATA children are type 4 and hold their text unwrapped, even with markup characters.
    node->CreateChildCDATANodeNameValue("raw", "a<b");
    ASSERT_EQ(node->ChildCount(), 5);
    EXPECT_EQ(Value(node->ChildAt(1)), "<![CDATA[a<b]]>");
    EXPECT_EQ(Value(node->ChildAt(2)), "<![CDATA[R&D]]>");
    EXPECT_EQ(Value(node->ChildAt(3)), "a>b \"q\"");
    EXPECT_EQ(Value(node->ChildAt(4)), "<![CDATA[x]]]]><![CDATA[>y&]]>");
    EXPECT_EQ(node->ChildAt(5)->fNodeType, 4);
    EXPECT_EQ(Value(node->ChildAt(5)), "a<b");
}

TEST_F(NodeTree, WholeNumbersAndFlagsAsText) {
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {-42, "-42"},
                 {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
                 {std::numeric_limits<int64_t>::min(), "-9223372036854775808"}};
    // Both int64 extremes must convert, including the minimum, whose magnitude has no positive
    // int64.
    for (const Case& c : cases)
        EXPECT_EQ(GlobalsZu::Int2Str(c.value).Bytes(), c.text);

    auto node = NewDocument();
    node->AddInt("n", -42);
    node->AddBool("t", true);
    node->AddBool("f", false);
    EXPECT_EQ(node->ChildAt(1)->GetInt(), -42);
    EXPECT_EQ(Value(node->ChildAt(2)), "true");
    EXPECT_EQ(Value(node->ChildAt(3)), "false");

    // Only "true" in any case reads as true; "1" and "yes" read false.
    const std::pair<const char*, bool> flags[] = {
        {"true", true}, {"TRUE", true}, {"1", false}, {"yes", false}, {"", false}};
    for (const auto& [text, expected] : flags) {
        node->SetValue(text);
        EXPECT_EQ(node->GetBool(), expected) << text;
    }
    // Text is truncated toward zero, non-numbers give 0, and a value too large clamps to
    // INT64_MAX.
    const std::pair<const char*, int64_t> numbers[] = {
        {"7.9", 7}, {"-7.9", -7}, {"abc", 0}, {"", 0}, {"1e300", INT64_MAX}};
    for (const auto& [text, expected] : numbers) {
        node->SetValue(text);
        EXPECT_EQ(node->GetInt(), expected) << text;
    }
}

TEST_F(NodeTree, PointRectAndBigIntValues) {
    auto node = NewDocument();
    node->AddPoint("p", 3, -4);
    node->AddRect("r", 1, 2, 3, 4);
    node->CreateChildNodeNameBigIntValue("b", 1234567.9);
    node->CreateChildNodeNameBigIntValue("nb", -1234567.9);
    node->CreateChildNodeNameBigIntValue("nan", std::numeric_limits<double>::quiet_NaN());

    ZuXMLPtr p = node->ChildAt(1);
    // Attribute 1 comes first and the two coordinates follow it, with no value text.
    EXPECT_EQ(p->AttributeCount(), 3);
    EXPECT_TRUE(p->GetValue().IsEmpty());
    int64_t h = 0, v = 0;
    p->GetPoint(h, v);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(v, -4);

    ZuXMLPtr r = node->ChildAt(2);
    // The rect's coordinates are attributes 2 to 5, from Top to Right.
    EXPECT_EQ(r->AttributeName(2).Bytes(), "Top");
    EXPECT_EQ(r->AttributeName(5).Bytes(), "Right");
    int64_t t = 0, l = 0, b = 0, rt = 0;
    r->GetRect(t, l, b, rt);
    // Weighting each result by a power of ten checks every slot: 1 + 2×10 + 3×100 + 4×1000 = 4321.
    EXPECT_EQ(t + l * 10 + b * 100 + rt * 1000, 4321);

    // The fraction is dropped toward zero for both signs, and NaN is written as "0".
    EXPECT_EQ(Value(node->ChildAt(3)), "1234567");
    EXPECT_EQ(node->ChildAt(3)->GetBigIntValue(), 1234567.0);
    EXPECT_EQ(Value(node->ChildAt(4)), "-1234567");
    EXPECT_EQ(node->ChildAt(4)->GetBigIntValue(), -1234567.0);
    EXPECT_EQ(Value(node->ChildAt(5)), "0");
}

TEST_F(NodeTree, AddNodeAppendsAnEmptyElement) {
    auto node = NewDocument();
    // Each call appends a new empty element at the end of the list.
    ZuXMLPtr a = node->AddNode();
    ZuXMLPtr b = node->AddNode();
    EXPECT_EQ(node->ChildAt(1), a);
    EXPECT_EQ(node->ChildAt(2), b);
    EXPECT_EQ(b->fNodeType, 1);
    EXPECT_EQ(b->AttributeCount(), 0);
}

TEST_F(NodeTree, ValuesGoInAndOutAsUtf8) {
    auto node = NewDocument();
    const fw::Text macRoman(std::string("\x8E"), fw::Encoding::MacRoman); // e acute
    // The MacRoman byte is stored as its two-byte UTF-8 form.
    node->AddStr("m", macRoman);
    EXPECT_EQ(Value(node->ChildAt(1)), "\xC3\xA9");
    EXPECT_EQ(node->ChildAt(1)->GetStr().GetEncoding(), fw::Encoding::UTF8);
}

TEST_F(NodeTree, InsideStrStopsAtTheNextGreaterThan) {
    auto node = NewDocument();
    // Positions count from 1: "<a>bc" has '<' at 1 and '>' at 3.
    node->SetParsedText("<a>bc", 5);
    int64_t position = 2;
    fw::Text text("old");
    // Reading from position 2 up to the next '>' gives "a", and position is left on the '>'.
    node->GetInsideStr(position, text);
    EXPECT_EQ(text.Bytes(), "a");
    EXPECT_EQ(position, 3);
    position = 4;
    // No '>' follows position 4, so text keeps what it held and position moves one past the end,
    // to 6.
    node->GetInsideStr(position, text);
    EXPECT_EQ(text.Bytes(), "a");
    EXPECT_EQ(position, 6);
}
