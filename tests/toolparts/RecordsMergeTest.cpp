// Copies of a tool that save one options file in turn: each edit stays on its own record
// through the other copies' moves, renames and clears; what both changed is refused and
// named until the user takes the other copy's version or keeps their own; the default record
// stays the record chosen; identities survive the file and are given to records without one.
#include "tests/toolparts/TempTree.h"
#include "tests/toolparts/ToolCopy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>

namespace {

using toolrecords::ConflictChoice;

class RecordsMergeTest : public ::testing::Test {
  protected:
    // The file as a first copy leaves it: record 1 "Base" with an application, the rest unused.
    void SaveBase() {
        ToolCopy base(path_, false);
        base.Edit(0, kApplication, "/base/app");
        base.Rename(0, "Base");
        ASSERT_TRUE(base.Save(path_));
    }
    ToolCopy Open() { return ToolCopy(path_, true); }
    std::string Subjects(const ToolCopy& copy) {
        std::string text;
        for (const auto& conflict : copy.file->Conflicts())
            text += conflict.subject.ToUTF8() + ": " + conflict.what.ToUTF8() + "\n";
        return text;
    }

    TempTree tree_;
    std::string path_ = tree_ / "Sarnfold.ini";
};

// The faults of the earlier merge, which matched records by what they held: each edit now
// lands on its own record, and a clear against an edit is a conflict.
TEST_F(RecordsMergeTest, EditsStayOnTheirOwnRecord) {
    SaveBase();
    { // A moves Base down, renames it "Base old" and names the freed row "New"; B edits Base.
        ToolCopy a(path_, true), b(path_, true);
        a.Move(0, +1);
        a.Rename(1, "Base old");
        a.Rename(0, "New");
        a.Edit(0, kApplication, "/new/app");
        ASSERT_TRUE(a.Save(path_));
        b.Edit(0, kOutput, "/b/out");
        ASSERT_TRUE(b.Save(path_)) << Subjects(b);
        ToolCopy after = Open();
        EXPECT_EQ(after.controls.RowText(0), fw::Text("New"));
        EXPECT_EQ(after.records->Value(kOutput, 1), fw::Text()) << "no edit on the new record";
        EXPECT_EQ(after.controls.RowText(1), fw::Text("Base old"));
        EXPECT_EQ(after.records->Value(kOutput, 2), fw::Text("/b/out"));
        EXPECT_EQ(after.records->Value(kApplication, 2), fw::Text("/base/app"));
    }
    { // Both records of a swap edited, and one of them edited in the other copy too.
        ToolCopy a = Open(), b = Open();
        a.Edit(0, kSource, "/a/new");
        a.Edit(1, kSource, "/a/old");
        a.Move(0, +1);
        ASSERT_TRUE(a.Save(path_));
        b.Edit(1, kApplication, "/b/app");
        ASSERT_TRUE(b.Save(path_)) << Subjects(b);
        ToolCopy after = Open();
        EXPECT_EQ(after.controls.RowText(0), fw::Text("Base old"));
        EXPECT_EQ(after.records->Value(kApplication, 1), fw::Text("/b/app"));
        EXPECT_EQ(after.records->Value(kSource, 1), fw::Text("/a/old"));
        EXPECT_EQ(after.records->Value(kApplication, 2), fw::Text("/new/app"));
    }
}

// Copy B renames and edits record 5 and moves record 7 down; copy A only makes record 5 its
// default. The default is record 5, in row 5.
TEST_F(RecordsMergeTest, TheDefaultRecordStaysTheRecordChosen) {
    {
        ToolCopy base(path_, false);
        for (int64_t row : {4, 6, 7})
            base.Rename(row, fw::Text("R") + fw::Str(row + 1));
        ASSERT_TRUE(base.Save(path_));
    }
    ToolCopy a = Open(), b = Open();
    b.Rename(4, "Five");
    b.Edit(4, kSource, "/five");
    b.Move(6, +1);
    ASSERT_TRUE(b.Save(path_));
    a.SetDefault(4, true);
    ASSERT_TRUE(a.Save(path_)) << Subjects(a);
    ToolCopy after = Open();
    EXPECT_EQ(after.records->fDesktopDropRecord, 5);
    EXPECT_EQ(after.controls.RowText(4), fw::Text("Five"));
    EXPECT_EQ(after.controls.RowText(7), fw::Text("R7"));

    // A moves its default up while B moves another record: the default follows its record.
    ToolCopy c = Open(), d = Open();
    c.Move(4, -1);
    ASSERT_TRUE(c.Save(path_));
    d.Move(7, -1);
    ASSERT_TRUE(d.Save(path_)) << Subjects(d);
    ToolCopy last = Open();
    EXPECT_EQ(last.controls.RowText(3), fw::Text("Five"));
    EXPECT_EQ(last.records->fDesktopDropRecord, 4);
    EXPECT_EQ(last.controls.RowText(6), fw::Text("R7"));
}

// Each kind of conflict: refused with nothing written, named with what the other copy did;
// then settled either way.
TEST_F(RecordsMergeTest, ConflictsAreNamedAndSettledEitherWay) {
    struct Case {
        const char* what;
        std::function<void(ToolCopy&)> theirs, mine;
        std::string named;
        std::function<void(const ToolCopy& after, bool tookTheirs)> check;
    } cases[] = {
        {"one field on both sides", [](ToolCopy& t) { t.Edit(0, kOutput, "/t/out"); },
         [](ToolCopy& m) { m.Edit(0, kOutput, "/m/out"); },
         "\"Base\" in row 1: the other copy changed its \"Output\" to \"/t/out\"",
         [](const ToolCopy& after, bool theirs) {
             EXPECT_EQ(after.records->Value(kOutput, 1), fw::Text(theirs ? "/t/out" : "/m/out"));
         }},
        {"renamed on both sides", [](ToolCopy& t) { t.Rename(0, "T"); },
         [](ToolCopy& m) { m.Rename(0, "M"); }, "\"M\" in row 1: the other copy renamed it \"T\"",
         [](const ToolCopy& after, bool theirs) {
             EXPECT_EQ(after.controls.RowText(0), fw::Text(theirs ? "T" : "M"));
         }},
        {"cleared and reused there, edited here",
         [](ToolCopy& t) {
             t.Clear(0);
             t.Rename(0, "New");
             t.Edit(0, kApplication, "/new/app");
         },
         [](ToolCopy& m) { m.Edit(0, kOutput, "/m/out"); },
         "\"Base\" in row 1: the other copy cleared it and made the row \"New\"",
         [](const ToolCopy& after, bool theirs) {
             EXPECT_EQ(after.controls.RowText(0), fw::Text(theirs ? "New" : "Base"));
             EXPECT_EQ(after.records->Value(kOutput, 1), fw::Text(theirs ? "" : "/m/out"));
             EXPECT_EQ(after.records->Value(kApplication, 1), fw::Text(theirs ? "/new/app" : "/base/app"));
         }},
        {"edited there, cleared here", [](ToolCopy& t) { t.Edit(0, kOutput, "/t/out"); },
         [](ToolCopy& m) { m.Clear(0); },
         "\"Base\" in row 1, cleared in this copy: the other copy changed its \"Output\" to \"/t/out\"",
         [](const ToolCopy& after, bool theirs) {
             EXPECT_EQ(after.controls.RowText(0), fw::Text(theirs ? "Base" : "Unused-1"));
             EXPECT_EQ(after.records->Value(kOutput, 1), fw::Text(theirs ? "/t/out" : ""));
         }},
        {"cleared and reused on both sides",
         [](ToolCopy& t) {
             t.Clear(0);
             t.Rename(0, "T");
         },
         [](ToolCopy& m) {
             m.Clear(0);
             m.Rename(0, "M");
         },
         "\"Base\" in row 1, cleared in this copy and made \"M\": the other copy cleared it too and made it "
         "\"T\"",
         [](const ToolCopy& after, bool theirs) {
             EXPECT_EQ(after.controls.RowText(0), fw::Text(theirs ? "T" : "M"));
         }},
        {"the default on both sides", [](ToolCopy& t) { t.SetDefault(0, true); },
         [](ToolCopy& m) { m.SetDefault(2, true); },
         "The default record: the other copy made \"Base\" the default",
         [](const ToolCopy& after, bool theirs) {
             EXPECT_EQ(after.records->fDesktopDropRecord, theirs ? 1 : 3);
         }},
        {"the shared value on both sides", [](ToolCopy& t) { t.tool = "/t/tool"; },
         [](ToolCopy& m) { m.tool = "/m/tool"; },
         "\"AppImageTool\": the other copy changed it to \"/t/tool\"",
         [](const ToolCopy& after, bool theirs) {
             EXPECT_EQ(after.tool, fw::Text(theirs ? "/t/tool" : "/m/tool"));
         }},
    };
    for (const Case& c : cases) {
        for (bool takeTheirs : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (takeTheirs ? ", taking theirs" : ", keeping mine"));
            SaveBase();
            ToolCopy t = Open(), m = Open();
            c.theirs(t);
            ASSERT_TRUE(t.Save(path_));
            c.mine(m);
            m.Edit(9, kSource, "/unrelated"); // an edit of the same copy that conflicts with nothing
            const std::string before = TempTree::Read(path_);
            EXPECT_FALSE(m.Save(path_));
            EXPECT_EQ(TempTree::Read(path_), before) << "a refused save writes nothing";
            EXPECT_EQ(Subjects(m), c.named + "\n");
            EXPECT_FALSE(m.Save(path_)) << "refused again while nothing is chosen";
            ASSERT_TRUE(m.Save(path_, takeTheirs ? ConflictChoice::TakeTheirs : ConflictChoice::KeepMine));
            const ToolCopy after = Open();
            c.check(after, takeTheirs);
            EXPECT_EQ(after.records->Value(kSource, 10), fw::Text("/unrelated"));
            m.Edit(10, kSource, "/later");
            EXPECT_TRUE(m.Save(path_)) << "later saves go through";
            std::remove(path_.c_str());
        }
    }
}

