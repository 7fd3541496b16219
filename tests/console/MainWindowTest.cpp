// The console window: its design, and Write, Read, Run, Init and Clear Response on a
// control file kept in a test folder.
#include "console/MainWindow.h"
#include "console/ControlFile.h"
#include "framework/core/MessageBox.h"
#include "kit/KitFiles.h"
#include "kit/MainMenuBar.h"
#include "tests/console/ConsoleWindowFixture.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks the window's fixed frame: a 918 by 410 window that cannot be resized, with close and
// minimize boxes but no maximize or full-screen button, no stored position, the shared menu bar,
// and every menu item the window reaches already created.
TEST_F(ConsoleWindow, WindowDesign) {
    EXPECT_EQ(window->Title(), fw::Text("Ferrowind"));
    EXPECT_EQ(window->Width(), 918);
    EXPECT_EQ(window->Height(), 410);
    EXPECT_FALSE(window->Resizable);
    EXPECT_TRUE(window->CloseBox);
    EXPECT_TRUE(window->MinimizeBox);
    EXPECT_FALSE(window->MaximizeBox);
    EXPECT_FALSE(window->FullScreenButton);
    EXPECT_FALSE(window->HasPosition()) << "placed where the platform places new windows";
    // Compares pointers, so the window must hold the very object MainMenuBar::Shared() returns.
    EXPECT_EQ(window->GetMenuBar(), MainMenuBar::Shared()) << "the program's one menu bar";
    // ASSERT ends the test if Quit is missing; the loop below uses EXPECT, so every missing item
    // is reported, not only the first.
    ASSERT_NE(window->FileQuit(), nullptr);
    for (auto* item : {window->EditMenu(), window->EditSelectAll(), window->EditSeparator2(),
                       window->EditClear(), window->EditPaste(), window->EditCopy(), window->EditCut(),
                       window->EditSeparator1(), window->EditUndo(), window->FileMenu()})
        EXPECT_NE(item, nullptr);
}

// Checks each control's index in Controls() against its TabIndex, so moving a control in the
// window or a row in the table below breaks this test.
TEST_F(ConsoleWindow, ControlsInTheirOrderAndPlaces) {
    struct Expected {
        const char* name;
        const char* text;
        int left, top, width, height;
        double points;
    };
    // Rows follow Controls() order, not screen order; the two labels and two text fields expect a
    // text size of 12, and the buttons expect the value 0.
    const Expected rows[] = {
        {"RequestMessageEdit", "", 20, 46, 590, 34, 12},
        {"StaticText1", "Request Message:", 20, 14, 123, 30, 12},
        {"ResponseMessageEdit", "", 20, 128, 878, 262, 12},
        {"StaticText2", "Response Message:", 20, 84, 116, 34, 12},
        {"ClearResponseBtn", "Clear Response", 143, 84, 140, 34, 0},
        {"RequestBtn", "Write", 694, 46, 70, 34, 0},
        {"RunBtn", "Run", 766, 46, 70, 34, 0},
        {"ResponseBtn", "Read", 838, 46, 70, 34, 0},
        {"CheckBtn", "Init", 622, 46, 70, 34, 0},
    };
    const auto& controls = window->Controls();
    // ASSERT keeps the loop from indexing rows past its end when the window has a different number
    // of controls.
    ASSERT_EQ(controls.size(), std::size(rows));
    for (size_t i = 0; i < controls.size(); ++i) {
        const Expected& e = rows[i];
        SCOPED_TRACE(e.name);
        // A control that is not a RectControl ends the whole test here, so the controls after it
        // are not checked.
        auto* c = dynamic_cast<fw::RectControl*>(controls[i].get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Name(), fw::Text(e.name));
        EXPECT_EQ(c->TabIndex, static_cast<int>(i));
        // Comparing two arrays reports all four bounds in one failure message.
        EXPECT_EQ((std::array{c->Left(), c->Top(), c->Width(), c->Height()}),
                  (std::array{e.left, e.top, e.width, e.height}));
        EXPECT_EQ(c->TextFont(), fw::Text("System"));
        EXPECT_EQ(c->TextSize(), e.points);
        fw::Text text;
        // The casts are tried in this order; a control of none of these four kinds leaves text
        // empty, so it passes only where its row expects "".
        if (auto* l = dynamic_cast<fw::Label*>(c)) {
            text = l->GetText();
            EXPECT_FALSE(l->TabStop || l->Selectable || l->Multiline);
        } else if (auto* b = dynamic_cast<fw::PushButton*>(c)) {
            text = b->Caption();
            EXPECT_FALSE(b->Default || b->Cancel) << "Return and Escape press no button";
        } else if (auto* f = dynamic_cast<fw::TextField*>(c)) {
            text = f->GetText();
        } else if (auto* a = dynamic_cast<fw::TextArea*>(c)) {
            text = a->GetText();
        }
        EXPECT_EQ(text, fw::Text(e.text));
    }
    auto* request = window->RequestMessageEdit();
    // 4096 is also the length of the longest request in the Write test below, so that request is
    // the longest the field accepts.
    EXPECT_EQ(request->MaximumCharacters, 4096);
    EXPECT_FALSE(request->ReadOnly || request->Password);
    auto* response = window->ResponseMessageEdit();
    EXPECT_TRUE(response->ReadOnly && response->ScrollbarVertical && response->Border);
    EXPECT_FALSE(response->ScrollbarHorizontal);
}

