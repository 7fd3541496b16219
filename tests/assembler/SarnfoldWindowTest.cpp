// Sarnfold's main window in-process: its 21 controls in creation and focus order, the
// close request, the run-folder rule of "Build" (the test program's folder holds no
// template, so every build that passes its checks stops at "Skellet Folder Missing") and
// the saves that meet a full file system.
#include "framework/core/EventLoop.h"
#include "kit/RecordingModalPresenter.h"
#include "tests/support/ShownMessages.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolWindowFixture.h"
#include "tools/assembler/App.h"
#include "tools/assembler/AssemblerFields.h"
#include "tools/assembler/MainWindow.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sys/file.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SarnfoldWindowTest : public ::testing::Test, public ToolWindowFixture<App, MainWindow> {
  protected:
    void SetUp() override {
        StartTool(tmp / "config");
        fs::create_directories(tmp / "src");
        tmp.Write("app", "x");
        Open();
    }
    void Fill() {
        window->SourceFolderEdit()->SetText(tmp / "src");
        window->ApplicationEdit()->SetText(tmp / "app");
        window->OutputFolderEdit()->SetText(tmp.Path());
    }
    fw::Text RunFolder() {
        return window->Records().Value(assembler::kRunFolder, window->Records().fLastRecord);
    }

    // The three ways the window saves, each with the buttons of the box a failed save shows.
    struct Saving {
        const char* what;
        std::function<void()> act;
        std::vector<fw::Text> buttons;
    };
    std::vector<Saving> Savings() {
        return {{"Save Database", [this] { window->SaveDatabaseBtn()->Push(); }, {"OK"}},
                {"Build", [this] { window->BuildBtn()->Push(); }, {"OK"}},
                {"quitting, then Cancel",
                 [this] { EXPECT_TRUE(window->Event_CancelClose()); },
                 {"Quit", "Cancel"}}};
    }

    TempFolder tmp;
    RecordingModalPresenter presenter;
};

TEST_F(SarnfoldWindowTest, MakesItsControlsInOrder) {
    EXPECT_EQ(window->Title(), fw::Text("Sarnfold"));
    EXPECT_EQ(window->Width(), 788);
    EXPECT_EQ(window->Height(), 637);
    EXPECT_FALSE(window->Resizable || window->MinimizeBox || window->MaximizeBox);
    std::vector<std::string> names, focus;
    for (const auto& control : window->Controls()) {
        names.push_back(control->Name().ToUTF8());
        auto* rect = dynamic_cast<fw::RectControl*>(control.get());
        if (rect && rect->AcceptsFocus() && rect->TabStop) focus.push_back(names.back());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"StaticText10",     "RecordPopup",      "Label01",
                                               "Label02",          "Label03",          "RecordEdit",
                                               "DefaultCheckBox",  "SourceFolderEdit", "ApplicationEdit",
                                               "OutputFolderEdit", "BuildBtn",         "SelectSourceBtn",
                                               "SelectAppBtn",     "SelectSourceBtn1", "DatabaseBtn",
                                               "SaveDatabaseBtn",  "DownRecordBtn",    "UpRecordBtn",
                                               "ClearRecordBtn",   "GotoBuild",        "VideosBtn"}));
    EXPECT_EQ(focus,
              (std::vector<std::string>{"RecordPopup", "RecordEdit", "DefaultCheckBox", "SourceFolderEdit",
                                        "ApplicationEdit", "OutputFolderEdit", "BuildBtn", "SelectSourceBtn",
                                        "SelectAppBtn", "SelectSourceBtn1", "DatabaseBtn", "SaveDatabaseBtn",
                                        "ClearRecordBtn", "VideosBtn"}));
    EXPECT_EQ(window->GotoBuild()->TextColor(), fw::Color::RGB(0, 128, 255));
    EXPECT_FALSE(window->UpRecordBtn()->Enabled());
    EXPECT_TRUE(window->DownRecordBtn()->Enabled());
}

