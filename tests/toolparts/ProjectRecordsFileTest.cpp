// The options file of the builder tools: its exact text, the round trip of awkward values,
// the reading of damaged and foreign files, and the copy kept of a file that gave no records.
#include "tools/common/ProjectRecordsFile.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/TricklingReader.h"
#include "tests/toolparts/TempTree.h"
#include "tests/toolparts/ToolCopy.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace {

using toolrecords::FieldKind;
using toolrecords::ProjectRecordSet;
using toolrecords::ProjectRecordsFile;

class ProjectRecordsFileTest : public ::testing::Test {
  protected:
    ProjectRecordsFileTest() { Reopen(); }

    // A new window: new records, InitOptions, then the file read from path_.
    void Reopen(bool read = false) {
        copy_ = std::make_unique<ToolCopy>(path_, read);
        controls_ = &copy_->controls;
        records_ = copy_->records.get();
        file_ = copy_->file.get();
    }
    std::string Written() {
        EXPECT_TRUE(file_->WriteTo(path_));
        return TempTree::Read(path_);
    }
    void ReadText(const std::string& text) {
        tree_.Write("Sarnfold.ini", text);
        Reopen(true);
    }

    TempTree tree_;
    std::string path_ = tree_ / "Sarnfold.ini";
    std::unique_ptr<ToolCopy> copy_;
    RecordControlsInMemory* controls_ = nullptr;
    ProjectRecordSet* records_ = nullptr;
    ProjectRecordsFile* file_ = nullptr;
};

TEST_F(ProjectRecordsFileTest, WritesTheExactShapeWithCarriageReturns) {
    controls_->SetNameText("Demo");
    records_->SetValue(kSource, 1, "/home/v/src");
    records_->SetValue(kRunFolder, 1, ".123456");
    records_->fDesktopDropRecord = 1;
    copy_->tool = "/opt/tool";
    const std::string text = Written();
    const std::string head = "\r<Sarnfold>\r<DesktopDropRecord>1</DesktopDropRecord>\r"
                             "<AppImageTool>/opt/tool</AppImageTool>\r\r<Records>\r"
                             "\t<Record RecordName=\"Demo\" RecordId=\"1\">\r"
                             "\t\t<Source>/home/v/src</Source>\r\t\t<Application/>\r\t\t<Output/>\r"
                             "\t\t<RunFolder>.123456</RunFolder>\r\t\t<BuildSteps>0</BuildSteps>\r"
                             "\t\t<CodeSign>false</CodeSign>\r\t</Record>\r"
                             "\t<Record RecordName=\"Unused-2\" RecordId=\"2\">\r";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string tail = "\t</Record>\r</Records>\r</Sarnfold>\r";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    size_t records = 0;
    for (size_t at = text.find("<Record "); at != std::string::npos; at = text.find("<Record ", at + 1))
        ++records;
    EXPECT_EQ(records, 200u);
    EXPECT_NE(text.find("RecordName=\"Unused-200\""), std::string::npos);
}

TEST_F(ProjectRecordsFileTest, AwkwardValuesReadBackUnchanged) {
    const fw::Text name = "Two \"words\" <&> é";
    const fw::Text source = "/home/v/a & b <c> $HOME 'q' \"d\" ü";
    const fw::Text output = "-leading/ünïcode ]]> end";
    controls_->Choose(2);
    controls_->SetNameText(name);
    controls_->fields[kSource] = source;
    controls_->fields[kOutput] = output;
    controls_->fields[kSteps] = "2";
    controls_->fields[kSign] = "true";
    records_->SaveRecord();
    const std::string text = Written();
    EXPECT_NE(text.find("<![CDATA[/home/v/a & b"), std::string::npos);
    EXPECT_NE(text.find("\"d\" \xC3\xBC]]>"), std::string::npos) << "the file is UTF-8";
    Reopen(true);
    EXPECT_EQ(controls_->RowText(2), name);
    EXPECT_EQ(records_->Value(kSource, 3), source);
    EXPECT_EQ(records_->Value(kOutput, 3), output);
    EXPECT_EQ(records_->Value(kSteps, 3), fw::Text("2"));
    EXPECT_EQ(records_->Value(kSign, 3), fw::Text("true"));
    EXPECT_EQ(controls_->ListIndex(), 0);
    EXPECT_EQ(records_->fLastRecord, 1);
}