// Write stores "REQUEST:" followed by the request's UTF-8 bytes, with no trimming and no
// terminator. For example, an empty request gives exactly the eight bytes "REQUEST:", and the tab
// and spaces in the padded case are kept.
TEST_F(ConsoleWindow, WriteStoresThePrefixAndTheRequestAsUtf8Exactly) {
    const std::string long4096(4096, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"ECHO;hello", "REQUEST:ECHO;hello"},
        {"", "REQUEST:"},
        {"  padded;\t ", "REQUEST:  padded;\t "},
        {"ECHO;Grüße, 日本, ✓", "REQUEST:ECHO;Gr\xC3\xBC\xC3\x9F"
                                "e, \xE6\x97\xA5\xE6\x9C\xAC, \xE2\x9C\x93"},
        {long4096, "REQUEST:" + long4096},
    };
    for (const auto& [request, bytes] : cases) {
        fs::remove(ControlPath()); // the runtime took the request before: the file is gone
        Write(request);
        EXPECT_EQ(TempFolder::Read(ControlPath()), bytes);
    }
    // After five writes the test folder holds only one entry, the control file.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1)
        << "the file is replaced, no temporary file is left behind";
    struct stat st {};
    ASSERT_EQ(stat(ControlPath().c_str(), &st), 0);
    // Only the owner read and write bits may be set on the file the last Write left.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// With folderExists false, Write creates nothing and leaves the response field as it was. It shows
// one message: the file's path joined to kFolderMissing.
TEST_F(ConsoleWindow, WriteLeavesTheResponseFieldAndDoesNothingWithoutTheFolder) {
    window->ResponseMessageEdit()->SetText("earlier");
    window->folderExists = false;
    // recorder.messages holds what the window presents from this point on; the other tests read it
    // the same way.
    fw::RecordingPresenter recorder;
    Write("ECHO;hello");
    EXPECT_FALSE(fs::exists(ControlPath()));
    EXPECT_EQ(Response(), "earlier");
    EXPECT_EQ(recorder.messages,
              std::vector<fw::Text>{fw::Text(ControlPath() + ": " + ControlFile::kFolderMissing)})
        << "a Write that wrote nothing does not look like one that worked";
}

// The link is replaced by a regular file holding the request, so the file the link pointed to
// keeps its old content.
TEST_F(ConsoleWindow, WriteReplacesALinkInsteadOfWritingThroughIt) {
    const std::string target = temp.Write("elsewhere", "untouched");
    fs::create_symlink(target, ControlPath());
    Write("ECHO;hello");
    EXPECT_EQ(TempFolder::Read(target), "untouched");
    EXPECT_FALSE(fs::is_symlink(ControlPath()));
    EXPECT_EQ(TempFolder::Read(ControlPath()), "REQUEST:ECHO;hello");
}

