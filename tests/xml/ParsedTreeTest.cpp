// A parsed document keeps its parts as records of the document's bytes until they are asked
// for: whatever is asked for, changed or left alone, the tree behaves and writes as one tree.
#include "tests/xml/XmlTestSupport.h"

#include <thread>

using namespace xmltest;

namespace {

std::shared_ptr<ZuXML> Parse(const std::string& text) {
    auto root = NewDocument();
    EXPECT_TRUE(root->ReadFromString(fw::Text::FromBytes(text)));
    return root;
}

// The node's parts and its subtree's, as a walk of a program meets them.
std::string Walked(const TXMLNode& node) {
    std::string s;
    for (int64_t i = 1; i <= node.AttributeCount(); ++i)
        s += node.AttributeName(i).Bytes() + "=" + node.AttributeValue(i).Bytes() + " ";
    s += node.GetValue().Bytes() + "(";
    int64_t index = 0;
    for (ZuXMLPtr child; node.IterateChildren(index, child);)
        s += Walked(*child);
    return s + ")";
}

// Asks every node of the tree for its parts.
void AskAll(const TXMLNode& node) {
    node.GetValue();
    for (int64_t i = 1; i <= node.ChildCount(); ++i)
        AskAll(*node.ChildAt(i));
}

std::string Written(const std::shared_ptr<ZuXML>& root) {
    return root->WriteToString().Bytes();
}

const std::string kDocument =
    OptionsDocument(3, {{"One", "/src & more", "/app<1>", "", ".1"}, {"Two]]>", "/s", "a]]>b", "/o", ""}})
        ->WriteToString()
        .Bytes();

} // namespace

class ParsedTree : public XmlTest {};

TEST_F(ParsedTree, WritesTheSameWhetherOrNotItsPartsWereAskedFor) {
    auto asked = Parse(kDocument);
    AskAll(*asked);
    const std::string expected = Written(asked);
    EXPECT_EQ(Written(Parse(kDocument)), expected);
    // Read back, the written text gives the same text again.
    EXPECT_EQ(Written(Parse(expected)), expected);
    GlobalsZu::gXmlDeflate = true;
    EXPECT_EQ(Written(Parse(kDocument)), Written(asked));
}