// A build saves first, then checks the record as saved: a refused record is in the file.
TEST_F(SarnfoldWindowTest, ABuildSavesBeforeItsChecks) {
    window->OutputFolderEdit()->SetText("/out");
    window->BuildBtn()->Push();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].message, fw::Text("Source Folder Path Empty"));
    EXPECT_EQ(window->Records().Value(assembler::kOutput, 1), fw::Text("/out"));
    EXPECT_NE(TempFolder::Read(OptionsPath()).find("<Output>/out</Output>"), std::string::npos);
    EXPECT_TRUE(window->BuildBtn()->Enabled());
}

// Every build saves: the run folder is drawn once, an Output changed in the window is written
// before the build, and a hand edit of the file made while the window is open is taken in and
// is what the build checks and builds.
TEST_F(SarnfoldWindowTest, EveryBuildSavesAndBuildsTheRecordAsSaved) {
    Fill();
    window->BuildBtn()->Push();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].message, fw::Text("Skellet Folder Missing"));
    const fw::Text drawn = RunFolder();
    EXPECT_TRUE(std::regex_match(drawn.Bytes(), std::regex("\\.[1-9][0-9]{5}")));
    EXPECT_NE(TempFolder::Read(OptionsPath()).find("<RunFolder>" + drawn.Bytes() + "</RunFolder>"),
              std::string::npos);
    EXPECT_TRUE(window->BuildBtn()->Enabled());

    fs::create_directories(tmp / "out2");
    window->OutputFolderEdit()->SetText(tmp / "out2");
    window->BuildBtn()->Push();
    EXPECT_EQ(RunFolder(), drawn) << "the run folder is drawn once";
    EXPECT_NE(TempFolder::Read(OptionsPath()).find("<Output>" + (tmp / "out2") + "</Output>"),
              std::string::npos)
        << "an Output changed in the window is saved by the build";

    // A hand edit: the source now names a folder that does not exist.
    std::string text = TempFolder::Read(OptionsPath());
    const std::string from = "<Source>" + (tmp / "src") + "</Source>";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "<Source>" + (tmp / "gone") + "</Source>");
    tmp.Write("config/Brackwell/Sarnfold.ini", text);
    presenter.shown.clear();
    window->BuildBtn()->Push();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].message, fw::Text("Source Folder Missing")) << "the hand edit is built";
    EXPECT_EQ(window->SourceFolderEdit()->GetText(), fw::Text(tmp / "gone")) << "and shown";
}

TEST_F(SarnfoldWindowTest, ClosingSavesTheShownRecord) {
    Fill();
    window->RecordEdit()->SetText("Demo");
    EXPECT_FALSE(window->Event_CancelClose());
    const std::string written = TempFolder::Read(OptionsPath());
    EXPECT_NE(written.find("<Record RecordName=\"Demo\" RecordId=\"1\">\r\t\t<Source>" + (tmp / "src") +
                           "</Source>"),
              std::string::npos);
}

