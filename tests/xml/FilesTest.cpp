// Document files with their line-end modes, and the line-end functions.
#include "tests/support/FileSizeLimit.h"
#include "tests/xml/XmlTestSupport.h"
#include "xml/LineEnds.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using namespace xmltest;

namespace {

// The exact bytes of a one-record options document with CR line ends, including the leading CR and
// the blank line after DesktopDropRecord; the other modes' bytes are derived from it with Replace.
const std::string kOptionsText =
    "\r<Sarnfold>\r<DesktopDropRecord>1</DesktopDropRecord>\r\r<Records>\r"
    "\t<Record RecordName=\"Demo\">\r\t\t<Source>/src</Source>\r\t\t<Application/>\r"
    "\t\t<Output>/out</Output>\r\t\t<RunFolder>.123456</RunFolder>\r\t</Record>\r"
    "</Records>\r</Sarnfold>\r";

// Resumes searching after the inserted text, so a replacement that contains the searched text is
// not scanned again: replacing "\r" with "\r\n" would otherwise find the same CR forever.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
    return text;
}

// Names mix quotes, angle brackets, "&" and UTF-8, one path holds "]]>", and odd numbers get an
// empty last field while even numbers get a value, so every escaping path is exercised.
std::vector<Record> HardRecords(int count) {
    std::vector<Record> records;
    for (int i = 1; i <= count; ++i) {
        records.push_back({"R\xC3\xA9sum\xC3\xA9 \"draft\" <" + std::to_string(i) + "> & co",
                           "/home/\xC3\xBC/a&b", "/x]]>y<z", "/out/caf\xC3\xA9 'q'", i % 2 ? "" : ".000042"});
    }
    return records;
}

} // namespace

class Files : public XmlTest {
  protected:
    TempFolder dir;
};

// "Linux" and an empty mode both write CR line ends, which the reader reports as "Macintosh"; mode
// names are matched without regard to letter case, as "windows" shows.
TEST_F(Files, WriteModesGiveExactBytesAndReadBack) {
    struct Case {
        const char* mode;
        std::string bytes;
        const char* found;
    } cases[] = {{"Linux", kOptionsText, "Macintosh"},
                 {"", kOptionsText, "Macintosh"},
                 {"Unix", Replace(kOptionsText, "\r", "\n"), "Unix"},
                 {"Windows", Replace(kOptionsText, "\r", "\r\n"), "Windows"},
                 {"windows", Replace(kOptionsText, "\r", "\r\n"), "Windows"}};
    const std::vector<Record> records{{"Demo", "/src", "", "/out", ".123456"}};
    for (const Case& c : cases) {
        auto doc = OptionsDocument(1, records);
        ASSERT_TRUE(doc->WriteToFile(dir.Item("opts.ini"), "text", c.mode)) << c.mode;
        EXPECT_EQ(TempFolder::Read(dir / "opts.ini"), c.bytes) << c.mode;
        auto back = NewDocument();
        fw::Text found;
        ASSERT_TRUE(back->ReadFromFile(dir.Item("opts.ini"), found)) << c.mode;
        EXPECT_EQ(found.Bytes(), c.found);
        EXPECT_EQ(RecordsOf(*back), records) << c.mode;
        // The first child of the first top-level element is DesktopDropRecord, whose value is "1".
        EXPECT_EQ(Value(At(*back, {1, 1})), "1");
    }
}

// The loop ends with the Windows pass, so the byte check below reads the Windows-mode file.
TEST_F(Files, OptionsShapeSurvivesHardValuesInEveryMode) {
    const std::vector<Record> records = HardRecords(200);
    for (const char* mode : {"Linux", "Unix", "Windows"}) {
        ASSERT_TRUE(OptionsDocument(3, records)->WriteToFile(dir.Item("Sarnfold.ini"), "text", mode));
        auto back = NewDocument();
        fw::Text found;
        ASSERT_TRUE(back->ReadFromFile(dir.Item("Sarnfold.ini"), found));
        EXPECT_EQ(RecordsOf(*back), records) << mode;
    }
    // Values without special characters keep identical bytes.
    EXPECT_NE(TempFolder::Read(dir / "Sarnfold.ini").find("<Output>/out/caf\xC3\xA9 'q'</Output>"),
              std::string::npos);
}

// An empty document and a null file both make WriteToFile return false without touching the
// existing file.
TEST_F(Files, NothingToWriteLeavesTheFileAlone) {
    dir.Write("doc.xml", "old");
    auto root = NewDocument();
    EXPECT_FALSE(root->WriteToFile(dir.Item("doc.xml"), "text", "Unix"));
    EXPECT_FALSE(root->WriteToFile(nullptr, "text", "Unix"));
    EXPECT_EQ(TempFolder::Read(dir / "doc.xml"), "old");

    root->CreateChildNode(0, 1)->SetAttribute("Name", "one");
    root->CreateChildNode(0, 1)->SetAttribute("Name", "two");
    EXPECT_TRUE(root->WriteToFile(dir.Item("doc.xml"), "text", "Unix"));
    // Only the first top-level child is written: "two" is absent from the bytes.
    EXPECT_EQ(TempFolder::Read(dir / "doc.xml"), "<one/>\n");
}

