// The parser: what trees texts give.
#include "tests/xml/TreeShape.h"
#include "tests/xml/XmlTestSupport.h"

#include <cstring>
#include <thread>

using namespace xmltest;

namespace {

std::string ShapeOf(const std::string& text) {
    auto root = Parse(text);
    return root->HasChildList() ? Shape(*root->ChildAt(1)) : "-";
}

} // namespace

class Parser : public XmlTest {};

TEST_F(Parser, TextsAndTheirTrees) {
    const std::pair<const char*, const char*> cases[] = {
        {"<a>x</a>", "a=\"x\""},
        {"<a> \tx \r</a>", "a=\" \tx \r\""},
        {"<a>  \r </a>", "a"},
        {"<a></a>", "a"},
        {"<a/>", "a"},
        {"<a><b/><c></c></a>", "a(b c)"},
        {"<a b=\"1\" c=\"\"/>", "a{b=1,c=}"},
        {"<a b='1'/>", "a{b=1}"},
        {"<a b='1' c=\"2\"/>", "a{b=1,c=2}"},
        {"<a b =\"1\"/>", "a{b=1}"},
        {"<a name=\"z\"/>", "z"},
        {"<a\tb=\"1\"/>", "a{b=1}"},
        {"<a>&lt;&amp;</a>", "a=\"&lt;&amp;\""},
        {"<a b=\"&lt;&amp;&gt;&quot;&apos;&#65;\"/>", "a{b=<&>\"&apos;&#65;}"},
        {"<a><![CDATA[<b>]]></a>", "a[4]=\"<b>\""},
        {"<a><![cdata[x]]></a>", "a[4]=\"x\""},
        {"<a><![CDATA[x]]]]><![CDATA[>y]]></a>", "a[4]=\"x]]>y\""},
        {"<a><![CDATA[x]]> <![CDATA[y]]></a>", "a[4]=\"y\""},
        {"<a><![CDATA[]]><![CDATA[]]><![CDATA[x]]><![CDATA[]]></a>", "a[4]=\"x\""},
        {"<a>t<![CDATA[x]]><![CDATA[y]]></a>", "a[4]=\"xy\""},
        {"<a><![CDATA[x]]><![CDATA[y]]>t</a>", "a[4]=\"t\""},
        {"<a><![CDATA[x]]><![CDATA[y]]><b/><![CDATA[z]]></a>", "a[4]=\"z\"(b)"},
        {"<a><b><![CDATA[1]]><![CDATA[2]]></b><![CDATA[3]]><![CDATA[4]]></a>", "a[4]=\"34\"(b[4]=\"12\")"},
        {"<a><![CDATA[x]]><![CDATA[y]]>", "a[4]=\"xy\""},
        {"<a><![CDATA[\x8E]]><![CDATA[\xC3\xA9]]></a>", "a[4]=\"\xC3\xA9\xC3\xA9\""},
        {"<!-- c --><a><!--x--><b/><!--y--></a>", "a(b)"},
        {"<a>t1<b/>t2</a>", "a=\"t2\"(b)"},
        {"<a><b></a>", "a(b)"},
        {"</a><b/>", "-"},
        {"text<b/>", "-"},
        {"  \r\n ", "-"},
        {"<?xml version=\"1.0\"?><a/>", "?xml{version=1.0}(a)"},
        {"<a>caf\xC3\xA9 \xE2\x82\xAC</a>", "a=\"caf\xC3\xA9 \xE2\x82\xAC\""},
        {"<a Count=\"5\"><b/></a>", "a{Count=5}(b)"},
        {"<a><b>x</b>", "a(b=\"x\")"},
        {"<a><b", "a"},
        {"<a><b c=\"1\"", "a"},
        {"\xEF\xBB\xBF<a>x</a>", "a=\"x\""},
        {"\xEF\xBB\xBF <!-- c --><a/>", "a"},
        {"<a><![CDATA[never closed", "a"},
        {"<a>x</a><b/>", "a=\"x\""},
        {"<a><b/></a><!--end-->", "a(b)"},
        {"<a><b/><!--end-->", "a(b [3]=\"end\")"},
        // The byte stepped over after a bare "<!", and a comment's marker bytes, never leave
        // part of a UTF-8 character: the markup reads as it does with a one-byte character
        // there (the pairs); in a MacRoman document every byte is a character.
        {"<a><!\xC3\xA9x</a>", "a=\"x\""},
        {"<a>\xC3\xA9<!\xE2\x82\xAC</a>", "a=\"\xC3\xA9\""},
        {"<a>\xC3\xA9<!x</a>", "a=\"\xC3\xA9\""},
        {"<a>t<!\xC3\xA9 \r<b/></a>", "a=\"t\"(b)"},
        {"<a>t<!x \r<b/></a>", "a=\"t\"(b)"},
        {"<a><![CDATA[c]]><!\xF0\x9F\x98\x80</a>", "a[4]=\"c\""},
        {"<a><!\xC3\xA9 x</a>", "a=\" x\""},
        {"<a>t<!\xC3\xA9", "a=\"t\""},
        {"<a>\x8E<!\xC3\xA9x</a>", "a=\"\xC2\xA9x\""},
        {"<a><b/><!-\xC3\xA9-->", "a(b [3])"},
        {"<a><b/><!--x\xE2\x82\xAC>", "a(b)"},
        {"<a><b/><!--\xC3\xA9\xE2\x82\xAC-->", "a(b [3]=\"\xC3\xA9\xE2\x82\xAC\")"},
    };
    for (const auto& [text, shape] : cases)
        EXPECT_EQ(ShapeOf(text), shape) << text;
}