// Read matches the prefix without regard to case ("response:" works) and shows the rest byte for
// byte, keeping line endings and NUL bytes. A file that is not UTF-8 is read as MacRoman; for
// example, byte A5 is shown as a bullet. Every other content shows Invalid() with its reason in
// parentheses.
TEST_F(ConsoleWindow, ReadShowsTheReplyOrTheInvalidTextAndUsesTheFileUp) {
    const std::pair<std::string, std::string> cases[] = {
        {"RESPONSE:hello", "hello"},
        {"response:Mixed Case", "Mixed Case"},
        {"RESPONSE:", ""},
        {"RESPONSE:one\ntwo\r\nthree\rfour", "one\ntwo\r\nthree\rfour"},
        {"RESPONSE:Gr\xC3\xBC\xC3\x9F"
         "e",
         "Grüße"},
        {"RESPONSE:\xA5 bullet", "\xE2\x80\xA2 bullet"}, // not UTF-8: read as MacRoman
        {std::string("RESPONSE:ab\0cd", 14), std::string("ab\0cd", 5)},
        {std::string("RESPONSE:\0", 10), std::string("\0", 1)},
        {"REQUEST:ECHO;hello", Invalid() + " (the file held a request, not a reply)"},
        {"", Invalid() + " (the file was empty)"},
        {"RESPONSE", Invalid() + " (the file held neither a request nor a reply)"},
        {" RESPONSE:hello", Invalid() + " (the file held neither a request nor a reply)"},
        // A request as the runtime reads it: characters, "ſ" folded to "s"; but the whole file
        // read as MacRoman where it is not UTF-8.
        {"REQUE\xC5\xBFT:ECHO;x", Invalid() + " (the file held a request, not a reply)"},
        {"REQUE\xC5\xBFT:ECHO;\xFF", Invalid() + " (the file held neither a request nor a reply)"},
    };
    for (const auto& [content, shown] : cases) {
        SCOPED_TRACE(content);
        // The field is reset before each case, so a Read that left the field unchanged would still
        // show "earlier" and fail.
        window->ResponseMessageEdit()->SetText("earlier");
        ReadWith(content);
        EXPECT_EQ(Response(), shown);
        // The file is used up in every case, including a request, an empty file or a file holding
        // neither.
        EXPECT_FALSE(fs::exists(ControlPath()));
    }
    // With no file left, Read shows Invalid() alone, with no reason added.
    window->ResponseBtn()->Push();
    EXPECT_EQ(Response(), Invalid()) << "a second Read finds no file";
}

// With folderExists false, Read leaves both the file and the field alone and shows the same
// missing-folder message as Write.
TEST_F(ConsoleWindow, ReadDoesNothingWithoutTheFolder) {
    temp.Write("Control.data", "RESPONSE:hello");
    window->ResponseMessageEdit()->SetText("earlier");
    window->folderExists = false;
    fw::RecordingPresenter recorder;
    window->ResponseBtn()->Push();
    EXPECT_EQ(Response(), "earlier");
    EXPECT_TRUE(fs::exists(ControlPath()));
    EXPECT_EQ(recorder.messages,
              std::vector<fw::Text>{fw::Text(ControlPath() + ": " + ControlFile::kFolderMissing)})
        << "the last reply shown is not taken for a new one";
}