TEST_F(ProjectRecordsFileTest, ReadsDamagedAndForeignFilesAsFarAsTheyGo) {
    const std::string rec = "<Record RecordName=\"A\"><Source>/a</Source></Record>";
    struct Case {
        const char* what;
        std::string text;
        const char* row0;
        const char* source1;
    } cases[] = {
        {"line feeds and a declaration",
         "<?xml version=\"1.0\"?>\n<Sarnfold>\n<Records>\n" + rec + "\n</Records>\n</Sarnfold>\n", "A", "/a"},
        {"CR LF", "<Sarnfold>\r\n<Records>\r\n" + rec + "\r\n</Records>\r\n</Sarnfold>\r\n", "A", "/a"},
        {"byte-order mark", "\xEF\xBB\xBF<Sarnfold><Records>" + rec + "</Records></Sarnfold>", "A", "/a"},
        {"other letter cases",
         "<SARNFOLD><records><Record RecordName=\"A\"><SOURCE>/a</SOURCE></Record></records></SARNFOLD>", "A",
         "/a"},
        {"unknown elements and other order",
         "<Sarnfold><X>1</X><Records><Record "
         "RecordName=\"A\"><Y/><Output>/o</Output><Source>/a</Source></Record></Records></Sarnfold>",
         "A", "/a"},
        {"missing children and name", "<Sarnfold><Records><Record/></Records></Sarnfold>", "", ""},
        {"MacRoman value",
         "<Sarnfold><Records><Record "
         "RecordName=\"A\"><Source>/caf\x8E</Source></Record></Records></Sarnfold>",
         "A", "/café"},
        {"truncated", "<Sarnfold><Records>" + rec + "<Record RecordName=\"B\"><Sou", "A", "/a"},
        {"not XML", "just some text", "Unused-1", ""},
        {"empty", "", "Unused-1", ""},
        {"another tool's file", "<Galdeck><Records>" + rec + "</Records></Galdeck>", "Unused-1", ""},
    };
    for (const Case& c : cases) {
        ReadText(c.text);
        EXPECT_EQ(controls_->RowCount(), 200) << c.what;
        EXPECT_EQ(controls_->RowText(0), fw::Text(c.row0)) << c.what;
        EXPECT_EQ(records_->Value(kSource, 1), fw::Text(c.source1)) << c.what;
        EXPECT_EQ(controls_->RowText(199), fw::Text("Unused-200")) << c.what;
        EXPECT_EQ(controls_->fields[kSource], fw::Text(c.source1)) << c.what << ": the first record is shown";
    }
}

TEST_F(ProjectRecordsFileTest, NumbersFlagsAndTheSharedValueReadAsWritten) {
    ReadText("<Sarnfold><DesktopDropRecord>7.9</DesktopDropRecord><AppImageTool>/t/x</AppImageTool><Records>"
             "<Record><BuildSteps>abc</BuildSteps><CodeSign>TRUE</CodeSign></Record>"
             "<Record><BuildSteps>2</BuildSteps><CodeSign>yes</CodeSign></Record></Records></Sarnfold>");
    EXPECT_EQ(records_->fDesktopDropRecord, 7);
    EXPECT_EQ(copy_->tool, fw::Text("/t/x"));
    EXPECT_EQ(records_->Value(kSteps, 1), fw::Text("0"));
    EXPECT_EQ(records_->Value(kSign, 1), fw::Text("true"));
    EXPECT_EQ(records_->Value(kSteps, 2), fw::Text("2"));
    EXPECT_EQ(records_->Value(kSign, 2), fw::Text("false"));
    EXPECT_EQ(controls_->RowText(2), fw::Text("Unused-3"));
}

// A file with more records than are kept shows the first 200, tells the user, and is kept
// aside whole before the next write replaces it.
TEST_F(ProjectRecordsFileTest, RecordsPastTheTwoHundredthKeepTheFileAside) {
    std::string text = "<Sarnfold><Records>";
    for (int i = 1; i <= 150; ++i)
        text += "<Record RecordName=\"R" + std::to_string(i) + "\"/>";
    text += "</Records><Records>";
    for (int i = 151; i <= 300; ++i)
        text += "<Record RecordName=\"R" + std::to_string(i) + "\"><Source>/s" + std::to_string(i) +
                "</Source></Record>";
    text += "</Records></Sarnfold>";
    ReadText(text);
    ASSERT_EQ(controls_->RowCount(), 200);
    EXPECT_EQ(controls_->RowText(150), fw::Text("R151"));
    EXPECT_EQ(controls_->RowText(199), fw::Text("R200"));
    EXPECT_EQ(records_->Value(kSource, 200), fw::Text("/s200"));
    EXPECT_EQ(records_->Value(kSource, 1), fw::Text());
    controls_->Choose(199);
    records_->UpRecordBtnClick();
    EXPECT_EQ(controls_->RowText(198), fw::Text("R200")) << "the record controls still work";
    EXPECT_NE(file_->NotReadWholeNotice().ToUTF8().find("more records than the 200"), std::string::npos);
    Written();
    EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), text);
    EXPECT_EQ(file_->NotReadWholeNotice(), fw::Text());
}