// A choice settles only the conflicts it was made for: when another save came in since, the
// save is refused again, naming what now conflicts.
TEST_F(RecordsMergeTest, AChoiceMadeForAnOlderVersionIsAskedAgain) {
    SaveBase();
    ToolCopy t = Open(), u = Open(), m = Open();
    t.Edit(0, kOutput, "/t/out");
    ASSERT_TRUE(t.Save(path_));
    m.Edit(0, kOutput, "/m/out");
    m.Edit(1, kOutput, "/m/out2");
    ASSERT_FALSE(m.Save(path_));
    u.Edit(1, kOutput, "/u/out2");
    ASSERT_TRUE(u.Save(path_));
    EXPECT_FALSE(m.Save(path_, ConflictChoice::KeepMine));
    EXPECT_EQ(m.file->Conflicts().size(), 2u) << Subjects(m);
    EXPECT_TRUE(m.Save(path_, ConflictChoice::KeepMine));
    EXPECT_EQ(Open().records->Value(kOutput, 2), fw::Text("/m/out2"));
}

// A record without an identity (in a file written before records had them, too), or with one
// that another record also holds, gets one that no other holds, the same in every copy that
// reads the file; the rest keep theirs.
TEST_F(RecordsMergeTest, IdentitiesAreReadAndGivenAlike) {
    const std::vector<std::string> files{
        "<Sarnfold><Records><Record RecordName=\"A\"/><Record RecordName=\"B\"/></Records></Sarnfold>",
        "<Sarnfold><Records><Record RecordName=\"A\" RecordId=\"2\"/>"
        "<Record RecordName=\"B\" RecordId=\"2\"/><Record RecordName=\"C\" RecordId=\"x\"/>"
        "<Record RecordName=\"D\" RecordId=\"18446744073709551615\"/>"
        "<Record RecordName=\"E\" RecordId=\"18446744073709551616\"/>"
        "<Record RecordName=\"F\" RecordId=\"-3\"/><Record RecordName=\"G\" RecordId=\"7\"/>"
        "</Records></Sarnfold>"};
    for (const std::string& file : files) {
        tree_.Write("Sarnfold.ini", file);
        ToolCopy one = Open(), two = Open();
        std::set<uint64_t> ids;
        for (int64_t n = 1; n <= 200; ++n) {
            ids.insert(one.records->Id(n));
            EXPECT_EQ(one.records->Id(n), two.records->Id(n));
        }
        EXPECT_EQ(ids.size(), 200u);
        EXPECT_EQ(ids.count(2), 0u) << "an identity two records hold is kept by neither";
    }
    ToolCopy one = Open();
    EXPECT_EQ(one.records->Id(4), 18446744073709551615u);
    EXPECT_EQ(one.records->Id(7), 7u);
    const uint64_t given = one.records->Id(1);
    ASSERT_TRUE(one.Save(path_));
    EXPECT_EQ(Open().records->Id(4), 18446744073709551615u) << "written back whole";
    EXPECT_EQ(Open().records->Id(1), given);
    std::set<uint64_t> ids;
    for (int64_t n = 1; n <= 200; ++n)
        ids.insert(one.records->Id(n));
    one.Clear(0);
    EXPECT_EQ(ids.count(one.records->Id(1)), 0u) << "a cleared row holds a new record";
}

