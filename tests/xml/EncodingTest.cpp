// Documents in another encoding than UTF-8: read as their declaration says, or refused with the
// encoding's name; a document without a declaration keeps the UTF-8-else-MacRoman reading.
#include "framework/core/CharsetConvert.h"
#include "tests/xml/TreeShape.h"
#include "tests/xml/XmlTestSupport.h"

#include <iconv.h>

using namespace xmltest;

namespace {

struct Case {
    const char* what;
    std::string file;    // the file's bytes
    const char* shape;   // the tree read; "" when the read is refused
    const char* message; // words the reporter shows; "" when it shows nothing
};

std::string Declared(const char* encoding, const std::string& body) {
    return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n" + body;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"Latin-1", Declared("ISO-8859-1", "<opts><city>Z\xFCrich</city></opts>"),
         "opts(city=\"Z\xC3\xBCrich\")", ""},
        {"Latin-1 in single quotes, lower case",
         "<?xml version='1.0' encoding='iso-8859-1' ?><o a=\"caf\xE9\">\xE9t\xE9</o>",
         "o{a=caf\xC3\xA9}=\"\xC3\xA9t\xC3\xA9\"", ""},
        {"Latin-9's euro sign", Declared("ISO-8859-15", "<o>\xA4</o>"), "o=\"\xE2\x82\xAC\"", ""},
        {"windows-1252", Declared("windows-1252", "<o>\x80 \x93q\x94</o>"),
         "o=\"\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D\"", ""},
        {"windows-1251", Declared("windows-1251", "<o>\xCC\xEE\xF1\xEA\xE2\xE0</o>"),
         "o=\"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\"", ""},
        {"Shift_JIS tags and text",
         Declared("Shift_JIS", "<\x93\xFA\x96\x7B>\x83\x65\x83\x58\x83\x67</\x93\xFA\x96\x7B>"),
         "\xE6\x97\xA5\xE6\x9C\xAC=\"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\"", ""},
        {"EUC-JP", Declared("EUC-JP", "<o n=\"\xC6\xFC\xCB\xDC\"/>"), "o{n=\xE6\x97\xA5\xE6\x9C\xAC}", ""},
        {"EUC-KR", Declared("EUC-KR", "<o>\xC7\xD1</o>"), "o=\"\xED\x95\x9C\"", ""},
        {"UTF-8 declared keeps the reading", Declared("UTF-8", "<o>\xC3\xA9</o>"), "o=\"\xC3\xA9\"", ""},
        {"no declaration: MacRoman", "<o>\x8E</o>", "o=\"\xC3\xA9\"", ""},
        {"a declaration without an encoding", "<?xml version=\"1.0\"?><o>\x8E</o>", "o=\"\xC3\xA9\"", ""},
        {"an encoding no converter knows", Declared("x-no-such-set", "<o/>"), "", "\"x-no-such-set\""},
        {"a name that would ask the converter for more", Declared("ISO-8859-1//TRANSLIT", "<o/>"), "",
         "\"ISO-8859-1//TRANSLIT\""},
        {"bytes that are not text in it", Declared("UTF-16", "<o/>"), "", "\"UTF-16\""},
        {"bytes that are not text in it", Declared("Shift_JIS", "<o>\x85\x40</o>"), "", "\"Shift_JIS\""},
        // The declaration where the reader's prolog finds it, in the forms the reader reads.
        {"a line break before the declaration",
         "\n" + Declared("ISO-8859-1", "<opts><city>Z\xFCrich</city></opts>"), "opts(city=\"Z\xC3\xBCrich\")",
         ""},
        {"a comment before the declaration",
         "<!-- x --><?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><o>\xE9</o>", "o=\"\xC3\xA9\"", ""},
        {"ENCODING in capitals, no space before it",
         "<?xml version=\"1.0\"ENCODING = \"ISO-8859-1\"?><o>\xE9</o>", "o=\"\xC3\xA9\"", ""},
        // Shift_JIS read as the system converter reads it would turn "~" and "\\" into others.
        {"Shift_JIS keeps ~ and \\", Declared("Shift_JIS", "<o><p>~/project</p><w>C:\\dir</w></o>"),
         "o(p=\"~/project\" w=\"C:\\dir\")", ""},
        {"an encoding that does not keep ASCII", Declared("UTF-7", "<o a=\"x+AAA-y\"/>"), "", "\"UTF-7\""},
        {"an encoding that does not keep ASCII", Declared("IBM037", "<o/>"), "", "\"IBM037\""},
        {"a NUL in the converted text", Declared("ISO-8859-1", std::string("<o>a\0b</o>", 10)), "", "U+0000"},
        {"a UTF-8 mark against the declaration", "\xEF\xBB\xBF" + Declared("ISO-8859-1", "<o>\xE9</o>"), "",
         "byte-order mark"},
        {"an encoding without its closing quote", "<?xml version=\"1.0\" encoding=\"ISO-8859-1?><o>\xE9</o>",
         "", "cannot be read"},
        {"UTF-8 declared over bytes that are not", Declared("UTF-8", "<o>\x8E</o>"), "o=\"\xC3\xA9\"",
         "are not UTF-8"},
        // A file cut inside a character: what stands before it is read, and the cut is said.
        {"Shift_JIS cut inside a character", Declared("Shift_JIS", "<o><a>x</a><b>\x93"), "o(a=\"x\" b)",
         "it ends inside <o>, <b>,"},
    };
    return cases;
}

} // namespace