TEST_F(ProjectRecordsFileTest, AFileThatGaveNoRecordsIsKeptBesideTheNewOne) {
    ReadText("not the options file");
    const std::string copy = path_ + ".unreadable";
    EXPECT_FALSE(TempTree::Exists(copy)) << "reading keeps the file as it is";
    Written();
    EXPECT_EQ(TempTree::Read(copy), "not the options file");
    Written();
    EXPECT_EQ(TempTree::Read(copy), "not the options file") << "only the first write keeps a copy";

    ReadText("<Galdeck>newer</Galdeck>");
    Written();
    EXPECT_EQ(TempTree::Read(copy), "not the options file") << "a copy never replaces an earlier one";
    EXPECT_EQ(TempTree::Read(copy + "-2"), "<Galdeck>newer</Galdeck>");
    ReadText("third");
    Written();
    EXPECT_EQ(TempTree::Read(copy + "-3"), "third");

    std::remove(copy.c_str());
    Reopen(true); // a good file
    Written();
    EXPECT_FALSE(TempTree::Exists(copy));
}

// A parse that stops early (here at a CDATA section that is never closed, in record 2 of 5)
// gives only the records before it: the file is kept before the first write loses the rest.
TEST_F(ProjectRecordsFileTest, AFilePartlyReadIsKeptToo) {
    std::string text = "<Sarnfold><DesktopDropRecord>0</DesktopDropRecord><Records>";
    for (int i = 1; i <= 5; ++i)
        text += "<Record RecordName=\"R" + std::to_string(i) + "\"><Source>" +
                (i == 2 ? "<![CDATA[open" : "/s") + "</Source></Record>";
    text += "</Records></Sarnfold>";
    ReadText(text);
    EXPECT_EQ(controls_->RowText(0), fw::Text("R1"));
    EXPECT_EQ(controls_->RowText(2), fw::Text("Unused-3")) << "records 3 to 5 were not read";
    Written();
    EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), text);

    Reopen(true); // the file just written, read whole
    Written();
    EXPECT_FALSE(TempTree::Exists(path_ + ".unreadable-2"));
}

// A records file too large for the memory left (here two records, then eight megabytes of empty
// elements whose records do not fit) is said and read as far as memory went, and the program goes
// on: the file is kept aside before the first write. Runs in a process of its own (the
// "threadsafe" style runs the test program again for it), so the limit leaves the others alone.
TEST_F(ProjectRecordsFileTest, AFileTooLargeForTheMemoryLeftIsSaidAndKeptAside) {
    if (!AddressSpaceLimit::Works())
        GTEST_SKIP() << "the sanitizers reserve more address space than a limit leaves";
    std::string text = "<Sarnfold><Records><Record RecordName=\"R1\"><Source>/s</Source></Record>"
                       "<Record RecordName=\"R2\"><Source>/t</Source></Record></Records><Note>";
    text.reserve((8u << 20) + 64);
    while (text.size() < (8u << 20))
        text += "<a/>";
    text += "</Note></Sarnfold>";
    tree_.Write("Sarnfold.ini", text);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            {
                const AddressSpaceLimit limit(40u << 20);
                if (!limit.Set()) std::exit(2);
                Reopen(true);
            }
            const bool said =
                file_->NotReadWholeNotice().ToUTF8().find("not enough memory") != std::string::npos;
            Written();
            const bool kept =
                TempTree::Exists(path_ + ".unreadable") && TempTree::Read(path_ + ".unreadable") == text;
            std::exit(said && kept && !testing::Test::HasFailure() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A tag the parser refuses in record 3 of 5 (an element nested deeper than a read accepts, or
// an attribute name that could not be written back) ends the read as a file cut off there
// would: records 1 and 2 are read, and the file is kept before the first write. A comment just
// before the refused element, which then ends the text read, is no record.
TEST_F(ProjectRecordsFileTest, ARefusedTagEndsTheReadAsACutDoes) {
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<Deep>";
    for (const std::string& refused : {deep, std::string("<x a\"b=\"1\"/>")}) {
        SCOPED_TRACE(refused.substr(0, 20));
        std::string text = "<Sarnfold><DesktopDropRecord>0</DesktopDropRecord><Records>";
        for (int i = 1; i <= 5; ++i)
            text += "<Record RecordName=\"R" + std::to_string(i) + "\"><Source>/s" + std::to_string(i) +
                    "</Source>" + (i == 3 ? refused : "") + "</Record>";
        text += "</Records></Sarnfold>";
        std::remove((path_ + ".unreadable").c_str());
        ReadText(text);
        EXPECT_EQ(controls_->RowText(1), fw::Text("R2"));
        EXPECT_EQ(records_->Value(kSource, 2), fw::Text("/s2"));
        EXPECT_EQ(controls_->RowText(3), fw::Text("Unused-4")) << "records 4 and 5 were not read";
        Written();
        EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), text);
    }
}

TEST_F(ProjectRecordsFileTest, ACommentBeforeARefusedRecordIsNoRecord) {
    const std::string text = "<Sarnfold><Records><Record RecordName=\"R1\"><Source>/s1</Source></Record>"
                             "<!-- next --><Record RecordName=\"R2\" a\"b=\"1\"/></Records></Sarnfold>";
    ReadText(text);
    EXPECT_EQ(controls_->RowText(0), fw::Text("R1"));
    EXPECT_EQ(controls_->RowText(1), fw::Text("Unused-2"));
    Written();
    EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), text);
}