// A file Read refuses is named with its reason and left where it is; only a regular file
// that was read is used up.
TEST_F(ConsoleWindow, ReadRefusesWithTheReasonAndLeavesWhatItRefused) {
    // target is reached through a link, and own through a second hard link. limit is exactly
    // kMaxBytes long: the 9 bytes of "RESPONSE:" plus kMaxBytes - 9 letters. Adding one more byte
    // makes the TooLarge case.
    const std::string target = temp.Write("reply", "RESPONSE:through a link");
    const std::string own = temp.Write("own-file", "RESPONSE:forged");
    const std::string limit = "RESPONSE:" + std::string(ControlFile::kMaxBytes - 9, 'a');
    struct Case {
        const char* what;
        std::function<void()> make;
        fw::ReadRefusal reason;
    };
    const Case cases[] = {
        {"a link", [&] { fs::create_symlink(target, ControlPath()); }, fw::ReadRefusal::Link},
        {"a FIFO (never opened for reading)", [&] { ASSERT_EQ(mkfifo(ControlPath().c_str(), 0600), 0); },
         fw::ReadRefusal::NotRegular},
        {"a second name of a file", [&] { ASSERT_EQ(link(own.c_str(), ControlPath().c_str()), 0); },
         fw::ReadRefusal::HardLinked},
        {"a file over 16 MiB", [&] { temp.Write("Control.data", limit + "a"); }, fw::ReadRefusal::TooLarge},
        {"another user's file",
         [&] {
             // Only root can give a file away; without root, this case creates nothing, and the
             // check below then skips it.
             if (geteuid() != 0) return;
             temp.Write("Control.data", "RESPONSE:planted");
             // 65534 is the same uid the other test file names kNobody, a user other than the one
             // running the test.
             ASSERT_EQ(chown(ControlPath().c_str(), 65534, 65534), 0);
         },
         fw::ReadRefusal::WrongOwner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // symlink_status does not follow links, so a link, even one that points nowhere, counts as
        // present.
        if (!fs::exists(fs::symlink_status(ControlPath()))) continue; // another user's file needs root
        fw::RecordingPresenter recorder;
        window->ResponseBtn()->Push();
        // A refusal shows Invalid() and the reason's text in parentheses, and it raises no message
        // box.
        EXPECT_EQ(Response(), Invalid() + " (" + fw::RefusalText(c.reason) + ")");
        EXPECT_TRUE(fs::exists(fs::symlink_status(ControlPath()))) << "left in place";
        EXPECT_TRUE(recorder.messages.empty());
        // fs::remove removes the link or name itself, not its target, so the next case starts with
        // an empty path.
        fs::remove(ControlPath());
    }
    // Neither file reached through a link or a second name was read away or changed.
    EXPECT_EQ(TempFolder::Read(target), "RESPONSE:through a link");
    EXPECT_EQ(TempFolder::Read(own), "RESPONSE:forged");
    ReadWith(limit);
    // For a file of exactly kMaxBytes, the field shows everything after the 9-byte prefix.
    EXPECT_EQ(Response().size(), limit.size() - 9) << "a file of exactly 16 MiB is read";
    EXPECT_FALSE(fs::exists(ControlPath()));
}

// Clear Response only empties the field; the reply still waiting in the file stays for a later
// Read.
TEST_F(ConsoleWindow, ClearResponseEmptiesTheFieldAndLeavesTheFile) {
    temp.Write("Control.data", "RESPONSE:waiting");
    window->ResponseMessageEdit()->SetText("shown");
    window->ClearResponseBtn()->Push();
    EXPECT_EQ(Response(), "");
    EXPECT_EQ(TempFolder::Read(ControlPath()), "RESPONSE:waiting");
}

// Run looks for "TernvaleRT" under the application path, and when it is missing shows one message
// naming the full path it tried.
TEST_F(ConsoleWindow, RunWithoutTheRuntimeBesideTheConsoleSaysWhereItLooked) {
    const fw::Text path = ViewConst::GetApplicationPath() + "TernvaleRT";
    // If a runtime sat beside the test program, pressing Run would start it, so the test refuses
    // to continue.
    ASSERT_FALSE(fs::exists(path.ToUTF8())) << "the test program's folder holds no runtime";
    fw::RecordingPresenter recorder;
    window->RunBtn()->Push();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], fw::Text("Executable not found: ") + path);
}

// Init always empties the field, but the expected message count depends on the machine. If
// ControlFile::kFolder is missing, Init runs Run, which finds no runtime and shows one message. If
// the folder is there, Init shows nothing.
TEST_F(ConsoleWindow, InitStartsTheRuntimeOnlyWithoutTheSharedFolderAndEmptiesTheField) {
    fw::RecordingPresenter recorder;
    window->ResponseMessageEdit()->SetText("shown");
    window->CheckBtn()->Push();
    EXPECT_EQ(Response(), "");
    const bool folderMissing = !fs::is_directory(ControlFile::kFolder);
    ASSERT_EQ(recorder.messages.size(), folderMissing ? 1u : 0u)
        << "with the folder missing, Run runs (and finds no runtime beside the test program)";
}

} // namespace

namespace {

// A request that cannot be written is not lost without a word.
TEST_F(ConsoleWindow, WriteThatFailsShowsThePathAndTheReason) {
    // A folder at the control file's path makes Write fail; the message is the path followed by
    // the system's error text, and the folder is left in place.
    fs::create_directories(ControlPath() + "/in-the-way");
    fw::RecordingPresenter recorder;
    Write("ECHO;hello");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], fw::Text(ControlPath() + ": Is a directory"));
    EXPECT_TRUE(fs::is_directory(ControlPath()));

    // Once the folder is gone, the second Write succeeds, and the message count stays at one.
    fs::remove_all(ControlPath());
    Write("ECHO;hello");
    EXPECT_EQ(recorder.messages.size(), 1u) << "a write that works shows nothing";
}

} // namespace