class Encoding : public XmlTest {
  protected:
    TempFolder dir;
};

TEST_F(Encoding, ADeclaredEncodingIsReadOrRefusedByName) {
    for (const Case& c : Cases()) {
        dir.Write("doc.xml", c.file);
        messages.messages.clear();
        auto root = NewDocument();
        fw::Text lineEnd;
        const bool read = root->ReadFromFile(dir.Item("doc.xml"), lineEnd);
        EXPECT_EQ(read, *c.shape != '\0') << c.what;
        if (read && root->HasChildList()) {
            EXPECT_EQ(Shape(*root->ChildAt(1)), c.shape) << c.what;
        }
        const std::string said = messages.messages.empty() ? "" : messages.messages[0].Bytes();
        if (*c.message == '\0')
            EXPECT_EQ(said, "") << c.what;
        else
            EXPECT_NE(said.find(c.message), std::string::npos) << c.what << ": " << said;
        EXPECT_LE(messages.messages.size(), 1u) << c.what;
    }
}

namespace {

// The UTF-8 text in the named set, by the system's converter in one call.
std::string Encoded(const std::string& utf8, const char* charset) {
    iconv_t cd = iconv_open(charset, "UTF-8");
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* outPtr = out.data();
    size_t inLeft = utf8.size(), outLeft = out.size();
    const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const size_t flushed = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    iconv_close(cd);
    EXPECT_NE(done, static_cast<size_t>(-1)) << charset;
    EXPECT_NE(flushed, static_cast<size_t>(-1)) << charset;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

// A text far longer than one piece of the conversion reads back whole, whatever characters and
// shift states stand across the pieces' ends; one cut inside its last character loses that only.
TEST(CharsetConvert, ALongTextConvertsWholeAcrossPieces) {
    std::string utf8;
    for (int i = 0; utf8.size() < 600'000; ++i)
        utf8 += i % 7 == 0 ? "a" : i % 3 ? "\xE6\x97\xA5\xE6\x9C\xAC" : "x ~\\";
    for (const char* charset : {"EUC-JP", "ISO-2022-JP", "CP932", "ISO-8859-1"}) {
        SCOPED_TRACE(charset);
        const std::string text = std::string(charset) == "ISO-8859-1"
                                     ? Encoded(std::string(300'000, 'y') + "\xC3\xA9z", charset)
                                     : Encoded(utf8, charset);
        const std::string expected =
            std::string(charset) == "ISO-8859-1" ? std::string(300'000, 'y') + "\xC3\xA9z" : utf8;
        std::string out;
        ASSERT_EQ(fw::codec::ToUtf8From(text, charset, out), fw::codec::ConvertResult::Converted);
        EXPECT_TRUE(out == expected) << out.size() << " bytes against " << expected.size();
    }
    // EUC-JP cut inside its last character: the characters before it are all there.
    const std::string euc = Encoded(utf8 + "\xE6\x97\xA5", "EUC-JP");
    std::string out;
    ASSERT_EQ(fw::codec::ToUtf8From(euc.substr(0, euc.size() - 1), "EUC-JP", out),
              fw::codec::ConvertResult::Converted);
    EXPECT_TRUE(out == utf8);
}

// The converter asks for room near the converted text's size (within a third of it), not a fixed
// multiple of the input: a memory limit that holds the text holds its conversion.
TEST(CharsetConvert, TheOutputAsksForRoomNearItsOwnSize) {
    std::string markup;
    while (markup.size() < 1'000'000)
        markup += "<Record><Source>/home/u/caf\xC3\xA9</Source></Record>\r";
    std::string cyrillic;
    while (cyrillic.size() < 1'000'000)
        cyrillic += "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ";
    std::string japanese;
    while (japanese.size() < 1'000'000)
        japanese += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ";
    const std::pair<const std::string*, const char*> cases[] = {
        {&markup, "ISO-8859-1"}, {&cyrillic, "WINDOWS-1251"}, {&japanese, "CP932"}};
    for (const auto& [utf8, charset] : cases) {
        SCOPED_TRACE(charset);
        const std::string text = Encoded(*utf8, charset);
        std::string out;
        ASSERT_EQ(fw::codec::ToUtf8From(text, charset, out), fw::codec::ConvertResult::Converted);
        EXPECT_TRUE(out == *utf8);
        EXPECT_LE(out.capacity(), out.size() + out.size() / 3 + 128 * 1024)
            << "for " << text.size() << " bytes";
    }
}