// A ">" in a hand-edited value is part of the value: the name is read, and the file is whole.
// A part the reader leaves out (a value without quotes, a comment) is said as a cut is, and the
// file is kept before the first write.
TEST_F(ProjectRecordsFileTest, AGreaterThanInAValueKeepsTheNameAndALeftOutPartIsSaid) {
    ReadText("<Sarnfold><Records><Record RecordName=\"a > b\" RecordId=\"1\"><Source>/s1</Source></Record>"
             "<Record RecordName='c>d' RecordId=\"2\"/></Records></Sarnfold>");
    EXPECT_EQ(controls_->RowText(0), fw::Text("a > b"));
    EXPECT_EQ(controls_->RowText(1), fw::Text("c>d"));
    EXPECT_EQ(records_->Value(kSource, 1), fw::Text("/s1"));
    EXPECT_EQ(file_->NotReadWholeNotice(), fw::Text());
    EXPECT_NE(Written().find("RecordName=\"a &gt; b\" RecordId=\"1\""), std::string::npos);

    for (const std::string& part : {std::string("<Source x=1>/s1</Source>"), std::string("<!-- > -->")}) {
        SCOPED_TRACE(part);
        const std::string text = "<Sarnfold><Records><Record RecordName=\"R1\" RecordId=\"1\">" + part +
                                 "</Record></Records></Sarnfold>";
        std::remove((path_ + ".unreadable").c_str());
        ReadText(text);
        EXPECT_EQ(controls_->RowText(0), fw::Text("R1"));
        EXPECT_NE(file_->NotReadWholeNotice().ToUTF8().find("part of it could not be read"),
                  std::string::npos);
        Written();
        EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), text);
    }
}

// What the reader skips and the save writes again loses nothing: a declaration, CR LF, a
// byte-order mark. Such a file is read whole: no notice, and no copy kept by the next save.
// Comments, processing instructions and a document type (one whose internal subset holds ">"
// too) before or after the top element are what the user wrote and the next save does not write
// again: the records are read, the notice is shown, and the file is kept aside before the save.
// So is text the top element, "Records" or a record holds, which the save does not write either.
TEST_F(ProjectRecordsFileTest, WhatStandsBesideTheTopElementIsKeptAsideWhenTheSaveWouldDropIt) {
    const std::string record =
        "<Record RecordName=\"a > b\" RecordId=\"1\">\r\n\t<Source>/s1</Source></Record>";
    const std::string body = "<Sarnfold>\r\n<Records>\r\n" + record + "\r\n</Records>\r\n</Sarnfold>\r\n";
    const std::pair<std::string, bool> cases[] = {
        {"<?xml version=\"1.0\"?>\r\n" + body, false},
        {"\xEF\xBB\xBF<!DOCTYPE Sarnfold [ <!ENTITY e \"x>y\"> <!-- c > d --> ]>" + body, true},
        {"<?xml version=\"1.0\"?>" + body + " \r\n\t", false},
        {"<!-- kept > by hand --><?pi a > b ?>\r\n" + body, true},
        {"<?xml-stylesheet href=\"s\"?>" + body, true},
        {body + "<!-- after -- > -->", true},
        {"<?xml version=\"1.0\"?>" + body + "<?pi x ?>", true},
        // Text the top element, "Records" or a record holds: they are written with their
        // children only. Indentation is no text.
        {"<Sarnfold><Records>" + record + "</Records>xy", true},
        {"<Sarnfold>note<Records>" + record + "</Records></Sarnfold>", true},
        {"<Sarnfold><Records>" + record + " note</Records></Sarnfold>", true},
        {"<Sarnfold><Records><Record RecordName=\"a > b\" RecordId=\"1\">note<Source>/s1</Source></Record>"
         "</Records></Sarnfold>",
         true},
    };
    for (const auto& [text, keptAside] : cases) {
        SCOPED_TRACE(text);
        std::remove((path_ + ".unreadable").c_str());
        ReadText(text);
        EXPECT_EQ(controls_->RowText(0), fw::Text("a > b"));
        EXPECT_EQ(records_->Value(kSource, 1), fw::Text("/s1"));
        EXPECT_EQ(file_->NotReadWholeNotice().IsEmpty(), !keptAside);
        Written();
        EXPECT_EQ(TempTree::Exists(path_ + ".unreadable"), keptAside);
        if (keptAside) {
            EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), text);
        }
    }
}