// The document is written in pieces: a failure in the first one or in a later one keeps the
// old file, and errno tells why for the caller's message, in every line-end mode (each hands
// its pieces on its own way) and from the path writer.
TEST_F(Files, FailedWriteKeepsTheOldFile) {
    // With 20 records and a 64-byte limit the first piece fails; with 3000 records and a
    // 300000-byte limit a later one does.
    for (const int records : {20, 3000})
        for (const char* mode : {"Unix", "Windows", "Linux", "path"}) {
            SCOPED_TRACE(std::to_string(records) + " " + mode);
            dir.Write("doc.xml", "old bytes");
            auto doc = OptionsDocument(1, HardRecords(records));
            {
                FileSizeLimit limit(records == 20 ? 64 : 300000);
                // errno is cleared so that EFBIG can only come from this write.
                errno = 0;
                EXPECT_FALSE(std::string(mode) == "path"
                                 ? doc->WriteXML(fw::Text(dir / "doc.xml"), "text")
                                 : doc->WriteToFile(dir.Item("doc.xml"), "text", mode));
                EXPECT_EQ(errno, EFBIG);
            }
            // The failure is reported through the return value and errno, not through
            // gReadWriteError.
            EXPECT_FALSE(ViewConst::gReadWriteError);
            EXPECT_EQ(TempFolder::Read(dir / "doc.xml"), "old bytes");
            size_t entries = 0;
            for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
                ++entries;
            EXPECT_EQ(entries, 1u); // no temporary file left behind
        }
}

// A target that is a folder is refused with errno telling so; the folder stays.
TEST_F(Files, WritingOverAFolderFailsAndKeepsIt) {
    // The folder takes the name the document would be written to.
    std::filesystem::create_directory(dir / "doc.xml");
    auto doc = OptionsDocument(1, HardRecords(3000));
    errno = 0;
    EXPECT_FALSE(doc->WriteToFile(dir.Item("doc.xml"), "text", "Unix"));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "doc.xml"));
}

// A missing file or a null file leaves found as it was.
TEST_F(Files, ReadingNothingAddsNothing) {
    auto root = NewDocument();
    fw::Text found("unchanged");
    EXPECT_FALSE(root->ReadFromFile(dir.Item("missing.xml"), found));
    EXPECT_FALSE(root->ReadFromFile(nullptr, found));
    EXPECT_EQ(found.Bytes(), "unchanged");
    dir.Write("empty.xml", "");
    // An empty file still fails, yet found is set to "Macintosh"; no child list is created.
    EXPECT_FALSE(root->ReadFromFile(dir.Item("empty.xml"), found));
    EXPECT_EQ(found.Bytes(), "Macintosh");
    EXPECT_FALSE(root->HasChildList());
}

// The first line end decides: with CRLF first, each "\r\n" becomes "\r" and a lone "\n" is dropped
// ("x\ryz"); with LF first, each "\n" becomes "\r", so "\r\n" becomes "\r\r".
TEST_F(Files, MixedLineEndsFollowTheFirstOne) {
    const std::pair<const char*, const char*> cases[] = {{"<a>x\r\ny\nz</a>", "x\ryz"},
                                                         {"<a>x\ny\r\nz</a>", "x\ry\r\rz"}};
    for (const auto& [file, value] : cases) {
        dir.Write("mixed.xml", file);
        auto root = NewDocument();
        fw::Text found;
        ASSERT_TRUE(root->ReadFromFile(dir.Item("mixed.xml"), found));
        EXPECT_EQ(Value(root->ChildAt(1)), value);
    }
}

// An XML declaration, a DOCTYPE with an internal subset, comments, a BOM and lowercase or
// uppercase spellings are skipped before the first element; inside an element they leave the top
// tag unchanged.
TEST_F(Files, PrologIsSkippedOnlyBeforeTheFirstElement) {
    const std::pair<const char*, const char*> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE a [<!ENTITY e \"x\">]>\r\n<!-- c "
         "-->\r\n<a>v</a>",
         "a"},
        {"\n<!doctype a>\n<?XML version=\"1.0\"?><a/>", "a"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a/>", "a"},
        {"<a><?xml version=\"1.0\"?><b/></a>", "a"},
        {"<a><!DOCTYPE x><b/></a>", "a"},
    };
    for (const auto& [file, top] : cases) {
        dir.Write("prolog.xml", file);
        auto root = NewDocument();
        fw::Text found;
        ASSERT_TRUE(root->ReadFromFile(dir.Item("prolog.xml"), found)) << file;
        EXPECT_EQ(Tag(root->ChildAt(1)), top) << file;
    }
}

