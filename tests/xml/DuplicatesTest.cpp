// Duplicate-run compression: REPEAT lines.
#include "tests/xml/XmlTestSupport.h"

using namespace xmltest;

namespace {

// Joins count copies of line with separator between them and none after, so Lines("a", 3) is
// "a\ra\ra" and a count of zero gives an empty string.
std::string Lines(const std::string& line, int count, const std::string& separator = "\r") {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i ? separator : "") + line;
    return out;
}

// Runs DuplicatesCompress on a fresh node over the text and returns the rewritten bytes; the two
// flags choose the line end that is written.
std::string Compress(const std::string& text, bool windows = false, bool unix = false) {
    ZuXML node;
    fw::Text t = fw::Text::FromBytes(text);
    node.DuplicatesCompress(t, windows, unix);
    return t.Bytes();
}

// Runs DuplicatesExpand the same way; its boolean result is stored through ok only when a pointer
// is given, so callers that only want the text pass nothing.
std::string Expand(const std::string& text, bool* ok = nullptr) {
    ZuXML node;
    fw::Text t = fw::Text::FromBytes(text);
    const bool result = node.DuplicatesExpand(t);
    if (ok) *ok = result;
    return t.Bytes();
}

} // namespace

class Duplicates : public XmlTest {};

TEST_F(Duplicates, Compression) {
    const std::string rec = "\t<Record/>";
    // The pairs mark the threshold: ten equal lines stay as they are, while eleven or more become
    // one REPEAT line. Empty lines are never folded, lines that differ only in letter case count
    // as different, and a trailing line end survives after the REPEAT.
    struct Case {
        std::string text, compressed;
    } cases[] = {
        {Lines(rec, 10), Lines(rec, 10)},
        {Lines(rec, 11), "<REPEAT Count=\"11\">\t<Record/></REPEAT>"},
        {"a\r" + Lines(rec, 12) + "\rb", "a\r<REPEAT Count=\"12\">\t<Record/></REPEAT>\rb"},
        {Lines("", 15), Lines("", 15)},
        {Lines("\t", 11), "<REPEAT Count=\"11\">\t</REPEAT>"},
        {Lines("x", 6) + "\r" + Lines("X", 6), Lines("x", 6) + "\r" + Lines("X", 6)},
        {Lines("y", 12) + "\rz\r" + Lines("y", 12),
         "<REPEAT Count=\"12\">y</REPEAT>\rz\r<REPEAT Count=\"12\">y</REPEAT>"},
        {"no line ends at all", "no line ends at all"},
        {Lines("e", 11) + "\r", "<REPEAT Count=\"11\">e</REPEAT>\r"},
    };
    // Each case is checked both ways: compressing text must give compressed, and expanding
    // compressed must give text back exactly.
    for (const Case& c : cases) {
        EXPECT_EQ(Compress(c.text), c.compressed) << c.text;
        EXPECT_EQ(Expand(c.compressed), c.text) << c.compressed;
    }
}

TEST_F(Duplicates, CompressionSetsTheLineEnds) {
    // Eleven b lines between a and c. Only the separators change with the flags: both set writes
    // \r\n, the second alone writes \n, and neither keeps \r.
    const std::string text = "a\r" + Lines("b", 11) + "\rc";
    EXPECT_EQ(Compress(text, true, true), "a\r\n<REPEAT Count=\"11\">b</REPEAT>\r\nc");
    EXPECT_EQ(Compress(text, false, true), "a\n<REPEAT Count=\"11\">b</REPEAT>\nc");
    EXPECT_EQ(Compress(text, false, false), "a\r<REPEAT Count=\"11\">b</REPEAT>\rc");
}