// A records file cut short, at every kind of point a real file can be cut (inside a value, right
// after a complete tag, inside a closing tag, between records, inside an attribute value, one
// byte before the end): never read whole. The notice names the elements the file ends inside,
// no record shows a value cut short, and the next save keeps the file as it was.
TEST_F(ProjectRecordsFileTest, ARecordsFileCutAnywhereIsNotReadWhole) {
    for (int64_t n = 1; n <= 3; ++n) {
        controls_->Choose(n - 1);
        controls_->SetNameText(fw::Text("Project ") + fw::Str(n));
        copy_->Edit(n - 1, kSource, fw::Text("/home/u/project") + fw::Str(n));
        copy_->Edit(n - 1, kOutput, "/home/u/out");
    }
    copy_->tool = "/opt/tool";
    const std::string whole = Written();
    auto after = [&](const std::string& marker, size_t extra = 0) { return whole.find(marker) + extra; };
    const std::pair<const char*, size_t> cuts[] = {
        {"inside a value", after("/home/u/project2", 11)},
        {"right after an opening tag", after("<Source>/home/u/project2", 8)},
        {"right after a closing tag", after("</Source>", 9)},
        {"inside a closing tag", after("</Source>", 5)},
        {"after \"</\"", after("</Source>", 2)},
        {"inside a record's closing tag", after("</Record>", 4)},
        {"between records", after("</Record>", 9)},
        {"inside a record name", after("RecordName=\"Project 2", 16)},
        {"inside a record's tag", after("<Record RecordName=\"Project 2\"", 24)},
        {"inside the top value", after("/opt/to", 4)},
        {"inside \"</Records>\"", after("</Records>", 7)},
        {"right after \"</Records>\"", after("</Records>", 10)},
        {"inside the top element's closing tag", whole.size() - 3},
        {"one byte before the end", whole.size() - 2},
    };
    for (const auto& [what, at] : cuts) {
        SCOPED_TRACE(what);
        ASSERT_LT(at, whole.size());
        const std::string text = whole.substr(0, at);
        std::remove((path_ + ".unreadable").c_str());
        ReadText(text);
        const std::string notice = file_->NotReadWholeNotice().ToUTF8();
        EXPECT_NE(notice.find("it ends inside <Sarnfold>"), std::string::npos) << notice;
        for (int64_t n = 1; n <= 3; ++n) {
            const fw::Text source = records_->Value(kSource, n);
            EXPECT_TRUE(source.IsEmpty() || source == fw::Text("/home/u/project") + fw::Str(n))
                << source.ToUTF8();
        }
        const fw::Text first = controls_->RowText(0);
        EXPECT_TRUE(first == fw::Text("Project 1") || first == fw::Text("Unused-1")) << first.ToUTF8();
        EXPECT_TRUE(copy_->tool.IsEmpty() || copy_->tool == fw::Text("/opt/tool")) << copy_->tool.ToUTF8();
        Written();
        EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), text);
    }
}

// What the save does not write back (an element, an attribute, a second field of the same
// name) is no part of the records: they are read, the notice is shown, and the next save keeps
// the file aside first, as for a comment. A file of known parts only is read whole.
TEST_F(ProjectRecordsFileTest, PartsTheSaveDoesNotKeepAreKeptAside) {
    auto file = [](const std::string& top, const std::string& records, const std::string& record,
                   const std::string& fields) {
        return "<Sarnfold" + top + "><DesktopDropRecord>0</DesktopDropRecord><Records" + records +
               "><Record RecordName=\"R1\" RecordId=\"1\"" + record + "><Source>/s1</Source>" + fields +
               "</Record></Records></Sarnfold>";
    };
    const std::pair<const char*, std::string> cases[] = {
        {"an element beside the records", file("", "", "", "").insert(10, "<Note>keep me</Note>")},
        {"an attribute on a record", file("", "", " Colour=\"red\"", "")},
        {"an element in a record", file("", "", "", "<Comment>mine</Comment>")},
        {"a second field of one name", file("", "", "", "<Source>/s2</Source>")},
        {"the same field in another letter case", file("", "", "", "<SOURCE>/s2</SOURCE>")},
        {"an attribute on a field", file("", "", "", "<Output mode=\"x\">/o</Output>")},
        {"an element inside a field", file("", "", "", "<Output><x/></Output>")},
        {"an attribute on the top element", file(" version=\"2\"", "", "", "")},
        {"an attribute on \"Records\"", file("", " kind=\"a\"", "", "")},
        {"a second top value", file("", "", "", "").insert(10, "<DesktopDropRecord>1</DesktopDropRecord>")},
        {"an element in \"Records\" that is no record",
         file("", "", "", "").insert(file("", "", "", "").find("</Records>"), "<Other/>")},
        {"a number followed by letters", file("", "", "", "<BuildSteps>12abc</BuildSteps>")},
        {"a number that is no number", file("", "", "", "<BuildSteps>x</BuildSteps>")},
        {"a number past 64 bits", file("", "", "", "<BuildSteps>99999999999999999999</BuildSteps>")},
        {"a top number followed by letters",
         file("", "", "", "").replace(10, 40, "<DesktopDropRecord>1st</DesktopDropRecord>")},
        {"a flag other than true or false", file("", "", "", "<CodeSign>yes</CodeSign>")},
        {"a document type", "<!DOCTYPE Sarnfold SYSTEM \"s.dtd\">" + file("", "", "", "")},
        {"a document type with an entity",
         "<!DOCTYPE Sarnfold [<!ENTITY e \"x\">]>" + file("", "", "", "<Output>&e;</Output>")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        std::remove((path_ + ".unreadable").c_str());
        ReadText(text);
        EXPECT_EQ(controls_->RowText(0), fw::Text("R1"));
        EXPECT_FALSE(file_->NotReadWholeNotice().IsEmpty());
        Written();
        EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), text);
    }
    ReadText(file("", "", "", "<BuildSteps>12abc</BuildSteps>"));
    EXPECT_NE(file_->NotReadWholeNotice().ToUTF8().find(
                  "<BuildSteps> holds \"12abc\", which this tool saves as \"12\"."),
              std::string::npos);
    // A hostile value is named on the notice's line, by its start only, whatever line break it
    // holds (line feeds, and the characters some readers take as line breaks: NEL, U+2028).
    for (const std::string breaker : {"\n\n", "\xC2\x85", "\xE2\x80\xA8"}) {
        ReadText(file("", "", "",
                      "<BuildSteps>1" + breaker + "The file was read whole." + std::string(100, 'x') +
                          "</BuildSteps>"));
        const std::string notice = file_->NotReadWholeNotice().ToUTF8();
        const size_t holds = notice.find("<BuildSteps> holds ");
        ASSERT_NE(holds, std::string::npos) << notice;
        const std::string line = notice.substr(holds, notice.find_first_of("\r\n", holds) - holds);
        EXPECT_NE(line.find("which this tool saves as \"1\"."), std::string::npos) << notice;
        EXPECT_EQ(line.find(breaker), std::string::npos) << notice;
        EXPECT_EQ(line.find(std::string(60, 'x')), std::string::npos) << notice;
    }
    // Numbers and flags the save writes as they are: white space around them, a flag's letter
    // case and an empty value change nothing the file holds.
    ReadText(file("", "", "", "<Output>/o</Output><BuildSteps> 3 </BuildSteps><CodeSign>TRUE</CodeSign>"));
    EXPECT_EQ(file_->NotReadWholeNotice(), fw::Text());
    ReadText(file("", "", "", "<BuildSteps/><CodeSign></CodeSign>"));
    EXPECT_EQ(file_->NotReadWholeNotice(), fw::Text());
}

