// A ">" inside a quoted value and inside a comment, and what a read leaves out: each text reads
// as the reference parser (bench/xml's) reads it, and whatever part the reader leaves out is
// said, once per file read, through the reporter.
#include "tests/xml/TreeShape.h"
#include "tests/xml/XmlTestSupport.h"

#include <sys/stat.h>

using namespace xmltest;

namespace {

struct Case {
    const char* text;
    const char* shape;   // as the reference parser reads it (its comments left out, as ours)
    const char* leftOut; // words of the problem the read notes; "" when it read the whole text
};

const Case kCases[] = {
    // A ">" in a value, double and single quotes, on an empty tag and on one with content.
    {"<r><a><v s=\"x > 1\"/></a><b/><c/></r>", "r(a(v{s=x > 1}) b c)", ""},
    {"<r><a><v s='x > 1'/></a><b/></r>", "r(a(v{s=x > 1}) b)", ""},
    {"<r><b z=\"a > b\">inner</b></r>", "r(b{z=a > b}=\"inner\")", ""},
    {"<r><b z='a > b' y=\">\">inner</b></r>", "r(b{z=a > b,y=>}=\"inner\")", ""},
    {"<r><e select=\"$nodes[position()>1]\"/><f/></r>", "r(e{select=$nodes[position()>1]} f)", ""},
    {"<r><e a = \">\" b='\">\"'/></r>", "r(e{a=>,b=\">\"})", ""},
    {"<r><Record RecordName=\"a > b\" RecordId=\"1\"/></r>", "r(Record{RecordName=a > b,RecordId=1})", ""},
    // A ">" in a comment, and comments that hold what looks like an end but is none.
    {"<r><!-- a > b --><x/></r>", "r(x)", "a comment inside an element"},
    {"<r><!-- -> --><x/></r>", "r(x)", "a comment inside an element"},
    {"<r><!-- - -> --><x/></r>", "r(x)", "a comment inside an element"},
    {"<r><!-- a -- b --><x/></r>", "r(x)", "a comment inside an element"},
    {"<r><!--<magic><match value=\"x\"/></magic>--><m/><n/></r>", "r(m n)", "a comment inside an element"},
    {"<r><x/><!-- never closed <y/></r>", "r(x)", "a comment that has no closing"},
    {"<!-- c > d --><r><x/></r>", "r(x)", ""},
    // A comment that ends the text is kept, when the writers can write it again; the element it
    // ends inside is said.
    {"<a><b/><!--x > y-->", "a(b [3]=\"x > y\")", "it ends inside <a>,"},
    {"<a><b/><!--x--y-->", "a(b)", "a comment inside an element"},
    // Parts the reader leaves out.
    {"<r><e a=1 b=\"2\"/></r>", "r(e)", "an attribute whose value is not in quotes"},
    {"<r><e a=\"1/></r>", "r(e)", "an attribute whose value is not in quotes"},
    {"<r>t1<b/>t2</r>", "r=\"t2\"(b)", "a piece of text beside other text"},
    {"<r><b/><c x=\"1\"", "r(b)", "a tag that the document ends inside"},
    {"<r><b/><c x=\"1>\"", "r(b)", "a tag that the document ends inside"},
    // A text cut one byte after its last token: that byte is said, and is no value.
    {"<r><b/>x", "r(b)", "it ends inside <r>,"},
    // A text cut before a closing tag, or inside one: each element it ends inside is named, and a
    // value it ends in is not taken for a whole one.
    {"<r><b>/home/u/project</b>", "r(b=\"/home/u/project\")", "it ends inside <r>,"},
    {"<r><b>/home/u/project</b", "r(b=\"/home/u/project\")", "it ends inside <r>, <b>,"},
    {"<r><b>/home/u/project</", "r(b=\"/home/u/project\")", "it ends inside <r>, <b>,"},
    {"<r><b>/home/u/pro", "r(b)", "it ends inside <r>, <b>,"},
    {"<r><b><![CDATA[x]]>", "r(b[4]=\"x\")", "it ends inside <r>, <b>,"},
    {"<r><b><![CDATA[x]", "r(b)", "it ends inside <r>, <b>,"},
    {"<r><b name=\"Source\"><c/>", "r(Source(c))", "it ends inside <r>, <Source>,"},
    // An attribute name given twice, letter case ignored: the later value stays, and it is said.
    {"<r><b x=\"1\" X=\"2\"/></r>", "r(b{x=2})", "the same tag gives twice"},
    {"<r><b x=\"1\" x=\"2\"/></r>", "r(b{x=2})", "the same tag gives twice"},
    {"<r><b name=\"c\" NAME=\"d\"/></r>", "r(d)", "the same tag gives twice"},
    {"<r><b/><", "r(b)", "a tag that the document ends inside"},
    {"<r>t<", "r=\"t\"", "a tag that the document ends inside"},
    // A name that runs into "=" and a quote is a name to the first white space or ">", as its
    // closing tag's is; the reference parser refuses these, so the tree is the one the writers
    // write back.
    {"<r><a=\">c</a=\"></r>", "r(a=\"=\"c\")", ""},
    {"<r><=\">c</x></r>", "r(=\"=\"c\")", ""},
    {"<r><a=\"b>c<d/></a></r>", "r(a=\"b=\"c\"(d))", ""},
    {"<r><a=\"/><b/></r>", "r(a=\" b)", ""},
    {"<r><SodName=\"Unused-6 &amp; &quot;q&quot;\">\r\t<x/></SodName></r>", "r(SodName=\"Unused-6(x))",
     "an attribute whose value is not in quotes"},
    // A processing instruction and other "<!" markup inside an element, each said as what it is.
    // An instruction runs to its "?>" and holds nothing: what follows is its parent's content, text
    // as mixed content, the parent's closing tag its own. One without "?>" ends the read, said.
    {"<r><?pi a > b ?><x/></r>", "r(?pi x)", "a processing instruction inside an element"},
    {"<r><?pi x?><x/></r>", "r(?pi x)", "a processing instruction inside an element"},
    {"<r><a/><?pi x?>tail</r>", "r=\"tail\"(a ?pi)", "a processing instruction inside an element"},
    {"<r>t1<?pi x?>t2</r>", "r=\"t2\"(?pi)", "a processing instruction inside an element"},
    {"<r><a><?pi x></a></r>", "r(a)", "at byte 7 has no closing \"?>\", so it ends inside <r>, <a>,"},
    {"<r><!-- c --><a><?pi x", "r(a)", "has no closing \"?>\", so it ends inside <r>, <a>,"},
    {"<?xml version=\"1.0\"?><top>t</top>junk", "?xml{version=1.0}=\"junk\"(top=\"t\")", ""},
    {"<r><!-x><y/></r>", "r(y)", "markup inside an element"},
    {"<r><!ELEMENT r (x)><x/></r>", "r=\"LEMENT r (x)>\"(x)", "markup inside an element"},
    {"<?xml version=\"1.0\"?><a/>", "?xml{version=1.0}(a)", ""},
    {"<r><?pi a=\"1\"?></r>", "r(?pi{a=1})", "a processing instruction inside an element"},
    // Where the attributes stop reading, the tag ends at the first ">" after.
    {"<r><e a=1 b=\"x>y\"/><f/></r>", "r(e=\"y\"/>\"(f))", "an attribute whose value is not in quotes"},
};

} // namespace