// Attributes as other writers lay them out: any white space separates the tag from the first
// attribute and one attribute from the next, and a value stands in double or single quotes. A
// value without its quotes ends the reading there: no attribute takes another's value.
TEST_F(Parser, AttributesAsOtherWritersLayThemOut) {
    const std::pair<const char*, const char*> cases[] = {
        {"<l><e\ta=\"A B\" c=\"d\"/></l>", "l(e{a=A B,c=d})"},
        {"<e\ta=\"1\"\tb=\"2\"/>", "e{a=1,b=2}"},
        {"<e\ra=\"1\"\rb=\"2\"/>", "e{a=1,b=2}"},
        {"<e\na=\"1\"\nb=\"2\"/>", "e{a=1,b=2}"},
        {"<e\r\n\t\ta=\"1\"\r\n\t\tb=\"2\" />", "e{a=1,b=2}"},
        {"<e   a=\"1 2\"    b=\"3\"  >x</e>", "e{a=1 2,b=3}=\"x\""},
        {"<e a='x, \"y\"' b='z'/>", "e{a=x, \"y\",b=z}"},
        {"<e a=\"it's\" b='say \"hi\"'/>", "e{a=it's,b=say \"hi\"}"},
        {"<e a= \t'1'\tb=\"2\"/>", "e{a=1,b=2}"},
        {"<e a = \"1\" b\t=\t'2' c\r\n\t=\n\"3\"/>", "e{a=1,b=2,c=3}"},
        {"<e a b =\"1\"/>", "e{a b=1}"},
        {"<e a='' b=\"\" c='&lt;&amp;'/>", "e{a=,b=,c=<&}"},
        {"<e\n/>", "e"},
        {"<e\tname='Ann Lee'\tid='7'/>", "Ann Lee{id=7}"},
        {"<e a=1 b=\"2\"/>", "e"},
        {"<e a=\"1\" b=2 c=\"3\"/>", "e{a=1}"},
        {"<e a='1\" b=\"2'/>", "e{a=1\" b=\"2}"},
        {"<e a='1/>", "e"},
    };
    for (const auto& [text, shape] : cases)
        EXPECT_EQ(ShapeOf(text), shape) << text;
}

// A document shaped as the language and country code lists that every system carries: a
// declaration, a comment and a document type with its internal subset, then one attribute a
// line, tab-indented, as the file reader finds it in each line-end style.
TEST_F(Parser, CodeListDocumentsRead) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n\n<!--\nThis file gives a list of codes.\n-->\n"
        "<!DOCTYPE iso_639_3_entries [\n\t<!ELEMENT iso_639_3_entries (iso_639_3_entry+)>\n"
        "\t<!ATTLIST iso_639_3_entry\n\t\tid\t\t\tCDATA\t#REQUIRED\n\t>\n]>\n"
        "<iso_639_3_entries>\n"
        "\t<iso_639_3_entry\n\t\tid=\"aaa\"\n\t\tstatus=\"Active\"\n\t\tscope=\"I\"\n\t\ttype=\"L\"\n"
        "\t\treference_name=\"Ghotuo\"\n\t\tname=\"Ghotuo\" />\n"
        "\t<iso_639_3_entry\n\t\tid=\"aab\"\n\t\tpart1_code=\"ab\"\n\t\tstatus=\"Active\"\n"
        "\t\tname=\"Alumu-Tesu\"\n\t\tcommon_name=\"Sant Juli\xC3\xA0 de L\xC3\xB2ria\" />\n"
        "\t<iso_3166_2_entry\n\t\tcode=\"AD-02\"\tname=\"Canillo\" />\n"
        "</iso_639_3_entries>\n";
    const std::string shape =
        "iso_639_3_entries(Ghotuo{id=aaa,status=Active,scope=I,type=L,reference_name=Ghotuo} "
        "Alumu-Tesu{id=aab,part1_code=ab,status=Active,"
        "common_name=Sant Juli\xC3\xA0 de L\xC3\xB2ria} Canillo{code=AD-02})";
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        std::string file = text;
        for (size_t at = file.find('\n'); at != std::string::npos;
             at = file.find('\n', at + std::strlen(lineEnd)))
            file.replace(at, 1, lineEnd);
        TempFolder dir;
        dir.Write("codes.xml", file);
        auto root = NewDocument();
        fw::Text found;
        ASSERT_TRUE(root->ReadFromFile(dir.Item("codes.xml"), found)) << lineEnd;
        EXPECT_EQ(Shape(*root->ChildAt(1)), shape) << lineEnd;
    }
}

