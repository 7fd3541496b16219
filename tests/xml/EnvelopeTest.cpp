// The password envelope and the fast cipher.
#include "tests/xml/XmlTestSupport.h"
#include "xml/FastCipher.h"
#include "xml/PasswordEnvelope.h"
#include "xml/XmlSettings.h"

using namespace xmltest;

namespace {

// Accepts only the characters 0-9 and A-M, the alphabet of the ciphertext lines; an empty line
// also passes, because find_first_not_of finds nothing in it.
bool IsDigitLine(const std::string& line) {
    return line.find_first_not_of("0123456789ABCDEFGHIJKLM") == std::string::npos;
}

// Splits at each "\r\n" and always keeps the tail, so "ab\r\ncd" gives {"ab", "cd"}, text without
// a CRLF gives one element, and a trailing CRLF gives an empty last element.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, p - start));
        start = p + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The record name holds a UTF-8 "é" and the source holds "&", so both must survive the envelope; a
// non-empty fPassword makes WriteToFile seal the file, as the tests below check.
std::shared_ptr<ZuXML> SmallDocument(const fw::Text& password) {
    auto doc = OptionsDocument(2, {{"Secret \xC3\xA9", "/src&", "", "", ""}});
    doc->fPassword = password;
    return doc;
}

} // namespace

class Envelope : public XmlTest {
  protected:
    TempFolder dir;
};

TEST_F(Envelope, CiphertextRoundTripsInLinesOfDigits) {
    const std::string text = "caf\xC3\xA9 & <text>\r\nwith line ends";
    fw::Text sealed = fw::Text(text);
    // Encrypts in place: the plain bytes are replaced by the lines of digits.
    ViewConst::EncryptMessage(sealed, "Pa55word");
    const std::string digits = sealed.Bytes();
    EXPECT_EQ(digits.find("Pa55word"), std::string::npos);
    const auto lines = SplitCrLf(digits);
    ASSERT_GT(lines.size(), 1u);
    // Every line but the last is exactly 100 characters wide; the last must be strictly shorter.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 100u);
    EXPECT_LT(lines.back().size(), 100u);
    for (const auto& line : lines)
        EXPECT_TRUE(IsDigitLine(line)) << line;

    fw::Text again(text);
    ViewConst::EncryptMessage(again, "Pa55word");
    EXPECT_NE(again.Bytes(), digits); // fresh salt and nonce

    // Decrypts a copy, so the digits compared above stay as they were.
    fw::Text opened = sealed;
    EXPECT_TRUE(ViewConst::DecryptMessage(opened, "Pa55word"));
    EXPECT_EQ(opened.Bytes(), text);
}

// Every case must make DecryptMessage return false and replace the text with "Invalid Password"
// rather than leave the input in it.
TEST_F(Envelope, WrongOrMalformedInputGivesInvalidPassword) {
    fw::Text sealed("document");
    ViewConst::EncryptMessage(sealed, "Secret");
    std::string altered = sealed.Bytes();
    // Flips one character of the first line between '0' and '1', so the altered text stays inside
    // the line alphabet and only its content is wrong.
    altered[80] = altered[80] == '0' ? '1' : '0';
    // Dropping the first character, cutting to 40 characters, an empty text, letters outside the
    // alphabet, and 200 'F's that are inside it but are no envelope must all fail.
    const std::pair<std::string, const char*> cases[] = {
        {sealed.Bytes(), "secret"}, // letter case counts
        {sealed.Bytes(), "Secret!"},
        {altered, "Secret"},
        {sealed.Bytes().substr(1), "Secret"},
        {sealed.Bytes().substr(0, 40), "Secret"},
        {"", "Secret"},
        {"ZZ", "Secret"},
        {std::string(200, 'F'), "Secret"},
    };
    for (const auto& [cipher, password] : cases) {
        fw::Text text = fw::Text::FromBytes(cipher);
        EXPECT_FALSE(ViewConst::DecryptMessage(text, password)) << password;
        EXPECT_EQ(text.Bytes(), "Invalid Password");
    }
}