class LeftOut : public XmlTest {};

TEST_F(LeftOut, QuotedValuesAndCommentsReadAsTheReferenceReadsThem) {
    for (const Case& c : kCases) {
        auto root = Parse(c.text);
        ASSERT_TRUE(root->HasChildList()) << c.text;
        EXPECT_EQ(Shape(*root->ChildAt(1)), c.shape) << c.text;
        const std::string problem = root->ReadProblem().Bytes();
        if (*c.leftOut == '\0')
            EXPECT_EQ(problem, "") << c.text;
        else
            EXPECT_NE(problem.find(c.leftOut), std::string::npos) << c.text << ": " << problem;
    }
    EXPECT_TRUE(messages.messages.empty()) << "a text reader shows nothing";
}

// What a read left out is the last read's: a document read again after one that left out only
// comments tells its own problem.
TEST_F(LeftOut, TheProblemIsTheLastReadsOwn) {
    auto root = NewDocument();
    root->ReadFromString(fw::Text::FromBytes("<r><!-- c --><x/></r>"));
    EXPECT_TRUE(root->ReadLeftOutOnlyComments());
    root->ReadFromString(fw::Text::FromBytes("<r><x a\"b=\"1\"/></r>"));
    EXPECT_NE(root->ReadProblem().Bytes().find("could not be read"), std::string::npos);
    EXPECT_FALSE(root->ReadLeftOutOnlyComments());
    root->ReadFromString(fw::Text::FromBytes("<r><x/></r>"));
    EXPECT_EQ(root->ReadProblem(), fw::Text());
    EXPECT_FALSE(root->ReadLeftOutOnlyComments());
}

