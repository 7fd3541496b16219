// The message table, the error box, the yes/no box and the message window's layout.
#include "kit/KitGlobals.h"
#include "kit/KitMessages.h"
#include "kit/KitModal.h"
#include "kit/MessageModal.h"
#include "kit/RecordingModalPresenter.h"

#include <gtest/gtest.h>

using fw::Text;

// The fixture starts the kit's globals fresh for each test and holds a presenter that records
// every box shown instead of displaying it.
class KitMessages : public ::testing::Test {
  protected:
    // The pending conflict and the error text are cleared because PoseConflictDialog and
    // YesNoDialog read them, so a value left by an earlier test would change which message
    // appears.
    void SetUp() override {
        GlobalsZu::ZuAppInit();
        GlobalsZu::gConflictType = 0;
        GlobalsZu::gErrorString = Text();
    }
    // Resetting the conflict kind keeps a value set in one test from reaching any later test.
    void TearDown() override { GlobalsZu::gConflictType = 0; }
    // boxes.shown lists each box in order with its title, message, buttons, default and cancel
    // button; boxes.answers lists the replies handed back, one per box.
    RecordingModalPresenter boxes;
};

// Keys with a title give an upper-case heading, a blank line and the body, while other keys give
// one line. A key with no entry, whether below, between or above the table, gives an empty text,
// and -1 gives the unknown-error text.
TEST_F(KitMessages, BuildsTitledAndPlainTexts) {
    EXPECT_EQ(
        GlobalsZu::MyGetString(1).Bytes(),
        "TOO MANY LINES.\n\nThis file contains more lines of text then this application is configured to "
        "support.");
    EXPECT_EQ(GlobalsZu::MyGetString(6).Bytes(), "Continue search from beginning of document?");
    EXPECT_EQ(GlobalsZu::MyGetString(7).Bytes(), " replacements made.");
    EXPECT_EQ(GlobalsZu::MyGetString(38).Bytes(), "Cannot open or read image file.");
    EXPECT_EQ(GlobalsZu::MyGetString(-1).Bytes(), "UNKNOWN ERROR. ");
    for (int64_t key : {0, 13, 40, -2, 9, 25})
        EXPECT_TRUE(GlobalsZu::MyGetString(key).IsEmpty()) << key;
    // Only the first 21 bytes of keys 27 and 28 are pinned: the heading and the blank line.
    EXPECT_EQ(GlobalsZu::MyGetString(27).Bytes().substr(0, 21), "CANNOT CREATE FILE.\n\n");
    EXPECT_EQ(GlobalsZu::MyGetString(28).Bytes().substr(0, 21), "CANNOT CREATE FILE.\n\n");
    EXPECT_EQ(
        GlobalsZu::MyGetString(30).Bytes(),
        "INVALID DIMENSION.\n\nOriginal dimension restored.  Valid dimension takes the form A or A|B where A "
        "and B are integers.");
}

TEST_F(KitMessages, ErrorBoxShowsThePendingError) {
    // With no conflict pending, kind 0, nothing is shown.
    GlobalsZu::PoseConflictDialog();
    EXPECT_TRUE(boxes.shown.empty());

    // Kind 13 has no message of its own, so the box falls back to the unknown-error text. Posing
    // twice gives two boxes and leaves the kind set, so posing does not consume the conflict.
    GlobalsZu::gConflictType = 13;
    GlobalsZu::PoseConflictDialog();
    GlobalsZu::PoseConflictDialog();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title.Bytes(), "Error Message");
    EXPECT_EQ(boxes.shown[0].message.Bytes(), "UNKNOWN ERROR. ");
    EXPECT_EQ(boxes.shown[0].buttons, std::vector<Text>{Text("OK")});
    EXPECT_EQ(boxes.shown[0].defaultButton.Bytes(), "OK");
    EXPECT_EQ(GlobalsZu::gConflictType, 13);

    // A kind outside the table takes its message from gErrorString as it stands, line ends
    // included. An empty error string gives an empty message, not the unknown-error fallback.
    GlobalsZu::gConflictType = 999;
    GlobalsZu::gErrorString = Text("line 1\r\nline 2");
    GlobalsZu::PoseConflictDialog();
    EXPECT_EQ(boxes.shown.back().message.Bytes(), "line 1\r\nline 2");
    GlobalsZu::gErrorString = Text();
    GlobalsZu::PoseConflictDialog();
    EXPECT_EQ(boxes.shown.back().message.Bytes(), "");
    EXPECT_EQ(boxes.shown.back().buttons, std::vector<Text>{Text("OK")});
    // After the error boxes the shared window's recorded button name is OK and its third button
    // sits at the third slot.
    EXPECT_EQ(MessageModal::Shared()->fBtnName.Bytes(), "OK");
    EXPECT_EQ(MessageModal::Shared()->Btn3().Left(), MessageModal::kSlot3);
}