// A declared encoding is read as the reader finds it (after white space, Shift_JIS with "~" and
// "\\" kept), and saved as what was read. A file that cannot be read as it declares (a byte-order
// mark against its declaration, a NUL, UTF-8 declared over other bytes) is kept aside, said.
TEST_F(ProjectRecordsFileTest, AFileInADeclaredEncodingIsSavedAsReadOrKeptAside) {
    auto file = [](const std::string& declaration, const std::string& output) {
        return declaration +
               "<Sarnfold><DesktopDropRecord>0</DesktopDropRecord><Records><Record RecordName=\"R1\" "
               "RecordId=\"1\"><Source>/s1</Source><Output>" +
               output + "</Output></Record></Records></Sarnfold>";
    };
    auto declared = [](const std::string& encoding) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>";
    };
    const struct {
        const char* what;
        std::string text;
        const char* output; // the Output the save writes; "" when the file is kept aside
    } cases[] = {
        {"Shift_JIS: ~ and \\ in a path", file(declared("Shift_JIS"), "~/o\\ut"), "<Output>~/o\\ut</Output>"},
        {"a line break before a Latin-1 declaration", file("\n" + declared("ISO-8859-1"), "/Z\xFCrich"),
         "<Output>/Z\xC3\xBCrich</Output>"},
        {"a UTF-8 mark before a Latin-1 declaration",
         file("\xEF\xBB\xBF" + declared("ISO-8859-1"), "/Z\xFCrich"), ""},
        {"UTF-7: a NUL in a path", file(declared("UTF-7"), "/a+AAA-b"), ""},
        {"UTF-8 declared over Latin-1", file(declared("UTF-8"), "/Z\xFCrich"), ""},
        {"an encoding without its closing quote",
         file("<?xml version=\"1.0\" encoding=\"ISO-8859-1?>", "/Z\xFCrich"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove((path_ + ".unreadable").c_str());
        ReadText(c.text);
        EXPECT_EQ(file_->NotReadWholeNotice().IsEmpty(), *c.output != '\0');
        const std::string written = Written();
        if (*c.output != '\0')
            EXPECT_NE(written.find(c.output), std::string::npos) << written;
        else
            EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), c.text);
    }
}