// A file reader says what it left out, once, however many parts it left out; a whole read says
// nothing. A refused read says why.
TEST_F(LeftOut, FileReadersSayItOnce) {
    TempFolder dir;
    const std::pair<std::string, const char*> files[] = {
        {"<r><!--a--><!--b--><e a=1/>t<x/>u</r>", "The document was not read whole. Left out: a comment"},
        {"<r><x/><!-- open", "a comment that has no closing"},
        {"<r><x a\"b=\"1\"/></r>", "The document could not be read: an attribute name"},
        {"<r x=\"a > b\"><!-- > --></r>", "Left out: a comment inside an element"},
        {"<r x=\"a > b\"><y/></r>", nullptr},
        // What stands before the first element and ends the read: the whole document is said.
        {"junk<r/>", "Left out: the whole document"},
        {"<!-- c --> x <r/>", "Left out: the whole document"},
        {"</x><r/>", "Left out: the whole document"},
        {"<![CDATA[x]]><r/>", "Left out: the whole document"},
        {"<?xml version=\"1.0\"?>\r\n<!DOCTYPE r>\r\n<!-- c -->\r\n<r/>", nullptr},
        {"\xEF\xBB\xBF <!-- only -->", nullptr},
    };
    for (const auto& [text, said] : files) {
        dir.Write("f.xml", text);
        for (int mode = 0; mode < 2; ++mode) {
            messages.messages.clear();
            auto root = NewDocument();
            fw::Text lineEnd;
            if (mode == 0)
                root->ReadFromFile(dir.Item("f.xml"), lineEnd);
            else
                root->ReadXML(fw::Text(dir / "f.xml"));
            if (!said) {
                EXPECT_TRUE(messages.messages.empty()) << text;
                continue;
            }
            ASSERT_EQ(messages.messages.size(), 1u) << text;
            EXPECT_NE(messages.messages[0].Bytes().find(said), std::string::npos)
                << messages.messages[0].Bytes();
        }
    }
}

// A document of more than 64 MiB holding a line shaped like a REPEAT line is refused with words.
TEST_F(LeftOut, AnOversizedRepeatDocumentSaysWhy) {
    TempFolder dir;
    std::string text = "<r>\r<REPEAT Count=\"1\"><x/></REPEAT>\r<y>";
    text += std::string(65u << 20, 'v');
    text += "</y></r>";
    dir.Write("big.xml", text);
    auto root = NewDocument();
    fw::Text lineEnd;
    EXPECT_FALSE(root->ReadFromFile(dir.Item("big.xml"), lineEnd));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].Bytes().find("larger than 64 MiB"), std::string::npos);
}