// Two copies of the window on one options file. A save that meets the other copy's change of
// the same field names the record and what the other copy did, and offers the choices:
// "Cancel" saves nothing, "Take Theirs" saves the rest. Quitting with a conflict stays on
// "Cancel" and saves this copy's version on "Keep Mine".
TEST_F(SarnfoldWindowTest, AConflictWithAnotherCopyIsNamedAndSettled) {
    window->RecordEdit()->SetText("Base");
    window->SaveDatabaseBtn()->Push();
    const auto other = window;
    Open();
    const auto mine = window;
    other->OutputFolderEdit()->SetText("/other/out");
    other->SaveDatabaseBtn()->Push();
    mine->RecordPopup()->SetListIndex(1);
    mine->SourceFolderEdit()->SetText("/mine/src2");
    mine->RecordPopup()->SetListIndex(0);
    mine->OutputFolderEdit()->SetText("/mine/out");
    presenter.shown.clear();
    presenter.answers = {"Cancel"};
    mine->SaveDatabaseBtn()->Push();
    ASSERT_EQ(presenter.shown.size(), 1u);
    const std::string message = presenter.shown[0].message.ToUTF8();
    EXPECT_NE(message.find(OptionsPath()), std::string::npos) << message;
    EXPECT_NE(message.find("\"Base\" in row 1: the other copy changed its \"Output\" to \"/other/out\""),
              std::string::npos)
        << message;
    EXPECT_EQ(presenter.shown[0].buttons, (std::vector<fw::Text>{"Take Theirs", "Keep Mine", "Cancel"}));
    EXPECT_EQ(presenter.shown[0].defaultButton, fw::Text("Cancel"));
    EXPECT_EQ(TempFolder::Read(OptionsPath()).find("/mine/src2"), std::string::npos)
        << "Cancel saves nothing";

    presenter.answers = {"Take Theirs"};
    mine->SaveDatabaseBtn()->Push();
    std::string written = TempFolder::Read(OptionsPath());
    EXPECT_NE(written.find("<Output>/other/out</Output>"), std::string::npos);
    EXPECT_NE(written.find("<Source>/mine/src2</Source>"), std::string::npos) << "the rest is saved";
    EXPECT_EQ(mine->OutputFolderEdit()->GetText(), fw::Text("/other/out"))
        << "the window shows what was saved";

    other->OutputFolderEdit()->SetText("/other/2");
    other->SaveDatabaseBtn()->Push();
    mine->OutputFolderEdit()->SetText("/mine/2");
    presenter.shown.clear();
    presenter.answers = {"Cancel"};
    EXPECT_TRUE(mine->Event_CancelClose()) << "Cancel keeps the window";
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].message.ToUTF8().find("Cancel saves nothing and keeps the window open"),
              std::string::npos);
    presenter.answers = {"Keep Mine"};
    EXPECT_FALSE(mine->Event_CancelClose());
    EXPECT_NE(TempFolder::Read(OptionsPath()).find("<Output>/mine/2</Output>"), std::string::npos);
}

// The save before a build meets another copy's change of the same field. "Cancel" builds
// nothing: no box after the conflict's, nothing written, the window as it was. "Take Theirs"
// and "Keep Mine" save, and the build builds what was saved: the other copy's source (which
// is gone: "Source Folder Missing") or this copy's (which passes the checks and stops at the
// missing template).
TEST_F(SarnfoldWindowTest, TheConflictBoxBeforeABuildBuildsOnlyWhatItSaved) {
    const struct {
        const char* answer;
        const char* built; // the second box, or none
        const char* source;
    } cases[] = {{"Cancel", nullptr, "mine"},
                 {"Take Theirs", "Source Folder Missing", "gone"},
                 {"Keep Mine", "Skellet Folder Missing", "mine"}};
    fs::create_directories(tmp / "mine");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto mine = BuildAfterConflict(
            presenter, c.answer, c.built, [this](MainWindow&) { Fill(); },
            [this](MainWindow& w) { w.SourceFolderEdit()->SetText(tmp / "gone"); },
            [this](MainWindow& w) { w.SourceFolderEdit()->SetText(tmp / "mine"); });
        EXPECT_EQ(mine->SourceFolderEdit()->GetText(), fw::Text(tmp / c.source));
        const fw::Text runFolder = mine->Records().Value(assembler::kRunFolder, mine->Records().fLastRecord);
        EXPECT_EQ(runFolder.IsEmpty(), c.built == nullptr) << "a cancelled build draws no run folder";
    }
}