TEST_F(KitMessages, YesNoBoxAnswersAndUsesAWindowEachTime) {
    // Answers are used in order, one per box: Yes makes YesNoDialog return true, No makes it
    // return false.
    boxes.answers = {Text("Yes"), Text("No")};
    EXPECT_TRUE(ViewConst::YesNoDialog(26));
    EXPECT_FALSE(ViewConst::YesNoDialog(26));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title.Bytes(), "Confirmation");
    EXPECT_EQ(boxes.shown[0].buttons, (std::vector<Text>{Text("Yes"), Text("No")}));
    EXPECT_EQ(boxes.shown[0].defaultButton.Bytes(), "Yes");
    EXPECT_EQ(boxes.shown[0].cancelButton.Bytes(), "No");
    // The message is handed to the presenter in MacRoman form.
    EXPECT_EQ(boxes.shown[0].message.GetEncoding(), fw::Encoding::MacRoman);
    EXPECT_TRUE(ViewConst::YesNoDialog(26)); // the default button: "Yes"
    // The shared window is not used.
    EXPECT_EQ(MessageModal::Shared()->Title().Bytes(), "Error Message");
}

// Unlike the error box, YesNoDialog falls back to the unknown-error text for a key outside the
// table even when gErrorString is empty, and likewise for key 13, which has no entry.
TEST_F(KitMessages, YesNoBoxFallsBackToTheUnknownError) {
    GlobalsZu::gErrorString = Text();
    boxes.answers = {Text("No"), Text("No")};
    EXPECT_FALSE(ViewConst::YesNoDialog(999));
    EXPECT_FALSE(ViewConst::YesNoDialog(13));
    EXPECT_EQ(boxes.shown[0].message.Bytes(), "UNKNOWN ERROR. ");
    EXPECT_EQ(boxes.shown[1].message.Bytes(), "UNKNOWN ERROR. ");
}

// A fresh window shows the design values: three buttons named Btn1 to Btn3 at lefts 288, 380 and
// 472, 92 apart, all visible, none of them default or cancel, and no close box. Each test closes
// the windows it creates.
TEST(KitMessageModal, StartsWithTheDesignLayout) {
    auto w = MessageModal::Create();
    EXPECT_TRUE(w->fBtnName.IsEmpty());
    EXPECT_EQ(w->Title().Bytes(), "Error Message");
    EXPECT_EQ(w->MessageText().GetText().Bytes(), "Label:");
    EXPECT_EQ(w->Width(), 572);
    EXPECT_EQ(w->Height(), 243);
    EXPECT_FALSE(w->CloseBox);
    const int lefts[] = {288, 380, 472};
    int slot = 0;
    for (fw::PushButton* b : {&w->Btn1(), &w->Btn2(), &w->Btn3()}) {
        EXPECT_EQ(b->Caption().Bytes(), "Btn" + std::to_string(slot + 1));
        EXPECT_EQ(b->Left(), lefts[slot++]);
        EXPECT_TRUE(b->Visible());
        EXPECT_FALSE(b->Default || b->Cancel);
    }
    w->Close();
}

// Pushing a button stores its caption at the time of the push, not its design name. It then hides
// the window without closing it, so fBtnName can still be read.
TEST(KitMessageModal, RecordsTheCurrentCaptionAndHides) {
    auto w = MessageModal::Create();
    w->Btn1().SetCaption(Text("Later"));
    w->Btn1().Push();
    EXPECT_EQ(w->fBtnName.Bytes(), "Later");
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(w->IsClosed());
    w->Close();
}