// The records are saved on the window's thread, and a FIFO at the file's place neither holds
// it past the window's bound nor stays the FIFO's writer's to keep: a reader that takes what
// the stream holds once a second (the records would take minutes) has the save given up,
// saying why; a reader that takes all gets the records whole, and the save ends (the version
// known afterwards is the FIFO's, whose bytes are not read). A window that read the FIFO at
// its start found no records there and no file not read whole: nothing is said, and the FIFO
// is not moved aside at the save. The FIFO stays.
TEST_F(ProjectRecordsFileTest, AFifoAtTheFilesPlaceHoldsTheSaveNoLongerThanAWindowMay) {
    struct Case {
        const char* name;
        std::chrono::milliseconds pause; // the reader's, after each read
        bool readAtStart;
        bool saved;
    };
    const Case cases[] = {{"trickling reader", std::chrono::seconds(1), false, false},
                          {"reader that takes all", std::chrono::milliseconds(0), false, true},
                          {"read at the window's start", std::chrono::milliseconds(0), true, true}};
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen(c.readAtStart);
        EXPECT_TRUE(file_->NotReadWholeNotice().IsEmpty());
        TricklingReader reader(TricklingReader::OpenFifo(path_), c.pause);
        EXPECT_EQ(file_->WriteTo(path_), c.saved);
        EXPECT_TRUE(reader.Stop()) << "the save outlasted its reader";
        if (c.saved) {
            EXPECT_TRUE(reader.Taken().starts_with("\r<Sarnfold>\r"));
            EXPECT_TRUE(reader.Taken().ends_with("</Records>\r</Sarnfold>\r"));
        } else {
            EXPECT_EQ(file_->WriteError(), "The program reading it took too long to take the records.");
        }
        EXPECT_TRUE(std::filesystem::is_fifo(path_));
        EXPECT_FALSE(std::filesystem::exists(path_ + ".unreadable"));
    }
}

TEST_F(ProjectRecordsFileTest, NoFileChangesNothing) {
    records_->SetValue(kSource, 1, "/kept");
    file_->ReadFrom(path_);
    EXPECT_EQ(records_->Value(kSource, 1), fw::Text("/kept"));
    EXPECT_EQ(controls_->RowCount(), 200);
    EXPECT_FALSE(TempTree::Exists(path_));
}

} // namespace

// Two copies of the tool keep one options file, each opened before the other saved. Each
// step is one copy's edit followed by its save; a copy opened afterwards reads the file.
class TwoCopiesTest : public ProjectRecordsFileTest {
  protected:
    // The user picks the row, changes the field and the window stores it.
    static void Edit(ToolCopy& copy, int64_t row, size_t field, const fw::Text& value) {
        copy.Edit(row, field, value);
    }
    // The user picks the row and moves its record one row down.
    static void MoveDown(ToolCopy& copy, int64_t row) { copy.Move(row, +1); }
    static void Clear(ToolCopy& copy, int64_t row) { copy.Clear(row); }
    void Save(ToolCopy& copy) { EXPECT_TRUE(copy.Save(path_)) << copy.file->WriteError().ToUTF8(); }
};