TEST_F(Duplicates, Expansion) {
    // A REPEAT line is expanded only when it starts its line, carries a positive count and is a
    // well-formed tag. The tag and attribute names match without regard to case. A zero or
    // negative count, a missing quote or a missing closing tag leave the line as written. An empty
    // body with count 2 yields two empty lines, which is a single \r.
    const std::pair<std::string, std::string> cases[] = {
        {"a\nb\r\nc", "a\nb\r\nc"}, // nothing to expand: untouched
        {"<repeat count=\"3\">x</repeat>\r\ny", "x\rx\rx\r\ny"},
        {"\t<REPEAT Count=\"3\">x</REPEAT>", "\t<REPEAT Count=\"3\">x</REPEAT>"},
        {"<REPEAT Count=\"1\">only</REPEAT>", "only"},
        {"<REPEAT Count=\"0\">x</REPEAT>\rkept", "<REPEAT Count=\"0\">x</REPEAT>\rkept"},
        {"<REPEAT Count=\"-4\">x</REPEAT>", "<REPEAT Count=\"-4\">x</REPEAT>"},
        {"<REPEAT Count=\"2>x</REPEAT>", "<REPEAT Count=\"2>x</REPEAT>"},
        {"<REPEAT Count=\"2\">x", "<REPEAT Count=\"2\">x"},
        {"<REPEAT Count=\"2\"></REPEAT>", "\r"},
        {"<REPEAT Count=", "<REPEAT Count="},
        // Runs of every length the doubling passes through, after an empty first line and
        // between lines of their own.
        {"\r<REPEAT Count=\"3\">x</REPEAT>", "\rx\rx\rx"},
        {"<REPEAT Count=\"2\">ab</REPEAT>\r\r<REPEAT Count=\"5\">c</REPEAT>\rd",
         "ab\rab\r\rc\rc\rc\rc\rc\rd"},
        {"<REPEAT Count=\"7\"></REPEAT>\r", "\r\r\r\r\r\r\r"},
    };
    for (const auto& [text, expanded] : cases)
        EXPECT_EQ(Expand(text), expanded) << text;
    // A REPEAT line found wherever its line starts, after a line that starts alike.
    for (size_t before = 0; before < 40; ++before) {
        // lead grows by one byte each pass, so the REPEAT line starts at every offset from 11 to
        // 50. It follows a <record/> line that also begins with <.
        const std::string lead = std::string(before, 'a') + "\r<record/>";
        // Checked once with a line after the run and once with the run ending the text.
        EXPECT_EQ(Expand(lead + "\r<RePeat COUNT=\"2\">x</REPEAT>\rb"), lead + "\rx\rx\rb") << before;
        EXPECT_EQ(Expand(lead + "\r<REPEAT Count=\"2\">x</REPEAT>"), lead + "\rx\rx") << before;
    }
}

TEST_F(Duplicates, ExpansionIsBounded) {
    bool ok = true;
    // A count of exactly 1000000 is still expanded in full.
    const std::string expanded = Expand("<REPEAT Count=\"1000000\">x</REPEAT>", &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(expanded == Lines("x", 1000000));
    for (const std::string& text : std::vector<std::string>{
             "<REPEAT Count=\"1000001\">x</REPEAT>", "<REPEAT Count=\"999999999999999999999\">x</REPEAT>",
             "<REPEAT Count=\"2\">x</REPEAT>\r<REPEAT Count=\"999999999999999999999\">x</REPEAT>",
             "<REPEAT Count=\"600000\">a</REPEAT>\r<REPEAT Count=\"600000\">b</REPEAT>",
             "<REPEAT Count=\"100000\">" + std::string(1000, 'x') + "</REPEAT>"}) {
        // Past that bound, Expand returns empty text and reports false. This holds for a single
        // count over the bound, an overflowing number, two runs whose total exceeds it, or 100000
        // copies of a 1000-byte line. ok is still true from the call above, so each false must
        // come from this call.
        EXPECT_TRUE(Expand(text, &ok).empty());
        EXPECT_FALSE(ok);
    }
}

TEST_F(Duplicates, SafeWriterCompressesAndReaderExpands) {
    TempFolder dir;
    auto doc = NewDocument();
    ZuXMLPtr top = doc->CreateChildNode(0, 1);
    top->SetAttribute("Name", "List");
    // Fifty equal items and then a different one, so the run is past the threshold and the last
    // item ends it.
    for (int i = 0; i < 50; ++i)
        top->AddStr("Item", "same");
    top->AddStr("Item", "last");
    // Writing with Unix line ends folds the run into one REPEAT line joined by \n, as the expected
    // file bytes show.
    ASSERT_TRUE(doc->WriteToFileSafe(dir.Item("doc.xml"), "text", "Unix", false));
    EXPECT_EQ(TempFolder::Read(dir / "doc.xml"),
              "\n<List>\n<REPEAT Count=\"50\"><Item>same</Item></REPEAT>\n<Item>last</Item>\n</List>\n");
    auto back = NewDocument();
    fw::Text found;
    // Reading expands the REPEAT line again, so the list has all 51 children, with the 50th still
    // same and the 51st last.
    ASSERT_TRUE(back->ReadFromFile(dir.Item("doc.xml"), found));
    ASSERT_EQ(At(*back, {1})->ChildCount(), 51);
    EXPECT_EQ(Value(At(*back, {1, 50})), "same");
    EXPECT_EQ(Value(At(*back, {1, 51})), "last");
}
