// The resource file form and the strip-extra reader.
#include "tests/xml/XmlTestSupport.h"
#include "xml/XmlSettings.h"

using namespace xmltest;

namespace {

std::shared_ptr<ZuXML> Document() {
    auto doc = NewDocument();
    ZuXMLPtr top = doc->CreateChildNode(0, 1);
    top->SetAttribute("Name", "Doc");
    top->AddStr("Name\xC3\xA9", "caf\xC3\xA9");
    return doc;
}
// The resource form keeps the text's CR line ends even in "Unix" mode. Counted, the text is 37
// bytes, so the file starts "37=".
const std::string kDocumentText = "\r<Doc>\r<Name\xC3\xA9>caf\xC3\xA9</Name\xC3\xA9>\r</Doc>\r";

} // namespace

class Resource : public XmlTest {
  protected:
    TempFolder dir;
    fw::Text found;
};

TEST_F(Resource, PlainDocumentWithResource) {
    // The document's byte count before the first "=" marks where it ends. The "=" signs inside the
    // resource, or an empty resource, cannot shift the split.
    for (const std::string resource : {"res=12 and =3", ""}) {
        ASSERT_TRUE(
            Document()->WriteToFileWithResource(dir.Item("r.dat"), "text", "Unix", fw::Text(resource)));
        EXPECT_EQ(TempFolder::Read(dir / "r.dat"),
                  std::to_string(kDocumentText.size()) + "=" + kDocumentText + resource);
        auto back = NewDocument();
        // Starting from "old" shows the read replaces the resource, even with the empty one.
        fw::Text read("old");
        ASSERT_TRUE(back->ReadFromFileWithResource(dir.Item("r.dat"), found, read));
        EXPECT_EQ(read.Bytes(), resource);
        EXPECT_EQ(Value(At(*back, {1, 1})), "caf\xC3\xA9");
    }
}

TEST_F(Resource, DocumentWithoutChildrenWritesNothing) {
    dir.Write("r.dat", "old");
    EXPECT_FALSE(NewDocument()->WriteToFileWithResource(dir.Item("r.dat"), "text", "", "res"));
    EXPECT_EQ(TempFolder::Read(dir / "r.dat"), "old");
}

TEST_F(Resource, MalformedFilesSplitSafely) {
    // A file with no "=" is all resource, and a count past the end leaves none. A negative or
    // non-numeric count makes everything after "=" the resource. With "3=<a/>", the 3 bytes "<a/"
    // are the document and ">" is the resource.
    const std::pair<const char*, const char*> cases[] = {
        {"no separator", "no separator"},
        {"99999=<a/>", ""},
        {"-5=<a/>tail", "<a/>tail"},
        {"abc=<a/>", "<a/>"},
        {"3=<a/>", ">"},
    };
    for (const auto& [file, resource] : cases) {
        dir.Write("r.dat", file);
        auto back = NewDocument();
        fw::Text read;
        // The result is ignored: only the split is checked.
        back->ReadFromFileWithResource(dir.Item("r.dat"), found, read);
        EXPECT_EQ(read.Bytes(), resource) << file;
    }
}

// A document written under "xmlfast" holds no plain "<Doc>". A reader with any password reads it,
// and its own password is left unchanged.
TEST_F(Resource, FastCipheredDocument) {
    auto doc = Document();
    doc->fPassword = "xmlfast";
    ASSERT_TRUE(doc->WriteToFileWithResource(dir.Item("r.dat"), "text", "", "R"));
    EXPECT_EQ(TempFolder::Read(dir / "r.dat").find("<Doc>"), std::string::npos);
    auto back = NewDocument();
    back->fPassword = "anything";
    fw::Text read;
    ASSERT_TRUE(back->ReadFromFileWithResource(dir.Item("r.dat"), found, read));
    EXPECT_EQ(read.Bytes(), "R");
    EXPECT_EQ(Tag(back->ChildAt(1)), "Doc");
    EXPECT_EQ(back->fPassword.Bytes(), "anything");
}

TEST_F(Resource, OwnPasswordFirstThenTheFallback) {
    auto doc = Document();
    doc->fPassword = "own";
    ASSERT_TRUE(doc->WriteToFileWithResource(dir.Item("own.dat"), "text", "", "R1"));
    doc->fPassword = GlobalsZu::FallbackResourcePassword();
    ASSERT_TRUE(doc->WriteToFileWithResource(dir.Item("fallback.dat"), "text", "", "R2"));

    // A reader holding "own" reads the file written with its own password and the one written with
    // the fallback, with no message shown.
    for (const char* file : {"own.dat", "fallback.dat"}) {
        auto back = NewDocument();
        back->fPassword = "own";
        fw::Text read;
        ASSERT_TRUE(back->ReadFromFileWithResource(dir.Item(file), found, read)) << file;
        EXPECT_EQ(Tag(back->ChildAt(1)), "Doc");
        EXPECT_EQ(back->fPassword.Bytes(), "own"); // never overwritten
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Resource, WrongPasswordKeepsTheTreeAndReturnsTheResource) {
    auto doc = Document();
    doc->fPassword = "written";
    ASSERT_TRUE(doc->WriteToFileWithResource(dir.Item("r.dat"), "text", "", "kept"));
    auto back = NewDocument();
    back->fPassword = "other";
    fw::Text read;
    // With the wrong password, the read fails and the tree stays empty, but the resource still
    // comes back and one message is shown.
    EXPECT_FALSE(back->ReadFromFileWithResource(dir.Item("r.dat"), found, read));
    EXPECT_EQ(read.Bytes(), "kept");
    EXPECT_FALSE(back->HasChildList());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].Bytes(), "This file was encrypted with a different password.");
}

TEST_F(Resource, FallbackPasswordIsASetting) {
    // The fallback is global, so it is set back for later tests; EXPECT rather than ASSERT keeps
    // the reset reachable.
    EXPECT_EQ(GlobalsZu::FallbackResourcePassword().Bytes(), "Brackwell");
    GlobalsZu::SetFallbackResourcePassword("changed");
    EXPECT_EQ(GlobalsZu::FallbackResourcePassword().Bytes(), "changed");
    GlobalsZu::SetFallbackResourcePassword("Brackwell");
}

TEST_F(Resource, StripExtraReadsOnlyTheNamedElement) {
    // Text around the named element is dropped, and tag case is ignored. An element nested inside
    // another is read as the outer one, and an end tag before a start tag gives nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"junk <b>x</b> <Keep><c>1</c></Keep> trailing <d/>", "Keep"},
        {"<b/><keep>v</KEEP>", "keep"},
        {"<b><Keep a=\"1\">v</Keep></b>", "b"},
        {"</Keep><Keep>", "-"},
    };
    for (const auto& [file, top] : cases) {
        dir.Write("x.txt", file);
        auto back = NewDocument();
        back->ReadFromFileStripExtra(dir.Item("x.txt"), found, "Keep");
        EXPECT_EQ(back->HasChildList() ? Tag(back->ChildAt(1)) : "-", top) << file;
    }
    dir.Write("x.txt", "a\r\n<Keep>\r\n<c>1</c>\n</Keep>");
    auto back = NewDocument();
    ASSERT_TRUE(back->ReadFromFileStripExtra(dir.Item("x.txt"), found, "Keep"));
    // "Windows" follows from the file's first line end, a CR LF.
    EXPECT_EQ(found.Bytes(), "Windows");
    EXPECT_EQ(Value(At(*back, {1, 1})), "1");
}