TEST_F(TwoCopiesTest, EachSaveKeepsWhatTheOtherCopyChanged) {
    using Copies = std::vector<std::unique_ptr<ToolCopy>>;
    struct Step {
        size_t copy;
        std::function<void(ToolCopy&)> edit;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::function<void(const ToolCopy& after, const Copies& copies)> check;
    } cases[] = {
        {"two fields of one record",
         {{0, [](ToolCopy& a) { Edit(a, 0, kSource, "/a/src"); }},
          {1, [](ToolCopy& b) { Edit(b, 0, kOutput, "/b/out"); }}},
         [](const ToolCopy& after, const Copies& copies) {
             EXPECT_EQ(after.records->Value(kSource, 1), fw::Text("/a/src"));
             EXPECT_EQ(after.records->Value(kOutput, 1), fw::Text("/b/out"));
             EXPECT_EQ(after.records->Value(kApplication, 1), fw::Text("/base/app"));
             EXPECT_EQ(copies[1]->controls.fields.at(kSource), fw::Text("/a/src"))
                 << "the saving copy shows the record as saved";
         }},
        {"names, the default record and the shared value",
         {{0,
           [](ToolCopy& a) {
               a.controls.Choose(2);
               a.controls.SetNameText("Alpha");
               a.controls.defaultChecked = true;
               a.tool = "/a/tool";
           }},
          {1,
           [](ToolCopy& b) {
               Edit(b, 4, kOutput, "/b/out5");
               b.controls.SetNameText("Beta");
           }}},
         [](const ToolCopy& after, const Copies&) {
             EXPECT_EQ(after.controls.RowText(2), fw::Text("Alpha"));
             EXPECT_EQ(after.controls.RowText(4), fw::Text("Beta"));
             EXPECT_EQ(after.controls.RowText(0), fw::Text("Base"));
             EXPECT_EQ(after.records->fDesktopDropRecord, 3);
             EXPECT_EQ(after.tool, fw::Text("/a/tool"));
             EXPECT_EQ(after.records->Value(kOutput, 5), fw::Text("/b/out5"));
         }},
        {"a copy that saves again without new edits",
         {{0, [](ToolCopy& a) { Edit(a, 0, kSource, "/a"); }},
          {1, [](ToolCopy& b) { Edit(b, 1, kSource, "/b2"); }},
          {0, [](ToolCopy&) {}},
          {1, [](ToolCopy& b) { Edit(b, 1, kOutput, "/b2/out"); }}},
         [](const ToolCopy& after, const Copies&) {
             EXPECT_EQ(after.records->Value(kSource, 1), fw::Text("/a"));
             EXPECT_EQ(after.records->Value(kSource, 2), fw::Text("/b2"));
             EXPECT_EQ(after.records->Value(kOutput, 2), fw::Text("/b2/out"));
         }},
        {"a record moved in one copy, edited in the other",
         {{0, [](ToolCopy& a) { MoveDown(a, 0); }}, {1, [](ToolCopy& b) { Edit(b, 0, kOutput, "/b/out"); }}},
         [](const ToolCopy& after, const Copies&) {
             EXPECT_EQ(after.controls.RowText(0), fw::Text("Unused-2"));
             EXPECT_EQ(after.records->Value(kOutput, 1), fw::Text());
             EXPECT_EQ(after.controls.RowText(1), fw::Text("Base"));
             EXPECT_EQ(after.records->Value(kOutput, 2), fw::Text("/b/out"));
             EXPECT_EQ(after.records->Value(kApplication, 2), fw::Text("/base/app"));
         }},
        {"a record edited in one copy, moved in the other",
         {{0, [](ToolCopy& a) { Edit(a, 0, kOutput, "/a/out"); }}, {1, [](ToolCopy& b) { MoveDown(b, 0); }}},
         [](const ToolCopy& after, const Copies& copies) {
             EXPECT_EQ(after.controls.RowText(1), fw::Text("Base"));
             EXPECT_EQ(after.records->Value(kOutput, 2), fw::Text("/a/out"));
             EXPECT_EQ(after.records->Value(kOutput, 1), fw::Text());
             EXPECT_EQ(copies[1]->controls.ListIndex(), 1) << "the moved record stays shown";
         }},
        {"a record cleared in one copy, another filled in the other",
         {{0, [](ToolCopy& a) { Clear(a, 0); }},
          {1,
           [](ToolCopy& b) {
               Edit(b, 4, kSource, "/b/new");
               b.controls.SetNameText("New");
           }}},
         [](const ToolCopy& after, const Copies&) {
             EXPECT_EQ(after.controls.RowText(0), fw::Text("Unused-1"));
             EXPECT_EQ(after.records->Value(kApplication, 1), fw::Text());
             EXPECT_EQ(after.controls.RowText(4), fw::Text("New"));
             EXPECT_EQ(after.records->Value(kSource, 5), fw::Text("/b/new"));
         }},
        {"moved twice, then edited after both moves",
         {{0, [](ToolCopy& a) { MoveDown(a, 0); }},
          {1, [](ToolCopy& b) { MoveDown(b, 0); }},
          {0, [](ToolCopy& a) { Edit(a, 1, kSource, "/a/src"); }}},
         [](const ToolCopy& after, const Copies&) {
             EXPECT_EQ(after.controls.RowText(0), fw::Text("Unused-2"));
             EXPECT_EQ(after.controls.RowText(1), fw::Text("Base"));
             EXPECT_EQ(after.records->Value(kApplication, 2), fw::Text("/base/app"));
             EXPECT_EQ(after.records->Value(kSource, 2), fw::Text("/a/src"));
         }},
        {"copies opened before the file existed",
         {{2, [](ToolCopy& a) { Edit(a, 0, kSource, "/a"); }},
          {3, [](ToolCopy& b) { Edit(b, 9, kSource, "/b10"); }}},
         [](const ToolCopy& after, const Copies&) {
             EXPECT_EQ(after.records->Value(kSource, 1), fw::Text("/a"));
             EXPECT_EQ(after.records->Value(kSource, 10), fw::Text("/b10"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(path_.c_str());
        Copies copies(4);
        copies[2] = std::make_unique<ToolCopy>(path_, true);
        copies[3] = std::make_unique<ToolCopy>(path_, true);
        {
            ToolCopy base(path_, false);
            Edit(base, 0, kApplication, "/base/app");
            base.controls.SetNameText("Base");
            Save(base);
        }
        copies[0] = std::make_unique<ToolCopy>(path_, true);
        copies[1] = std::make_unique<ToolCopy>(path_, true);
        for (const Step& step : c.steps) {
            step.edit(*copies[step.copy]);
            Save(*copies[step.copy]);
        }
        c.check(ToolCopy(path_, true), copies);
    }
}

TEST_F(TwoCopiesTest, AnotherVersionThatCannotBeReadIsKeptAside) {
    Save(*copy_);
    ToolCopy other(path_, true);
    tree_.Write("Sarnfold.ini", "not the options file");
    Edit(other, 0, kSource, "/mine");
    Save(other);
    EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), "not the options file");
    EXPECT_EQ(ToolCopy(path_, true).records->Value(kSource, 1), fw::Text("/mine"));
}