// Encrypting an empty text gives something that decrypts back to empty, unlike decrypting an empty
// ciphertext, which the case list above requires to fail.
TEST_F(Envelope, EmptyTextAndEmptyPasswordWork) {
    fw::Text empty;
    ViewConst::EncryptMessage(empty, "");
    EXPECT_TRUE(ViewConst::DecryptMessage(empty, ""));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(Envelope, DocumentFileWithPassword) {
    // Both modes write to the same file, so the later "Windows" write is the one read back below.
    for (const char* mode : {"Unix", "Windows"}) {
        ASSERT_TRUE(SmallDocument("pw \xC3\xA9")->WriteToFile(dir.Item("doc.xml"), "text", mode));
        const std::string file = TempFolder::Read(dir / "doc.xml");
        // 13 is the length of "StartMessage\r" and 11 that of "\rEndMessage": the markers use a
        // bare CR whatever the line-end mode.
        EXPECT_EQ(file.substr(0, 13), "StartMessage\r") << mode;
        EXPECT_EQ(file.substr(file.size() - 11), "\rEndMessage") << mode;
        EXPECT_EQ(file.find("Secret"), std::string::npos);
    }
    auto back = NewDocument();
    back->fPassword = "pw \xC3\xA9";
    fw::Text found;
    ASSERT_TRUE(back->ReadFromFile(dir.Item("doc.xml"), found));
    EXPECT_EQ(found.Bytes(), "Windows");
    EXPECT_EQ(RecordsOf(*back)[0].name, "Secret \xC3\xA9");
    EXPECT_TRUE(messages.messages.empty());
}

// A wrong password must fail with exactly one message and leave both the existing child and the
// found line-end text untouched.
TEST_F(Envelope, WrongPasswordLeavesTheTreeAlone) {
    ASSERT_TRUE(SmallDocument("right")->WriteToFile(dir.Item("doc.xml"), "text", "Unix"));
    auto back = NewDocument();
    back->CreateChildNode(0, 1)->SetAttribute("Name", "existing");
    back->fPassword = "wrong";
    fw::Text found("before");
    EXPECT_FALSE(back->ReadFromFile(dir.Item("doc.xml"), found));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].Bytes(), "This file was encrypted with a different password.");
    EXPECT_EQ(back->ChildCount(), 1);
    EXPECT_EQ(found.Bytes(), "before");
}

// A file written without a password reads as plain text even when the reader has a password set.
TEST_F(Envelope, PlainFileReadsPlainWithAPassword) {
    ASSERT_TRUE(SmallDocument("")->WriteToFile(dir.Item("doc.xml"), "text", "Linux"));
    auto back = NewDocument();
    back->fPassword = "any";
    fw::Text found;
    EXPECT_TRUE(back->ReadFromFile(dir.Item("doc.xml"), found));
    EXPECT_EQ(RecordsOf(*back).size(), 1u);
}

// The decrypted text replaces everything from "StartMessage" onward, the trailing words included,
// while "prefix " before it stays.
TEST_F(Envelope, ReadEncryptedStrKeepsWhatStandsBefore) {
    auto node = NewDocument();
    node->fPassword = "k";
    fw::Text inner("<a/>");
    ViewConst::EncryptMessage(inner, "k");
    fw::Text text("prefix StartMessage\r" + inner.Bytes() + "\rEndMessage trailing");
    EXPECT_TRUE(node->ReadEncryptedStr(text));
    EXPECT_EQ(text.Bytes(), "prefix <a/>");

    // Without an "EndMessage" after the "StartMessage", the call still returns true, leaves the
    // text unchanged and shows no message.
    fw::Text unfinished("StartMessage\r0011");
    EXPECT_TRUE(node->ReadEncryptedStr(unfinished));
    EXPECT_EQ(unfinished.Bytes(), "StartMessage\r0011");
    fw::Text reversed("EndMessage StartMessage");
    EXPECT_TRUE(node->ReadEncryptedStr(reversed));
    EXPECT_EQ(reversed.Bytes(), "EndMessage StartMessage");
    EXPECT_TRUE(messages.messages.empty());
}

// FastEncrypt scrambles the bytes in place and appends the 7-byte marker; the input holds NUL and
// high bytes so that every byte value is covered.
TEST_F(Envelope, FastCipher) {
    const std::string bytes("\xFF\x01\x02\xFE\x80\x00\x41", 7);
    fw::Text text = fw::Text::FromBytes(bytes);
    ViewConst::FastEncrypt(text);
    EXPECT_EQ(text.Bytes().size(), bytes.size() + 7);
    EXPECT_EQ(text.Bytes().substr(bytes.size()), "XMLFAST");
    EXPECT_NE(text.Bytes().substr(0, bytes.size()), bytes);
    EXPECT_TRUE(ViewConst::FastDecrypt(text));
    EXPECT_EQ(text.Bytes(), bytes);

    // The marker is found regardless of letter case.
    fw::Text lower = fw::Text::FromBytes("abcxmlfast");
    EXPECT_TRUE(ViewConst::FastDecrypt(lower));
    // An empty text gets only the marker, and decrypting that returns false.
    fw::Text markerOnly;
    ViewConst::FastEncrypt(markerOnly);
    EXPECT_EQ(markerOnly.Bytes(), "XMLFAST");
    EXPECT_FALSE(ViewConst::FastDecrypt(markerOnly));
    fw::Text plain("no marker here");
    EXPECT_FALSE(ViewConst::FastDecrypt(plain));
    EXPECT_EQ(plain.Bytes(), "no marker here");
}

// The marker must be seven characters: "short" is refused. The marker is shared state, so it is
// set back to "XMLFAST", after which text sealed with "Marker7" is no longer recognised.
TEST_F(Envelope, MarkerWordIsASetting) {
    EXPECT_FALSE(ViewConst::SetFastCipherMarker("short"));
    EXPECT_TRUE(ViewConst::SetFastCipherMarker("Marker7"));
    fw::Text text("abc");
    ViewConst::FastEncrypt(text);
    EXPECT_EQ(text.Bytes().substr(3), "Marker7");
    EXPECT_TRUE(ViewConst::SetFastCipherMarker("XMLFAST"));
    EXPECT_FALSE(ViewConst::FastDecrypt(text));
}