// Bytes that are not valid UTF-8 are read as MacRoman, so 0x8E arrives as UTF-8 "é" in both the
// attribute and the value.
TEST_F(Files, OldMacRomanFileOpens) {
    dir.Write("old.ini",
              "\r<Sarnfold>\r<Records>\r\t<Record RecordName=\"Caf\x8E\">\r\t\t<Source>/Caf\x8E</Source>\r"
              "\t</Record>\r</Records>\r</Sarnfold>\r");
    auto root = NewDocument();
    fw::Text found;
    ASSERT_TRUE(root->ReadFromFile(dir.Item("old.ini"), found));
    ZuXMLPtr record = At(*root, {1, 1, 1});
    EXPECT_EQ(record->GetAttribute("RecordName").Bytes(), "Caf\xC3\xA9");
    EXPECT_EQ(Value(record->ChildAt(1)), "/Caf\xC3\xA9");
}

TEST_F(Files, SevenBitFilter) {
    // The length 15 keeps the embedded NUL in the file.
    dir.Write("doc.xml", std::string("<a>caf\xC3\xA9\t\0x</a>", 15));
    auto root = NewDocument();
    // With fStripNonAscii set, bytes at or above 0x80 and NUL are dropped while the tab stays.
    root->fStripNonAscii = true;
    fw::Text found;
    ASSERT_TRUE(root->ReadFromFile(dir.Item("doc.xml"), found));
    EXPECT_EQ(Value(root->ChildAt(1)), "caf\tx");
    EXPECT_EQ(
        ViewConst::StripNonAscii7Bit(fw::Text::FromBytes(std::string("a\xC3\xA9\r\n\x80\0b", 8))).Bytes(),
        "a\r\nb");
}

// A text without line ends reports "Macintosh", an unknown wanted name such as "Other" leaves the
// text as it is, and wanted names ignore letter case; with mixed line ends the first one decides,
// as in the read above.
TEST_F(Files, LineEndFunctions) {
    struct Case {
        std::string text, wanted, result, found;
    } cases[] = {
        {"ab", "Windows", "ab", "Macintosh"},
        {"ab", "Unix", "ab", "Macintosh"},
        {"a\nb\r\nc", "macintosh", "a\rb\r\rc", "Unix"},
        {"a\nb", "Windows", "a\r\nb", "Unix"},
        {"a\r\nb\nc", "Macintosh", "a\rbc", "Windows"},
        {"a\r\nb", "Unix", "a\nb", "Windows"},
        {"a\rb", "Windows", "a\r\nb", "Macintosh"},
        {"a\rb", "Unix", "a\nb", "Macintosh"},
        {"a\rb", "Other", "a\rb", "Macintosh"},
    };
    for (const Case& c : cases) {
        fw::Text found;
        EXPECT_EQ(
            ViewConst::HandleLineEndings(fw::Text::FromBytes(c.text), fw::Text(c.wanted), found).Bytes(),
            c.result)
            << c.text << " " << c.wanted;
        EXPECT_EQ(found.Bytes(), c.found);
    }
    fw::Text crlf = fw::Text::FromBytes("a\r\nb");
    // InsertLF adds "\n" after every "\r", and InsertCR adds "\r" before every "\n", even where
    // they already form a pair.
    ViewConst::InsertLF(crlf);
    EXPECT_EQ(crlf.Bytes(), "a\r\n\nb");
    crlf = fw::Text::FromBytes("a\r\nb");
    ViewConst::InsertCR(crlf);
    EXPECT_EQ(crlf.Bytes(), "a\r\r\nb");

    // Every byte is processed, NUL bytes included.
    const std::string withNul("a\r\0b\n", 5);
    EXPECT_EQ(GlobalsZu::ChangeCRtoLF(fw::Text::FromBytes(withNul)).Bytes(), std::string("a\n\0b\n", 5));
    EXPECT_EQ(GlobalsZu::ChangeLFtoCR(fw::Text::FromBytes(withNul)).Bytes(), std::string("a\r\0b\r", 5));
    // RemoveLF drops the trailing "\n", leaving 4 bytes.
    EXPECT_EQ(GlobalsZu::RemoveLF(fw::Text::FromBytes(withNul)).Bytes(), std::string("a\r\0b", 4));
    fw::Text nul = fw::Text::FromBytes(withNul);
    ViewConst::InsertCR(nul);
    EXPECT_EQ(nul.Bytes(), std::string("a\r\0b\r\n", 6));
}