TEST_F(ParsedTree, ChangesDeepInsideAreWrittenAndTheRestStaysAsItWas) {
    auto change = [](const std::shared_ptr<ZuXML>& root) {
        ZuXMLPtr second = At(*root, {1, 2, 2});
        ASSERT_TRUE(second);
        second->SetAttribute("RecordName", "Renamed");
        second->ChildAt(1)->SetValue("/changed");
        second->AddStr("Added", "new");
    };
    auto asked = Parse(kDocument);
    AskAll(*asked);
    change(asked);
    auto root = Parse(kDocument);
    change(root);
    const std::string text = Written(root);
    EXPECT_EQ(text, Written(asked));
    for (const char* part : {"<Record RecordName=\"Renamed\">", "<Source>/changed</Source>",
                             "\t\t<Added>new</Added>\r\t</Record>", "<Record RecordName=\"One\">"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(ParsedTree, ANodeIsTheSameObjectEachTimeItIsAskedFor) {
    auto root = Parse(kDocument);
    ZuXMLPtr records = At(*root, {1, 2});
    EXPECT_EQ(records.get(), At(*root, {1, 2}).get());
    int64_t index = 0;
    ZuXMLPtr walked;
    ASSERT_TRUE(records->IterateChildren(index, walked));
    EXPECT_EQ(walked.get(), records->ChildAt(1).get());
}

TEST_F(ParsedTree, MacRomanBytesAreWrittenAsUtf8AskedForOrNot) {
    const std::string text = "<a n=\"caf\x8E\"><b>\x8E</b><c>\x8E\xC3\xA9</c></a>";
    const std::string untouched = Written(Parse(text));
    auto asked = Parse(text);
    AskAll(*asked);
    EXPECT_EQ(untouched, Written(asked));
    EXPECT_EQ(untouched,
              "\r<a n=\"caf\xC3\xA9\">\r<b>\xC3\xA9</b>\r<c>\xC3\xA9\xE2\x88\x9A\xC2\xA9</c>\r</a>\r");
}

TEST_F(ParsedTree, FreeNodesKeepsTheNodesOwnParts) {
    auto root = Parse(kDocument);
    ZuXMLPtr record = At(*root, {1, 2, 1});
    record->FreeNodes();
    EXPECT_EQ(record->ChildCount(), 0);
    EXPECT_EQ(record->GetAttribute("RecordName").Bytes(), "One");
    EXPECT_EQ(Tag(record), "Record");
    root->FreeNodes();
    EXPECT_EQ(root->ChildCount(), 0);
}

namespace {

// Every node below the node, in document order, as the walk gives them.
void Walk(const TXMLNode& node, std::vector<ZuXMLPtr>& out) {
    int64_t index = 0;
    ZuXMLPtr child;
    while (node.IterateChildren(index, child)) {
        out.push_back(child);
        Walk(*child, out);
    }
}

} // namespace

TEST_F(ParsedTree, TwoWalksMeetTheSameNodesWithTheEditsMadeThroughHeldNodes) {
    auto root = Parse(kDocument);
    std::vector<ZuXMLPtr> first;
    Walk(*root, first);
    ASSERT_EQ(first.size(), 13u); // the top, DesktopDropRecord, Records, 2 records of 1 + 4
    std::vector<const ZuXML*> nodes;
    std::vector<std::string> values;
    for (size_t i = 0; i < first.size(); ++i) {
        nodes.push_back(first[i].get());
        values.push_back(Value(first[i]));
        // Every second leaf changes its value (an element with children writes no value), every
        // fourth node its attribute; half the held nodes are then let go of, so edits must
        // outlive their holder.
        if (i % 2 == 1 && first[i]->ChildCount() == 0) {
            values.back() = "changed " + std::to_string(i);
            first[i]->SetValue(fw::Text(values.back()));
        }
        if (i % 4 == 0) first[i]->SetAttribute("Mark", fw::Text(std::to_string(i)));
        if (i % 3 == 0) first[i].reset();
    }
    // A record moves to the front of its own list; the tree keeps no hold on itself for it.
    ZuXMLPtr records = At(*root, {1, 2});
    ZuXMLPtr second = records->ChildAt(2);
    ASSERT_TRUE(records->DeleteChildNodeAt(2));
    ASSERT_TRUE(records->InsertChildNode(1, second));

    std::vector<ZuXMLPtr> again;
    Walk(*root, again);
    ASSERT_EQ(again.size(), first.size());
    // The walk order after the move: top, DesktopDropRecord, Records, then the two records swapped.
    std::vector<size_t> order = {0, 1, 2};
    for (size_t i = 8; i < 13; ++i)
        order.push_back(i);
    for (size_t i = 3; i < 8; ++i)
        order.push_back(i);
    for (size_t k = 0; k < again.size(); ++k) {
        const size_t i = order[k];
        EXPECT_EQ(again[k].get(), nodes[i]) << k;
        EXPECT_EQ(Value(again[k]), values[i]) << k;
        EXPECT_EQ(again[k]->GetAttribute("Mark").Bytes(), i % 4 == 0 ? std::to_string(i) : "") << k;
        if (first[i]) {
            EXPECT_EQ(first[i], again[k]);
        }
    }

    // The text holds the edits; read back, it gives the same values in the same order.
    std::vector<ZuXMLPtr> reread;
    Walk(*Parse(Written(root)), reread);
    ASSERT_EQ(reread.size(), again.size());
    for (size_t k = 0; k < again.size(); ++k)
        EXPECT_EQ(Value(reread[k]), Value(again[k])) << k;

    // A held node keeps its document alive after the root has gone.
    ZuXMLPtr kept = again.back();
    const std::string keptValue = Value(kept);
    root.reset();
    again.clear();
    first.clear();
    records.reset();
    second.reset();
    EXPECT_EQ(Value(kept), keptValue);
    EXPECT_EQ(kept->ChildCount(), 0);
}

TEST_F(ParsedTree, NamesAndValuesLongerThanSixteenBitsReadWhole) {
    // Kept as the document holds them, and decoded from a reference into the tree's own bytes.
    const std::string name(70000, 'n');
    const std::string value(70001, 'v');
    auto root = Parse("<top " + name + "=\"" + value + "\" b=\"" + value + "&amp;\"/>");
    ZuXMLPtr top = root->ChildAt(1);
    ASSERT_TRUE(top);
    // Lengths first, so a failure does not print the texts.
    const std::string readName = top->AttributeName(2).Bytes();
    const std::string readValue = top->AttributeValue(2).Bytes();
    const std::string readDecoded = top->AttributeValue(3).Bytes();
    ASSERT_EQ(readName.size(), name.size());
    ASSERT_EQ(readValue.size(), value.size());
    ASSERT_EQ(readDecoded.size(), value.size() + 1);
    EXPECT_TRUE(readName == name && readValue == value && readDecoded == value + "&");
}

// Nodes of one tree may take their parts on different threads: threads walking their own records
// of one document at once, each making the nodes below them, meet what a lone walk meets.
TEST_F(ParsedTree, ThreadsWalkingTheirOwnRecordsOfOneTreeMeetWhatALoneWalkMeets) {
    std::string text = "<Records>";
    for (int n = 0; n < 300; ++n) {
        text += "<Record Id=\"" + std::to_string(n) + "\">";
        for (int k = 0; k < n % 40; ++k)
            text += "<Field K=\"" + std::to_string(k) + "\">value " + std::to_string(n * k) + "</Field>";
        text +=
            "<Deep><Deeper Level=\"2\"><Deepest>" + std::to_string(n) + "</Deepest></Deeper></Deep></Record>";
    }
    text += "</Records>";
    std::vector<std::string> expected;
    const ZuXMLPtr alone = Parse(text)->ChildAt(1);
    for (int64_t i = 1; i <= alone->ChildCount(); ++i)
        expected.push_back(Walked(*alone->ChildAt(i)));
    constexpr size_t kThreads = 6;
    for (int round = 0; round < 10; ++round) {
        const ZuXMLPtr records = Parse(text)->ChildAt(1);
        std::vector<ZuXMLPtr> mine;
        for (int64_t i = 1; i <= records->ChildCount(); ++i)
            mine.push_back(records->ChildAt(i));
        std::vector<std::string> met(mine.size());
        std::vector<std::thread> threads;
        for (size_t t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (size_t i = t; i < mine.size(); i += kThreads)
                    met[i] = Walked(*mine[i]);
            });
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(met, expected) << "round " << round;
    }
}