TEST_F(Parser, OldFilesInMacRomanStillOpen) {
    // Bytes that are not valid UTF-8 are read as MacRoman; valid UTF-8 stays as it is.
    auto root = Parse("<a n=\"caf\x8E\"><b>\x8E\xC3\xA9</b><c>\xC3\xA9</c></a>");
    ZuXMLPtr a = root->ChildAt(1);
    EXPECT_EQ(a->GetAttribute("n").Bytes(), "caf\xC3\xA9");
    EXPECT_EQ(Value(a->ChildAt(1)), "\xC3\xA9\xE2\x88\x9A\xC2\xA9");
    EXPECT_EQ(Value(a->ChildAt(2)), "\xC3\xA9");
}

TEST_F(Parser, EachReadAppendsAndEmptyTextKeepsTheOldText) {
    auto root = Parse("<a/>");
    EXPECT_TRUE(root->ReadFromString("<b/>"));
    EXPECT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(Tag(root->ChildAt(2)), "b");
    EXPECT_FALSE(root->ReadFromString(""));
    EXPECT_EQ(root->ParsedText(), "<b/>");
    EXPECT_EQ(root->ParsedLength(), 0);
}

// However many attributes a document holds beyond the 26th, its read shows one message.
TEST_F(Parser, AttributesBeyondThe26thShowOneMessagePerRead) {
    std::string tag = "<a";
    for (int i = 1; i <= 1000; ++i)
        tag += " k" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    const std::string text = "<r>" + tag + "/>" + tag + "><b/></a></r>";
    auto root = Parse(text);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].Bytes(), "Exceeded MaxAttribute for XMLNode");
    for (int64_t i = 1; i <= 2; ++i) {
        ZuXMLPtr a = At(*root, {1, i});
        EXPECT_EQ(a->AttributeCount(), 26);
        EXPECT_EQ(a->AttributeValue(26).Bytes(), "v25") << "the first 25 after the tag are kept";
    }
    EXPECT_TRUE(root->ReadFromString(fw::Text::FromBytes(text)));
    EXPECT_EQ(messages.messages.size(), 2u) << "a second read shows its own message";
}

// Adjacent CDATA sections are one value, however many there are (the cases of shorter runs,
// and of what ends a run, are with the texts above).
TEST_F(Parser, AdjacentCdataSectionsJoin) {
    std::string many = "<a>", expected;
    for (int i = 0; i < 30000; ++i) {
        many += "<![CDATA[" + std::to_string(i % 10) + "yzw]]>";
        expected += std::to_string(i % 10) + "yzw";
    }
    auto root = Parse(many + "</a>");
    EXPECT_EQ(Value(root->ChildAt(1)), expected);
    EXPECT_EQ(root->ChildAt(1)->fNodeType, 4);
}

// Texts the parser refuses add nothing, and say where they were refused: an attribute name
// that would be written as other markup, and nesting too deep. Tags are never refused.
TEST_F(Parser, RefusedTextsAddNothingAndSayWhere) {
    std::string deep;
    for (int i = 0; i < 1001; ++i)
        deep += "<e>";
    const std::pair<std::string, int64_t> cases[] = {
        {"<r><x a\"b=\"1\"/></r>", 3},
        {deep, 3000},
        {deep.substr(0, 3000) + "<e/>", -1},
        {"<r><x/></r>", -1},
    };
    for (const auto& [text, refusedAt] : cases) {
        auto root = NewDocument();
        EXPECT_EQ(root->ReadFromString(fw::Text::FromBytes(text)), refusedAt < 0) << text;
        EXPECT_EQ(root->HasChildList(), refusedAt < 0) << text;
        EXPECT_EQ(root->RefusedAt(), refusedAt) << text;
    }
}
TEST_F(Parser, NestingIsLimited) {
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += "<e>";
        return s;
    };
    auto ok = Parse(nested(1000));
    EXPECT_EQ(ok->ChildCount(), 1);
    auto root = Parse(nested(1001));
    EXPECT_FALSE(root->HasChildList());
    EXPECT_FALSE(root->ReadFromString(fw::Text(nested(100000))));
}

