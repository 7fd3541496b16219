// The document base: only its change count moves; its hooks leave every field alone.
#include "view/TDocument.h"
#include "view/TView.h"

#include <gtest/gtest.h>

namespace {

// Each BumpChangeCount adds one, so three calls take the count from 0 to 3. SaveBeforeClosing
// answers false either way. None of the other hooks changes the count, the two names, the file or
// the folder item.
TEST(TDocumentTest, ChangeCountGrowsAndHooksChangeNothing) {
    auto document = std::make_shared<TDocument>();
    EXPECT_EQ(document->fChangeCount, 0);
    for (int i = 0; i < 3; ++i)
        document->BumpChangeCount();
    EXPECT_EQ(document->fChangeCount, 3);
    EXPECT_FALSE(document->SaveBeforeClosing(true));
    EXPECT_FALSE(document->SaveBeforeClosing(false));
    document->DoOpen("any name");
    document->SaveIt(nullptr);
    document->StuffTitle();
    document->DoSetupMenus();
    document->DoMenuCommand(7);
    document->SaveRevisions();
    document->DoWrite();
    document->DoRead();
    document->SaveAs1Click();
    document->Save1Click();
    document->DoIdle();
    document->Free();
    document->DoSaveCmd(1);
    document->Close();
    EXPECT_EQ(document->fChangeCount, 3);
    EXPECT_TRUE(document->fFileName.IsEmpty());
    EXPECT_TRUE(document->itsFileType.IsEmpty());
    EXPECT_FALSE(document->fFile);
    EXPECT_FALSE(document->fFolderItem);
}

// With no document attached, the view's DoSetupMenus reaches no document. Once fDocument is set,
// it forwards exactly once, so the count is 1.
TEST(TDocumentTest, ViewForwardsSetupMenusToItsDocument) {
    struct Counting : TDocument {
        int setups = 0;
        void DoSetupMenus() override { setups += 1; }
    };
    auto document = std::make_shared<Counting>();
    TView view;
    view.DoSetupMenus();
    view.fDocument = document;
    view.DoSetupMenus();
    EXPECT_EQ(document->setups, 1);
}

} // namespace