// Cases the merge once got wrong, or could have. A record written by hand without an identity
// never takes one that a copy still knows for another record: the positional identity of a
// record cleared since is not given again. And another version written in the same clock
// tick, over the same inode and at the same size, is still told apart by its bytes.
TEST_F(RecordsMergeTest, IdentitiesAndVersionsAreNeverTakenForOthers) {
    SaveBase();
    {
        ToolCopy c = Open(), a = Open();
        a.Clear(2);
        a.Rename(2, "Hand");
        ASSERT_TRUE(a.Save(path_));
        std::string text = TempTree::Read(path_);
        const size_t at = text.find(" RecordId=\"", text.find("RecordName=\"Hand\""));
        text.erase(at, text.find('"', at + 11) + 1 - at);
        tree_.Write("Sarnfold.ini", text);
        c.Edit(2, kOutput, "/c/out");
        EXPECT_FALSE(c.Save(path_)) << "the edit of the cleared record does not land on the hand-written one";
        EXPECT_EQ(Subjects(c),
                  "\"Unused-3\" in row 3: the other copy cleared it and made the row \"Hand\"\n");
    }
    std::remove(path_.c_str());
    SaveBase();
    ToolCopy mine = Open();
    struct stat before {};
    ASSERT_EQ(stat(path_.c_str(), &before), 0);
    std::string text = TempTree::Read(path_);
    text.replace(text.find("/base/app"), 9, "/othr/app");
    { // rewritten in place, and its time set back
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
    mine.Edit(1, kSource, "/mine");
    ASSERT_TRUE(mine.Save(path_));
    const ToolCopy after = Open();
    EXPECT_EQ(after.records->Value(kApplication, 1), fw::Text("/othr/app")) << "the other version was merged";
    EXPECT_EQ(after.records->Value(kSource, 2), fw::Text("/mine"));
}

// A 201st record added by hand while a copy is open: that copy's save says so, naming the
// copy of the file kept beside it.
TEST_F(RecordsMergeTest, ASaveOverMoreThan200RecordsSaysSo) {
    SaveBase();
    ToolCopy copy = Open();
    std::string text = TempTree::Read(path_);
    const std::string end = "</Records>";
    text.insert(text.find(end), "\t<Record RecordName=\"Extra\"/>\r");
    tree_.Write("Sarnfold.ini", text);
    copy.Edit(1, kSource, "/mine");
    ASSERT_TRUE(copy.Save(path_)) << copy.file->WriteError().ToUTF8();
    const std::string notice = copy.file->WriteNotice().ToUTF8();
    EXPECT_NE(notice.find("more records than the 200"), std::string::npos) << notice;
    EXPECT_NE(notice.find(path_ + ".unreadable"), std::string::npos) << notice;
    EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), text);
    const ToolCopy after = Open();
    EXPECT_EQ(after.records->Value(kSource, 2), fw::Text("/mine"));
    EXPECT_EQ(after.records->Value(kApplication, 1), fw::Text("/base/app"));
    ASSERT_TRUE(copy.Save(path_));
    EXPECT_EQ(copy.file->WriteNotice(), fw::Text()) << "said once";
}