// Thirty records in conflict: the first twelve each on a line of their own, the rest by row.
TEST_F(SarnfoldWindowTest, ManyConflictsAreNamedByRowPastTheFirstTwelve) {
    window->SaveDatabaseBtn()->Push();
    const auto other = window;
    Open();
    const auto mine = window;
    for (const auto& [copy, value] : {std::pair{other, "/other"}, std::pair{mine, "/mine"}}) {
        for (int row = 0; row < 30; ++row) {
            copy->RecordPopup()->SetListIndex(row);
            copy->OutputFolderEdit()->SetText(value);
        }
        if (copy == other) copy->SaveDatabaseBtn()->Push();
    }
    presenter.shown.clear();
    presenter.answers = {"Cancel"};
    mine->SaveDatabaseBtn()->Push();
    ASSERT_EQ(presenter.shown.size(), 1u);
    const std::string message = presenter.shown[0].message.ToUTF8();
    EXPECT_NE(
        message.find("- \"Unused-12\" in row 12: the other copy changed its \"Output\" to \"/other\".\n"),
        std::string::npos)
        << message;
    EXPECT_EQ(message.find("\"Unused-13\""), std::string::npos) << message;
    EXPECT_NE(message.find("- and 18 more records, in rows 13, 14, "), std::string::npos) << message;
    EXPECT_NE(message.find(", 29, 30.\n"), std::string::npos) << message;
}

// A records file with more records than the window keeps: the user is told as the window
// opens, and again at the first save, which keeps the whole file aside and names the copy.
TEST_F(SarnfoldWindowTest, AFileWithTooManyRecordsIsSaidOnceAndKeptAside) {
    std::string text = "<Sarnfold><Records>";
    for (int i = 1; i <= 300; ++i)
        text += "<Record RecordName=\"R" + std::to_string(i) + "\"/>";
    text += "</Records></Sarnfold>";
    tmp.Write("config/Brackwell/Sarnfold.ini", text);
    presenter.shown.clear();
    Open();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(ShownMessages(presenter)[0].find("more records than the 200"), std::string::npos);
    EXPECT_FALSE(window->Event_CancelClose());
    EXPECT_EQ(TempFolder::Read(OptionsPath() + ".unreadable"), text);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_NE(ShownMessages(presenter)[1].find(OptionsPath() + ".unreadable"), std::string::npos);
}

// The options file's folder full: "Save Database", a build and quitting each say so with the
// file's path and the reason, the old file stays whole and the records stay in the window, to
// be saved once there is room; quitting asks and stays unless told to quit.
TEST_F(SarnfoldWindowTest, ASaveOntoAFullFileSystemIsSaid) {
    SmallFileSystem small(tmp / "config", 256 * 1024);
    if (!small.Mounted()) GTEST_SKIP() << "no file system can be mounted here";
    window->SaveDatabaseBtn()->Push();
    ASSERT_TRUE(presenter.shown.empty()) << "a good save says nothing";
    const std::string old = TempFolder::Read(OptionsPath());
    ASSERT_TRUE(small.Fill());
    const std::vector<Saving> cases = Savings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill();
        const std::string source = tmp / "src" + "/" + c.what;
        fs::create_directories(source);
        window->SourceFolderEdit()->SetText(source);
        presenter.shown.clear();
        c.act();
        ASSERT_FALSE(presenter.shown.empty());
        const std::string message = presenter.shown[0].message.ToUTF8();
        EXPECT_NE(message.find(OptionsPath()), std::string::npos) << message;
        EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
        EXPECT_EQ(presenter.shown[0].buttons, c.buttons);
        EXPECT_EQ(window->Records().Value(assembler::kSource, 1), fw::Text(source));
        EXPECT_EQ(TempFolder::Read(OptionsPath()), old);
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(OptionsPath()).parent_path()), {}), 1)
            << "no temporary file is left";
    }
    small.Free();
    presenter.shown.clear();
    window->SaveDatabaseBtn()->Push();
    EXPECT_TRUE(presenter.shown.empty()) << "a good save says nothing";
    EXPECT_NE(TempFolder::Read(OptionsPath()).find(tmp / "src/quitting, then Cancel"), std::string::npos)
        << "the records kept in the window are saved once there is room";

    ASSERT_TRUE(small.Fill());
    presenter.answers = {"Quit"};
    EXPECT_FALSE(window->Event_CancelClose()) << "the user may still quit";
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].defaultButton, fw::Text("Cancel"));
}