namespace {

// Where the shared folder cannot hold the control file, Write and Read say where and why,
// a missing folder included (Init has it made). Init's runtime makes the folder only in a
// folder that exists, and not where a link points nowhere: those are said as they are.
TEST_F(ConsoleWindow, WriteAndReadSayWhyTheSharedFolderCannotHoldTheFile) {
    // Each case points the console at a folder that cannot hold the file, and Write and Read must
    // show the same message for it. Only a missing folder whose parent exists gets kFolderMissing.
    // A missing parent gives the system's "No such file or directory", and a dangling link gives
    // LinkInPath.
    const std::string file = temp.Write("a-file", "not a folder");
    // The link points at "nowhere", which is never created, so the link is dangling.
    fs::create_directory_symlink(temp / "nowhere", temp / "dangling");
    struct Case {
        std::string folder;
        std::string message;
    };
    const Case cases[] = {
        {file, file + "/Control.data: Not a directory"},
        {file + "/below", file + "/below/Control.data: Not a directory"},
        {temp / "missing", temp / "missing/Control.data: " + ControlFile::kFolderMissing},
        {temp / "missing/ticket", temp / "missing/ticket/Control.data: No such file or directory"},
        {temp / "dangling", temp / "dangling/Control.data: " + fw::RefusalText(fw::ReadRefusal::LinkInPath)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // window->folder decides where the console looks for Control.data.
        window->folder = c.folder;
        window->ResponseMessageEdit()->SetText("earlier");
        // Each button gets its own recorder, so each press must show exactly one message.
        for (auto* button : {window->RequestBtn(), window->ResponseBtn()}) {
            fw::RecordingPresenter recorder;
            button->Push();
            EXPECT_EQ(recorder.messages, std::vector<fw::Text>{fw::Text(c.message)});
        }
        // Read showed its message without reading, so the field still holds "earlier".
        EXPECT_EQ(Response(), "earlier") << "no file was read";
    }
    // The regular file used as a folder was not changed by either button.
    EXPECT_EQ(TempFolder::Read(file), "not a folder");
}

// Nothing is read, removed or replaced through a linked folder: the refusal names the link.
TEST_F(ConsoleWindow, NothingIsReadRemovedOrWrittenThroughALinkedFolder) {
    // "linked" is a link to "real", and the reply sits in "real", so it can be reached only
    // through the link.
    fs::create_directory(temp / "real");
    fs::create_directory_symlink(temp / "real", temp / "linked");
    const std::string held = temp.Write("real/Control.data", "RESPONSE:through the link");
    window->folder = temp / "linked";
    fw::RecordingPresenter recorder;
    window->ResponseBtn()->Push();
    const std::string file = temp / "linked/Control.data";
    // Read puts kInvalidResponse, the path through the link and the LinkInPath reason in the
    // field, and it raises no message box.
    EXPECT_EQ(Response(), std::string(ControlFile::kInvalidResponse) + file + " (" +
                              fw::RefusalText(fw::ReadRefusal::LinkInPath) + ")");
    EXPECT_TRUE(recorder.messages.empty());
    // Write names the link too, not the owner of a file behind it, which it never judged.
    if (geteuid() == 0) {
        // As root, the file behind the link is given to uid 65534, so a message about its owner
        // would differ from the LinkInPath message expected below.
        ASSERT_EQ(chown(held.c_str(), 65534, 65534), 0);
    }
    window->RequestMessageEdit()->SetText("ECHO;mine");
    window->RequestBtn()->Push();
    EXPECT_EQ(recorder.messages,
              std::vector<fw::Text>{fw::Text(file + ": " + fw::RefusalText(fw::ReadRefusal::LinkInPath))});
    // The reply behind the link was neither overwritten by Write nor used up by Read.
    EXPECT_EQ(TempFolder::Read(held), "RESPONSE:through the link");
}

// A folder this user cannot write: Write and Read both say so (root writes everywhere).
TEST_F(ConsoleWindow, WriteAndReadSayWhenTheFolderCannotBeWritten) {
    // Root ignores the permission bits, so none of the refusals below would happen.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    temp.Write("Control.data", "RESPONSE:kept");
    // The owner can still list and read the folder but cannot create or remove entries in it.
    fs::permissions(temp.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const fw::Text denied(ControlPath() + ": Permission denied");
    const fw::Text stays(ControlPath() + ": " + ControlFile::kCannotRemove + " (Permission denied)");
    fw::RecordingPresenter recorder;
    // Read can still show the reply but cannot remove the file, so it shows kCannotRemove; the
    // next Write then fails with the plain system error.
    window->ResponseBtn()->Push();
    EXPECT_EQ(Response(), "kept");
    window->RequestBtn()->Push();
    EXPECT_EQ(recorder.messages, (std::vector<fw::Text>{stays, denied})) << "Read, then Write";
}

} // namespace