TEST_F(Parser, WriterTextReadsBackIntoTheSameTree) {
    auto doc =
        OptionsDocument(7, {{"Two words", "/a & b", "/x<y", "", ".000001"}, {"Unused-2", "", "", "", ""}});
    auto back = Parse(doc->WriteToString().Bytes());
    ASSERT_EQ(back->ChildCount(), 1);
    EXPECT_EQ(Shape(*back->ChildAt(1)), "Sarnfold(DesktopDropRecord=\"7\" Records("
                                        "Record{RecordName=Two words}(Source[4]=\"/a & b\" "
                                        "Application[4]=\"/x<y\" Output RunFolder=\".000001\") "
                                        "Record{RecordName=Unused-2}(Source Application Output RunFolder)))");
}

// Parsed nodes share their memory with the rest of their document; nodes kept after the
// document has gone must stay whole, changeable and releasable from another thread.
TEST_F(Parser, ParsedNodesLiveOnWithoutTheirDocument) {
    std::string text = "<Records>";
    for (int n = 1; n <= 3000; ++n)
        text += "<Record Id=\"" + std::to_string(n) + "\"><Path>/home/someone/projects/project-" +
                std::to_string(n) + "/source</Path><Flag>true</Flag></Record>";
    text += "</Records>";
    ZuXMLPtr first, last, path;
    {
        auto root = Parse(text);
        ZuXMLPtr records = root->ChildAt(1);
        ASSERT_EQ(records->ChildCount(), 3000);
        first = records->ChildAt(1);
        last = records->ChildAt(3000);
        path = records->ChildAt(1500)->ChildAt(1);
    }
    auto garbage = Parse(text); // memory the old document gave back is taken again
    EXPECT_EQ(Shape(*first), "Record{Id=1}(Path=\"/home/someone/projects/project-1/source\" Flag=\"true\")");
    last->SetAttribute("Id", fw::Text(std::string(200, 'x')));
    last->ChildAt(1)->SetValue(fw::Text(std::string(5000, 'y')));
    last->AddStr("Extra", "added after the parse");
    EXPECT_EQ(last->GetAttribute("Id").Bytes(), std::string(200, 'x'));
    EXPECT_EQ(last->ChildAt(1)->GetValue().Bytes(), std::string(5000, 'y'));
    EXPECT_EQ(last->ChildAt(3)->GetValue().Bytes(), "added after the parse");
    std::thread([kept = std::move(path)]() mutable {
        EXPECT_EQ(kept->GetValue().Bytes(), "/home/someone/projects/project-1500/source");
        kept.reset();
    }).join();
    garbage.reset();
    EXPECT_EQ(first->ChildAt(2)->GetBoolValue(), true);
}

TEST_F(Parser, StepsCountPositionsFromOne) {
    auto root = NewDocument();
    const std::string text = "  <a k=\"1\">x</a>";
    root->SetParsedText(text, static_cast<int64_t>(text.size()));
    int64_t position = 1, kind = 0;
    fw::Text token;
    root->ProcessStr(position, token, kind);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(token.Bytes(), "a k=\"1\"");
    EXPECT_EQ(position, 12);
    ZuXMLPtr a = root->DoTag(position, token);
    EXPECT_EQ(Value(a), "x");
    EXPECT_EQ(a->GetAttribute("k").Bytes(), "1");

    fw::Text rest(" b=\"2\" tail"), name, value;
    EXPECT_TRUE(root->GetNextAttribute(rest, name, value));
    EXPECT_EQ(name.Bytes() + "|" + value.Bytes() + "|" + rest.Bytes(), "b|2| tail");
    EXPECT_FALSE(root->GetNextAttribute(rest, name, value));

    fw::Text tagText("t x=\"1\" junk");
    ZuXMLPtr t = root->CreateNodeAndAttributes(tagText);
    EXPECT_EQ(Tag(t), "t");
    EXPECT_EQ(tagText.Bytes(), "junk");
}
