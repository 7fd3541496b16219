// Written documents are well-formed XML for every value: a standard parser (xmllint, from
// libxml2-utils) reads them back, and the library itself reads the values back unchanged.
#include "tests/xml/XmlTestSupport.h"

#include <sys/wait.h>

using namespace xmltest;

namespace {

// Values that are awkward in element content or in attributes.
const std::vector<std::string> kAwkwardValues = {
    "]]>",
    "a]]>b",
    "]]>]]>",
    "]]]>",
    "]]>>",
    "]]",
    "]",
    ">",
    "a>b",
    "<",
    "&",
    "a<b]]>c",
    "&amp;",
    "x&y]]>z",
    "\"quoted\"",
    "'single'",
    "<tag>",
    "<!--",
    "-->",
    "<![CDATA[",
    "]]><![CDATA[",
    "tab\there",
    "caf\xC3\xA9 ]]>",
};

// Runs xmllint on the file; its messages go to the returned text.
int Xmllint(const std::string& path, std::string& messages) {
    const std::string out = path + ".lint";
    const std::string command = "xmllint --noout '" + path + "' > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    messages = TempFolder::Read(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A document whose top element holds each value three ways: through AddStr, set directly as
// an element's value, and as an attribute.
std::shared_ptr<ZuXML> DocumentWith(const std::vector<std::string>& values) {
    auto root = NewDocument();
    ZuXMLPtr top = NewTop(*root, "Values");
    for (const std::string& value : values) {
        top->AddStr("Added", fw::Text(value));
        ZuXMLPtr direct = top->CreateChildNode(0, 1);
        direct->SetAttribute("Name", "Direct");
        direct->SetValue(fw::Text(value));
        ZuXMLPtr attribute = top->CreateChildNode(0, 1);
        attribute->SetAttribute("Name", "Attribute");
        attribute->SetAttribute("v", fw::Text(value));
    }
    return root;
}

} // namespace

class WellFormed : public XmlTest {};

TEST_F(WellFormed, XmllintReadsEveryWrittenValue) {
    ASSERT_EQ(std::system("command -v xmllint > /dev/null"), 0) << "xmllint (libxml2-utils) is needed";
    TempFolder dir;
    for (const char* mode : {"Unix", "Windows", "Macintosh"}) {
        auto doc = DocumentWith(kAwkwardValues);
        ASSERT_TRUE(doc->WriteToFile(dir.Item("values.xml"), "text", mode));
        std::string messages;
        EXPECT_EQ(Xmllint(dir / "values.xml", messages), 0) << mode << ":\n" << messages;
    }
}

TEST_F(WellFormed, EachValueAloneIsWellFormedAndReadBackUnchanged) {
    ASSERT_EQ(std::system("command -v xmllint > /dev/null"), 0) << "xmllint (libxml2-utils) is needed";
    TempFolder dir;
    for (const std::string& value : kAwkwardValues) {
        auto doc = DocumentWith({value});
        const std::string text = doc->WriteToString().Bytes();
        dir.Write("one.xml", text);
        std::string messages;
        EXPECT_EQ(Xmllint(dir / "one.xml", messages), 0) << value << ":\n" << text << "\n" << messages;

        auto back = NewDocument();
        ASSERT_TRUE(back->ReadFromString(fw::Text::FromBytes(text))) << value;
        ZuXMLPtr top = back->ChildAt(1);
        ASSERT_TRUE(top && top->ChildCount() == 3) << value;
        EXPECT_EQ(Value(top->ChildAt(2)), value) << "set directly";
        EXPECT_EQ(top->ChildAt(3)->GetAttribute("v").Bytes(), value) << "attribute";
        // AddStr keeps a value holding "<" or "&" as CDATA sections, which the reader joins.
        EXPECT_EQ(Value(top->ChildAt(1)), value) << "added";
    }
}

TEST_F(WellFormed, PlainValueWithSectionEndIsWrittenAsSplitCdata) {
    auto root = NewDocument();
    ZuXMLPtr top = NewTop(*root, "T");
    top->AddStr("S", "a]]>b");
    top->AddStr("P", "a]]b>");
    EXPECT_EQ(root->WriteToString().Bytes(),
              "\r<T>\r<S><![CDATA[a]]]]><![CDATA[>b]]></S>\r<P>a]]b></P>\r</T>\r");
}