// A file cut short is never merged, whatever else it holds that the save does not keep: the value
// it ends in is not taken for the other copy's, and this copy's records go in.
TEST_F(RecordsMergeTest, ACutFileIsNotMergedWhateverElseItHolds) {
    for (const char* beside : {"", "<CodeSign>yes</CodeSign>", "<Note/>", "<Output mode=\"x\"/>"}) {
        SCOPED_TRACE(beside);
        SaveBase();
        ToolCopy copy = Open();
        std::string text = TempTree::Read(path_);
        const size_t app = text.find("<Application>/base/app");
        ASSERT_NE(app, std::string::npos);
        text = text.substr(0, app) + beside + "<Application>/base/a";
        tree_.Write("Sarnfold.ini", text);
        copy.Edit(1, kSource, "/mine");
        ASSERT_TRUE(copy.Save(path_)) << copy.file->WriteError().ToUTF8();
        EXPECT_EQ(TempTree::Read(path_ + ".unreadable"), text);
        const ToolCopy after = Open();
        EXPECT_EQ(after.records->Value(kApplication, 1), fw::Text("/base/app"));
        EXPECT_EQ(after.records->Value(kSource, 2), fw::Text("/mine"));
        std::remove((path_ + ".unreadable").c_str());
    }
}

// Identities a hand edit made untrustworthy never carry a copy's edit onto another record: a
// RecordId written on two records (the copy above the record it was taken from), and records
// reordered by hand in a file written before records had identities. Either way the edit of
// the record the copy knew is refused as a conflict, or lands on that record.
TEST_F(RecordsMergeTest, HandEditedIdentitiesNeverCarryAnEditToAnotherRecord) {
    // Sets record `into`'s RecordId to record `from`'s in the file's text.
    const auto copyId = [](std::string text, int from, int into) {
        std::vector<size_t> at;
        for (size_t p = text.find(" RecordId=\""); p != std::string::npos;
             p = text.find(" RecordId=\"", p + 1))
            at.push_back(p + 11);
        const std::string id = text.substr(at.at(from), text.find('"', at.at(from)) - at.at(from));
        return text.replace(at.at(into), text.find('"', at.at(into)) - at.at(into), id);
    };
    const auto legacySwap = [](std::string) {
        std::string text = "<Sarnfold><Records><Record RecordName=\"Second\"/><Record RecordName=\"Base\">"
                           "<Application>/base/app</Application></Record>";
        for (int n = 3; n <= 200; ++n)
            text += "<Record RecordName=\"Unused-" + std::to_string(n) + "\"/>";
        return text + "</Records></Sarnfold>";
    };
    struct Case {
        const char* what;
        std::function<void()> before; // the file the copy opens
        std::function<std::string(std::string)> hand;
    } cases[] = {
        {"a record's identity copied onto the record above it", [this] { SaveBase(); },
         [&](std::string text) { return copyId(std::move(text), 1, 0); }},
        {"records of a file without identities swapped",
         [this] {
             tree_.Write("Sarnfold.ini", "<Sarnfold><Records><Record RecordName=\"Base\"><Application>"
                                         "/base/app</Application></Record><Record RecordName=\"Second\"/>"
                                         "</Records></Sarnfold>");
         },
         legacySwap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(path_.c_str());
        c.before();
        ToolCopy copy = Open();
        tree_.Write("Sarnfold.ini", c.hand(TempTree::Read(path_)));
        copy.Edit(1, kOutput, "/copy/out"); // the record in row 2, empty in the file the copy read
        if (!copy.Save(path_)) continue;    // refused: nothing landed anywhere
        const ToolCopy after = Open();
        for (int64_t n = 1; n <= 2; ++n) {
            if (after.records->Value(kOutput, n) == fw::Text("/copy/out")) {
                EXPECT_NE(after.records->Value(kApplication, n), fw::Text("/base/app"))
                    << "the edit landed on \"Base\"";
            }
        }
    }
}

// A version that another copy writes while this one saves is merged, never replaced: a save
// looks at the file only once it holds the lock on the file's folder, and keeps it until its
// write is done. Here the test holds the lock, waits until the save waits for it, and writes
// the other version meanwhile.
TEST_F(RecordsMergeTest, AVersionWrittenDuringASaveIsMergedNotReplaced) {
    SaveBase();
    ToolCopy mine = Open();
    mine.Edit(1, kSource, "/mine");
    std::string other = TempTree::Read(path_);
    other.replace(other.find("/base/app"), 9, "/othr/app");
    const int folder = open(tree_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    std::atomic<bool> saved = false, done = false, waiting = false;
    mine.file->SetLockWait([&waiting](int milliseconds) {
        waiting = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    });
    std::thread save([&] {
        saved = mine.Save(path_);
        done = true;
    });
    while (!done && !waiting)
        std::this_thread::yield();
    EXPECT_FALSE(done) << "the save went on without the lock";
    tree_.Write("Sarnfold.ini", other);
    close(folder);
    save.join();
    ASSERT_TRUE(saved) << mine.file->WriteError().ToUTF8();
    const ToolCopy after = Open();
    EXPECT_EQ(after.records->Value(kApplication, 1), fw::Text("/othr/app")) << "the other version was merged";
    EXPECT_EQ(after.records->Value(kSource, 2), fw::Text("/mine"));
}

} // namespace