// Another program holds the options folder's lock (here, the test) during "Save Database",
// a build and quitting: the window's loop keeps running while each waits, each gives up with
// a box that says another program is saving the options, the edits stay in the window, and
// quitting asks before dropping them. Once the lock is free, the next save writes them.
TEST_F(SarnfoldWindowTest, AHeldLockNeverFreezesTheWindowAndLosesNothing) {
    fw::ResetQuitRequest(); // a test before it in the same process may have quit
    window->SaveDatabaseBtn()->Push();
    const std::string old = TempFolder::Read(OptionsPath());
    toolrecords::ProjectRecordsFile& file = window->OptionsFile();
    file.SetLockWait(file.LockPause(), 500);
    const int held = open(fs::path(OptionsPath()).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const std::vector<Saving> cases = Savings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill();
        window->RecordEdit()->SetText(c.what);
        presenter.shown.clear();
        const auto start = std::chrono::steady_clock::now();
        auto answered = std::make_shared<double>(-1);
        fw::RunLater(100, [answered, start] {
            *answered = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        c.act();
        EXPECT_GE(*answered, 0) << "the window's loop ran while the save waited";
        EXPECT_LT(*answered, 2.0);
        ASSERT_FALSE(presenter.shown.empty());
        const std::string message = presenter.shown[0].message.ToUTF8();
        EXPECT_NE(message.find("Another program is saving the options"), std::string::npos) << message;
        EXPECT_EQ(presenter.shown[0].buttons, c.buttons);
        EXPECT_EQ(window->RecordEdit()->GetText(), fw::Text(c.what)) << "the edits stay in the window";
        EXPECT_EQ(TempFolder::Read(OptionsPath()), old) << "nothing is written without the lock";
    }
    close(held);
    presenter.shown.clear();
    window->SaveDatabaseBtn()->Push();
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_NE(TempFolder::Read(OptionsPath()).find("RecordName=\"quitting, then Cancel\""),
              std::string::npos);
}

// While a build waits for the options folder's lock, the window takes no input at all: a user
// who switches records whenever the window takes input switches nothing, and the build draws
// its run folder in the record it was pressed on. Once the build ends, the window takes input
// again.
TEST_F(SarnfoldWindowTest, TheRecordBuiltIsTheOnePressedOn) {
    fw::ResetQuitRequest();
    window->RecordPopup()->SetListIndex(1);
    Fill();
    window->RecordPopup()->SetListIndex(0);
    Fill();
    window->SaveDatabaseBtn()->Push();
    toolrecords::ProjectRecordsFile& file = window->OptionsFile();
    file.SetLockWait(file.LockPause(), 500);
    const int held = open(fs::path(OptionsPath()).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    auto looked = std::make_shared<bool>(false);
    fw::RunLater(100, [&, looked] {
        *looked = true;
        EXPECT_TRUE(window->InputHeld()) << "the window takes input while the build waits";
        if (!window->InputHeld()) window->RecordPopup()->SetListIndex(1);
    });
    presenter.shown.clear();
    window->BuildBtn()->Push();
    close(held);
    EXPECT_TRUE(*looked) << "the window's loop ran while the build waited";
    EXPECT_EQ(window->Records().fLastRecord, 1);
    EXPECT_FALSE(window->Records().Value(assembler::kRunFolder, 1).IsEmpty());
    EXPECT_TRUE(window->Records().Value(assembler::kRunFolder, 2).IsEmpty());
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown.back().message, fw::Text("Skellet Folder Missing"));
    EXPECT_FALSE(window->InputHeld());
}

} // namespace