// MessageModalStartSize packs the visible buttons into the rightmost slots, keeping their order.
// For example, with only Btn1 and Btn3 visible, Btn1 moves to 380 and Btn3 stays at 472. Every
// button keeps top 203.
TEST(KitMessageModal, PacksVisibleButtonsToTheRight) {
    struct Case {
        bool v1, v2, v3;
        int left1, left2, left3; // -1: hidden, position does not matter
    };
    const Case cases[] = {
        {true, true, true, 288, 380, 472}, {true, true, false, 380, 472, -1},
        {true, false, true, 380, -1, 472}, {false, true, true, -1, 380, 472},
        {true, false, false, 472, -1, -1}, {false, true, false, -1, 472, -1},
        {false, false, true, -1, -1, 472},
    };
    for (const Case& c : cases) {
        auto w = MessageModal::Create();
        w->Btn1().SetVisible(c.v1);
        w->Btn2().SetVisible(c.v2);
        w->Btn3().SetVisible(c.v3);
        ViewConst::MessageModalStartSize(*w, Text("unused"));
        if (c.left1 >= 0) {
            EXPECT_EQ(w->Btn1().Left(), c.left1);
        }
        if (c.left2 >= 0) {
            EXPECT_EQ(w->Btn2().Left(), c.left2);
        }
        if (c.left3 >= 0) {
            EXPECT_EQ(w->Btn3().Left(), c.left3);
        }
        EXPECT_EQ(w->Btn1().Top(), 203);
        w->Close();
    }
}

// MessageModalEndSize sizes the window by text length. 39 characters add 250 to the width and 150
// to the height, 40 add 60 and 50, and 200 leave the design size. 401 and 601 take 100 and 200 off
// the height. The message area's height and the button row's top move by the same amount, so 401
// gives a window of 143, a text of 77 and a top of 103.
TEST(KitMessageModal, EndSizeFollowsTheTextLength) {
    struct Case {
        int length, dw, dh;
    };
    for (const Case& c :
         {Case{39, 250, 150}, Case{40, 60, 50}, Case{200, 0, 0}, Case{401, 0, -100}, Case{601, 0, -200}}) {
        auto w = MessageModal::Create();
        // Btn2 is moved out of place first, which shows that the end size puts it back in its 380
        // slot.
        w->Btn2().SetBounds(10, 203, 80, 20);
        ViewConst::MessageModalEndSize(*w, Text(std::string(static_cast<size_t>(c.length), 'x')));
        EXPECT_EQ(w->Width(), 572 + c.dw) << c.length;
        EXPECT_EQ(w->Height(), 243 + c.dh) << c.length;
        EXPECT_EQ(w->MessageText().Height(), 177 + c.dh) << c.length;
        EXPECT_EQ(w->Btn3().Top(), 203 + c.dh) << c.length;
        EXPECT_EQ(w->Btn2().Left(), 380) << c.length;
        w->Close();
    }
}

// Shared hands out the same window each time. Its text, button visibility and recorded button name
// survive later calls, including DialogStart and a DialogEnd given a null window.
TEST(KitMessageModal, SharedInstanceKeepsItsState) {
    auto shared = MessageModal::Shared();
    shared->MessageText().SetText(Text("kept"));
    shared->Btn1().SetVisible(false);
    shared->fBtnName = Text("Earlier");
    EXPECT_EQ(MessageModal::Shared(), shared);
    EXPECT_EQ(MessageModal::Shared()->MessageText().GetText().Bytes(), "kept");
    EXPECT_FALSE(MessageModal::Shared()->Btn1().Visible());
    EXPECT_EQ(MessageModal::Shared()->fBtnName.Bytes(), "Earlier");
    ViewConst::DialogStart(Text("Dialog"));
    ViewConst::DialogEnd(nullptr);
    ViewConst::DialogEnd(shared.get());
    EXPECT_EQ(MessageModal::Shared()->MessageText().GetText().Bytes(), "kept");
}
