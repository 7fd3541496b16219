// The XML library's errors go through its reporter: the built-in one shows them as message
// boxes, and a replacement receives them instead of any box.
#include "framework/core/MessageBox.h"
#include "xml/RecordingXmlReporter.h"
#include "xml/ZuXML.h"

#include <gtest/gtest.h>

namespace {

// One attribute more than a node holds: the library reports it.
void OverfillAttributes() {
    ZuXML node;
    node.Init();
    for (int64_t i = 0; i <= TXMLNode::kMaxAttributes; ++i)
        node.SetAttribute(fw::Text("A" + std::to_string(i)), "v");
}

TEST(XmlReporter, BuiltInReporterShowsTheMessageBox) {
    fw::RecordingPresenter boxes;
    OverfillAttributes();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].Bytes(), "Exceeded MaxAttribute for XMLNode");
}

TEST(XmlReporter, ReplacementReceivesTheMessageAndNoBoxIsShown) {
    fw::RecordingPresenter boxes;
    {
        RecordingXmlReporter reporter;
        OverfillAttributes();
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_EQ(reporter.messages[0].Bytes(), "Exceeded MaxAttribute for XMLNode");
    }
    EXPECT_TRUE(boxes.messages.empty());
    // Gone again: the built-in reporter is back.
    OverfillAttributes();
    EXPECT_EQ(boxes.messages.size(), 1u);
}

} // namespace
