// The help controller and its dialog topic stack.
#include "framework/core/MessageBox.h"
#include "kit/KitGlobals.h"
#include "kit/ZuHelp.h"
#include "tests/kit/KitTestSupport.h"

#include <gtest/gtest.h>

using fw::Text;

// A viewer path that has no extension and names no file gets .app appended. A path with an
// extension, or one naming an existing file, is kept as given.
TEST(KitHelp, InitAppendsAnExtensionToAMissingViewer) {
    TempFolder tmp;
    kittest::WriteBytes(tmp.Path("viewer"), "x");
    MirrowbyController c;
    c.Init(Text("/nowhere/viewer"), Text("help.file"), Text("T"));
    EXPECT_EQ(c.fMirrowbyPath.Bytes(), "/nowhere/viewer.app");
    EXPECT_EQ(c.fHelpFilePath.Bytes(), "help.file");
    EXPECT_EQ(c.GetTopic().Bytes(), "T");
    c.Init(Text("/nowhere/viewer.bin"), Text("h"), Text("T"));
    EXPECT_EQ(c.fMirrowbyPath.Bytes(), "/nowhere/viewer.bin");
    c.Init(Text(tmp.Path("viewer")), Text("h"), Text("T"));
    EXPECT_EQ(c.fMirrowbyPath.Bytes(), tmp.Path("viewer"));
}

TEST(KitHelp, InitPutsTheRuntimeFolderInFront) {
    fw::RecordingPresenter boxes;
    // The runtime folder is a global put in front of relative paths, with a slash added only when
    // it lacks one, so /rt and /rt/ both give paths starting /rt/ with no doubled slash. It is
    // cleared at the end.
    ViewConst::MirrowbyRuntimeFolderPath = Text("/rt");
    MirrowbyController c;
    c.Init(Text("v.bin"), Text("h.txt"), Text("T"));
    EXPECT_EQ(c.fMirrowbyPath.Bytes(), "/rt/v.bin");
    EXPECT_EQ(c.fHelpFilePath.Bytes(), "/rt/h.txt");
    ViewConst::MirrowbyRuntimeFolderPath = Text("/rt/");
    c.ShowHelpFileAndTopic(Text("other.txt"), Text("U"));
    EXPECT_EQ(c.fHelpFilePath.Bytes(), "/rt/other.txt");
    EXPECT_EQ(c.GetTopic().Bytes(), "U");
    // Showing help tries the viewer, and /rt/v.bin does not exist, so exactly one box names it.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].Bytes(), "Mirrowby was not found at: /rt/v.bin");
    ViewConst::MirrowbyRuntimeFolderPath = Text();
}

TEST(KitHelp, NamesTheMissingFile) {
    TempFolder tmp;
    kittest::WriteBytes(tmp.Path("viewer"), "x");
    kittest::WriteBytes(tmp.Path("help"), "x");
    fw::RecordingPresenter boxes;
    MirrowbyController c;
    struct Case {
        std::string viewer, help, message;
    };
    // A bare name or an empty viewer path gets the folder message, and a full path gets the
    // path-naming one. The help file is checked only once the viewer exists.
    const Case cases[] = {
        {"viewer", tmp.Path("help"), "Mirrowby was not found in the folder containing this application."},
        {"", tmp.Path("help"), "Mirrowby was not found in the folder containing this application."},
        {"/no/viewer", tmp.Path("help"), "Mirrowby was not found at: /no/viewer"},
        {tmp.Path("viewer"), "help", "Help file was not found in the folder containing this application."},
        {tmp.Path("viewer"), "/no/help", "Help file not found at: /no/help"},
    };
    for (const Case& k : cases) {
        c.fMirrowbyPath = Text(k.viewer);
        c.fHelpFilePath = Text(k.help);
        c.ShowTopic();
        ASSERT_FALSE(boxes.messages.empty());
        EXPECT_EQ(boxes.messages.back().Bytes(), k.message);
    }
    // With both files present no box is added, so the count stays where the cases left it.
    const size_t shown = boxes.messages.size();
    c.fMirrowbyPath = Text(tmp.Path("viewer"));
    c.fHelpFilePath = Text(tmp.Path("help"));
    c.ShowTopic();
    EXPECT_EQ(boxes.messages.size(), shown);
}

TEST(KitHelp, MenuHelpWithTheKeyUpChangesNothing) {
    fw::RecordingPresenter boxes;
    ZuHelp h;
    h.SetTopic(Text("T"));
    // With the help key up, MenuHelp still returns true, but the topic stays and the Idle that
    // follows shows no box.
    EXPECT_TRUE(h.MenuHelp(Text("Other")));
    EXPECT_EQ(h.GetTopic().Bytes(), "T");
    h.Idle();
    EXPECT_TRUE(boxes.messages.empty());
}

TEST(KitHelp, DialogTopicsNestAndUnwind) {
    ZuHelp h;
    h.SetTopic(Text("T"));
    h.DialogStart(Text("A"));
    EXPECT_EQ(h.GetTopic().Bytes(), "A");
    h.DialogStart(Text("B"));
    EXPECT_EQ(h.GetTopic().Bytes(), "B");
    h.DialogEnd();
    EXPECT_EQ(h.GetTopic().Bytes(), "A");
    h.DialogEnd();
    EXPECT_EQ(h.GetTopic().Bytes(), "T");
    h.DialogEnd(); // depth 0: beeps, changes nothing
    EXPECT_EQ(h.GetTopic().Bytes(), "T");
    // fDialogHelpTopic is the stack depth. It is back to 0 after both starts are unwound, and the
    // extra end leaves it there.
    EXPECT_EQ(h.fDialogHelpTopic, 0);
}

TEST(KitHelp, StackHoldsTwentyDialogs) {
    ZuHelp h;
    // 21 starts on a stack of 20: the last one still becomes the topic but adds no level, so D20
    // is gone and one end shows D19.
    for (int i = 1; i <= 21; ++i)
        h.DialogStart(Text("D" + std::to_string(i)));
    EXPECT_EQ(h.GetTopic().Bytes(), "D21");
    EXPECT_EQ(h.fDialogHelpTopic, 20);
    h.DialogEnd();
    EXPECT_EQ(h.GetTopic().Bytes(), "D19");
}
