// Every writer in every line-end mode against the reader: random trees through the public
// operations and random documents read from text (the model test, tests/xml/RoundTripModel.h
// and tests/xml/DocumentModel.h), and the cases it and the reviews found, as tables.
//   XML_ROUNDTRIP_SEED     the first seed (default: a fresh one each run, printed); each case
//                          takes the next one
//   XML_ROUNDTRIP_SECONDS  how long the random cases run (default 3)
#include "tests/xml/DocumentModel.h"
#include "tests/xml/XmlTestSupport.h"

#include "tests/support/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>

using namespace xmltest;
using namespace xmlroundtrip;

namespace {

class RandomChoices : public Choices {
  public:
    explicit RandomChoices(uint64_t seed) : engine_(seed) {}
    uint64_t Below(uint64_t bound) override {
        return bound <= 1 ? 0 : std::uniform_int_distribution<uint64_t>(0, bound - 1)(engine_);
    }

  private:
    std::mt19937_64 engine_;
};

uint64_t Setting(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// The first seed of a run: XML_ROUNDTRIP_SEED replays one; otherwise a fresh one, printed so
// that a failing run can be replayed.
uint64_t FirstSeed() {
    const uint64_t fresh = std::random_device{}() % 1000000000u;
    const uint64_t seed = Setting("XML_ROUNDTRIP_SEED", fresh);
    std::cout << "XML_ROUNDTRIP_SEED=" << seed << std::endl;
    return seed;
}

// Cases the model test and the reviews found: each must read back as the model says (or be
// refused, leaving the old file).
struct TableCase {
    const char* what;
    std::vector<Step> steps;
};

// Found by the model test: deflated, the 11th and the 37th name get the tags "a" and "A"; on one
// element they were read as one attribute name.
std::vector<Step> AttributeTagsDifferingInCase() {
    std::vector<Step> steps{{Op::AddStr, 0, -1, "t", "", 0}, {Op::AddStr, 1, 0, "c", "", 0}};
    int id = 2;
    for (int k = 0; k < 25; ++k)
        steps.push_back({Op::SetAttribute, id++, 1, "b" + std::to_string(k), "1", 0});
    const int second = id;
    steps.push_back({Op::AddStr, id++, 0, "d", "", 0});
    for (int k = 0; k < 9; ++k)
        steps.push_back({Op::SetAttribute, id++, second, "e" + std::to_string(k), "2", 0});
    steps.push_back({Op::SetAttribute, id++, second, "b8", "3", 0});
    return steps;
}

const TableCase kCases[] = {
    {"deflated attribute names whose tags differ only in letter case", AttributeTagsDifferingInCase()},
    {"a tag set after another attribute",
     {{Op::AddNode, 0, -1, "", "", 0},
      {Op::SetAttribute, 1, 0, "Id", "7", 0},
      {Op::SetAttribute, 2, 0, "Name", "Top", 0}}},
    {"a comment as the top element", {{Op::AddKind, 0, -1, "", "", 3}, {Op::SetValue, 1, 0, "", "note", 0}}},
    {"a node of no written kind as the top element, deflated", {{Op::AddKind, 0, -1, "", "", 2}}},
    // The plain file writers write in pieces of 256 KiB: the first line end decides the line-end
    // style the readers take, wherever it falls.
    {"a line feed in a value beyond the first written piece",
     {{Op::AddStr, 0, -1, "t", std::string(300000, 'x') + "\nend", 0}}},
    {"CR LF split across two written pieces",
     {{Op::AddStr, 0, -1, "t", std::string(262140, 'x') + "\r\nend", 0}}},
    {"a top element tagged ?", {{Op::AddNode, 0, -1, "", "", 0}, {Op::SetAttribute, 1, 0, "Name", "?", 0}}},
    {"a top element tagged ?t with a value", {{Op::AddStr, 0, -1, "?t", "v", 0}}},
    {"a tag beginning with !",
     {{Op::AddStr, 0, -1, "top", "", 0},
      {Op::AddNode, 1, 0, "", "", 0},
      {Op::SetAttribute, 2, 1, "Name", "!x", 0}}},
    {"a tag with a blank, as a plain document's name attribute gives",
     {{Op::AddStr, 0, -1, "people", "", 0}, {Op::AddPoint, 1, 0, "Ann Lee", "", 3}}},
    {"an element tagged REPEAT with a Count",
     {{Op::AddNode, 0, -1, "", "", 0},
      {Op::SetAttribute, 1, 0, "Name", "REPEAT", 0},
      {Op::SetAttribute, 2, 0, "Count", "2", 0},
      {Op::SetValue, 3, 0, "", "x", 0}}},
    {"a value holding a REPEAT line", {{Op::AddStr, 0, -1, "t", "a\r<REPEAT Count=\"2\">b</REPEAT>\rc", 0}}},
    {"line breaks in a value of the top element", {{Op::AddStr, 0, -1, "t", "line one\nline two", 0}}},
    {"CR LF in a value",
     {{Op::AddStr, 0, -1, "t", "", 0}, {Op::AddStr, 1, 0, "v", "line one\r\nline two", 0}}},
    {"line breaks in a tag and an attribute value",
     {{Op::AddStr, 0, -1, "t\rk", "", 0}, {Op::SetAttribute, 1, 0, "a", "x\ny", 0}}},
    {"deflated names that differ in letter case",
     {{Op::AddStr, 0, -1, "t", "", 0},
      {Op::AddStr, 1, 0, "Width", "1", 0},
      {Op::AddStr, 2, 0, "width", "2", 0}}},
};

} // namespace

class RoundTrip : public XmlTest {};

TEST_F(RoundTrip, TheFaultsFoundReadBackOrAreRefused) {
    for (const TableCase& c : kCases)
        EXPECT_EQ(Check(c.steps), "") << c.what;
}

// Line breaks come back as written or the write is refused: an LF cannot be carried by a file
// whose line ends are CR LF or LF; a CR alone is carried by every mode, and the CR mode carries
// every line break, the top element's own value included.
TEST_F(RoundTrip, LineBreaksComeBackOrTheWriteIsRefused) {
    struct Case {
        const char* value;
        bool topHoldsOnlyTheValue;
        const char* mode;
        bool written;
    };
    const Case cases[] = {
        {"line one\nline two", false, "Windows", false}, {"line one\nline two", false, "Unix", false},
        {"line one\nline two", false, "Linux", true},    {"line one\nline two", true, "Linux", true},
        {"line one\r\nline two", true, "Linux", true},   {"line one\r\nline two", false, "Unix", false},
        {"line one\rline two", false, "Windows", true},  {"line one\rline two", true, "Unix", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.mode);
        TempFolder dir;
        dir.Write("doc", "old bytes");
        auto root = NewDocument();
        ZuXMLPtr top = c.topHoldsOnlyTheValue ? nullptr : NewTop(*root, "t");
        (top ? static_cast<TXMLNode&>(*top) : *root).CreateChildNodeNameValue("v", c.value);
        EXPECT_EQ(root->WriteToFile(dir.Item("doc"), "text", c.mode), c.written);
        EXPECT_EQ(ViewConst::gReadWriteError, !c.written);
        if (!c.written) {
            EXPECT_EQ(TempFolder::Read(dir / "doc"), "old bytes");
            continue;
        }
        auto back = NewDocument();
        ASSERT_TRUE(ReadFile(*back, dir));
        EXPECT_EQ(Value(top ? At(*back, {1, 1}) : back->ChildAt(1)), c.value);
    }
}

// Plain documents read whatever their name attributes hold, and every writer writes the tree
// they give so that it reads back the same.
TEST_F(RoundTrip, PlainDocumentsReadAndAreWrittenBack) {
    struct Plain {
        const char* text;
        const char* tag; // of the top element's first child
    };
    const Plain documents[] = {
        {"<people><person name=\"Ann Lee\"/></people>", "Ann Lee"},
        {"<files><file name=\"docs/\"/></files>", "docs/"},
        {"<people><person id=\"1\" name=\"Ann Lee\"><age>3</age></person></people>", "Ann Lee"},
        {"<list><item name=\"?x\">v</item><item name=\"!\"/><item name=\"\"/></list>", "?x"},
        // A hostile author's: tags the file readers would take for a REPEAT line or a closing
        // tag, a processing instruction between elements, CDATA split around "]]>", and "name",
        // "NAME" and "Name" on one element.
        {"<l><i name=\"REPEAT\" Count=\"2\">x</i><?pi x?><j/></l>", "REPEAT"},
        {"<l><i name=\"&lt;REPEAT Count=&quot;2&quot;&gt;x&lt;/REPEAT&gt;\">v</i></l>",
         "<REPEAT Count=\"2\">x</REPEAT>"},
        {"<l><i name=\"/x\">a<![CDATA[]]]]><![CDATA[>]]>b</i></l>", "/x"},
        {"<l><i name=\"a\" NAME=\"b\" Name=\"c\" k=\"1\" K=\"2\">v</i></l>", "c"},
    };
    for (const Plain& plain : documents) {
        SCOPED_TRACE(plain.text);
        auto read = NewDocument();
        ASSERT_TRUE(read->ReadFromString(plain.text));
        EXPECT_EQ(Tag(At(*read, {1, 1})), plain.tag);
        const Node expected = Snapshot(*read->ChildAt(1));
        for (const char* mode : kModes) {
            TempFolder dir;
            auto again = NewDocument();
            ASSERT_TRUE(again->ReadFromString(plain.text));
            ASSERT_TRUE(again->WriteToFile(dir.Item("doc"), "text", mode)) << mode;
            auto back = NewDocument();
            ASSERT_TRUE(ReadFile(*back, dir)) << mode;
            EXPECT_TRUE(Snapshot(*back->ChildAt(1)) == expected) << mode;
        }
    }
}

// Deflated files a hostile author wrote: a tree read from one is written by every file writer
// mode, deflated and plain, and reads back the same. Found by review: a table giving two
// attribute names of one element that differ only in letter case was read as two names, which a
// plain text then read as one.
TEST_F(RoundTrip, CraftedDeflatedFilesAreWrittenBack) {
    const char* const files[] = {
        "Top,Width,width|<0 1=\"1\" 2=\"2\"/>",
        "Top,a,A,B,b|<0 1=\"1\" 3=\"3\" 2=\"2\" 4=\"4\">v</0>",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        TempFolder dir;
        dir.Write("doc", file);
        GlobalsZu::gXmlDeflate = true;
        ZuXML read;
        read.Init();
        const bool readOk = ReadFile(read, dir);
        GlobalsZu::gXmlDeflate = false;
        ASSERT_TRUE(readOk);
        const Node expected = Snapshot(*read.ChildAt(1));
        for (const char* mode : kModes)
            for (const bool deflated : {false, true}) {
                SCOPED_TRACE(std::string(mode) + (deflated ? " deflated" : ""));
                GlobalsZu::gXmlDeflate = deflated;
                const bool written = read.WriteToFile(dir.Item("again"), "text", mode);
                ZuXML back;
                back.Init();
                fw::Text found;
                const bool backOk = written && back.ReadFromFile(dir.Item("again"), found);
                GlobalsZu::gXmlDeflate = false;
                ASSERT_TRUE(backOk);
                EXPECT_TRUE(Snapshot(*back.ChildAt(1)) == expected);
            }
    }
}

// The safe writer's REPEAT lines stay within what the reader expands: a text of 64 MiB or more
// is not compressed, and runs of more than a million lines in all are left as they are.
TEST_F(RoundTrip, RepeatLinesStayWithinTheReadersBounds) {
    std::string blanks;
    for (int i = 0; i < 11; ++i)
        blanks += "\r\t<Blank/>";
    std::string entries = "<List>";
    for (int i = 0; i < 1000001; ++i)
        entries += "\r<Entry/>";
    // A value of 65 MiB beside 11 equal lines, and 1,000,001 equal lines.
    const std::string cases[] = {"<List>\r<Big>" + std::string(65u << 20, 'x') + "</Big>" + blanks +
                                     "\r</List>",
                                 entries + "\r</List>"};
    ZuXML node;
    for (const std::string& big : cases) {
        SCOPED_TRACE(big.size());
        fw::Text text = fw::Text::FromBytes(big);
        node.DuplicatesCompress(text, false, false);
        ASSERT_TRUE(node.DuplicatesExpand(text));
        EXPECT_TRUE(text.Bytes() == big);
    }
}

// Documents read from text, as other programs lay them out, written by every writer: each reads
// back as it was read.
TEST_F(RoundTrip, TheDocumentsFoundReadBack) {
    const char* const documents[] = {
        "<l>\n\t<e\n\t\tid=\"aaa\"\n\t\tpart1_code=\"\"\n\t\tname=\"Ghotuo\" "
        "/>\n\t<e\tcode='AD-02'\tb=''/>\n</l>",
        "<l a='x, \"y\"' b=\"\"><v>value\r</v><w k=\"end\r\"/></l>",
        // Tag names that run into "=" and a quote, with no closing quote before the ">".
        "<a=\">c",
        "<=\">c</x>",
        "<a=\"b>c",
        "<r>\r\t<Record RecordName=\"Unused-10 &amp; &quot;q&quot;\">\r\t\t<SodName=\"Unused-6 &amp; "
        "&quot;q&quot;\">\r\t\t<Sourcecord RecordName=\"Unused-11\">\r\t\t<Source/>\r'\t<Output>caf\xC3\xA9"
        "</Output>\r\t</Record>\r</r>\r",
    };
    for (const char* text : documents)
        EXPECT_EQ(CheckText(text), "") << text;
}

// Half the cases build a tree through the node operations, half read a generated document.
TEST_F(RoundTrip, RandomTreesReadBackAsTheModelSays) {
    const uint64_t first = FirstSeed();
    const auto budget = std::chrono::seconds(Setting("XML_ROUNDTRIP_SECONDS", 3));
    const auto start = std::chrono::steady_clock::now();
    uint64_t seed = first;
    auto found = [&] {
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        return "seed " + std::to_string(seed) + " (found after " + std::to_string(taken.count()) + " s): ";
    };
    for (; std::chrono::steady_clock::now() - start < budget; ++seed) {
        RandomChoices choices(seed);
        if (choices.OneIn(2)) {
            const Document doc = GenerateDocument(choices);
            if (CheckDocument(doc).empty()) continue;
            const std::string where = found();
            const Document shortest = ShrinkDocument(doc);
            ADD_FAILURE() << where << CheckDocument(shortest) << "\nas a table case:\n"
                          << Described(shortest);
            return;
        }
        const std::vector<Step> steps = Generate(choices);
        if (Check(steps).empty()) continue;
        const std::string where = found();
        const std::vector<Step> shortest = Shrink(steps);
        ADD_FAILURE() << where << Check(shortest) << "\nas a table case:\n" << AsTestCase(shortest);
        return;
    }
    std::cout << "cases run: " << seed - first << "\n";
}

// Random trees and read documents, every writer into a read-only file and into a missing folder:
// each write is refused with its cause and leaves the targets as they were. A read-only file
// refuses only an ordinary user, so the cases run as one when the test runs as the administrator.
TEST_F(RoundTrip, RandomTreesIntoRefusedTargetsLeaveThemAsTheyWere) {
    const uint64_t first = FirstSeed();
    const auto budget = std::chrono::seconds(Setting("XML_ROUNDTRIP_SECONDS", 3)) / 2;
    TempFolder dir, gone;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    std::filesystem::remove(gone.Path());
    constexpr uid_t kNobody = 65534;
    const testsupport::ChildResult child = testsupport::RunInChild([&](int fd) {
        if (geteuid() == 0 &&
            (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0))
            return 2;
        const auto start = std::chrono::steady_clock::now();
        std::string problem;
        uint64_t seed = first;
        for (; problem.empty() && std::chrono::steady_clock::now() - start < budget; ++seed) {
            RandomChoices choices(seed);
            if (choices.OneIn(2)) {
                const std::string text = Render(GenerateDocument(choices));
                problem = CheckRefusedTargets(
                    [&](ZuXML& root) { root.ReadFromString(fw::Text::FromBytes(text)); }, dir, gone);
            } else {
                const std::vector<Step> steps = Generate(choices);
                problem = CheckRefusedTargets([&](ZuXML& root) { Build(root, steps); }, dir, gone);
            }
        }
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        const std::string said = problem.empty() ? ""
                                                 : "seed " + std::to_string(seed - 1) + " (found after " +
                                                       std::to_string(taken.count()) + " s): " + problem;
        std::cout << "cases run: " << seed - first << "\n" << std::flush;
        (void)!write(fd, said.data(), said.size());
        return 0;
    });
    EXPECT_TRUE(child.Succeeded()) << child.status;
    EXPECT_EQ(child.output, "");
}
