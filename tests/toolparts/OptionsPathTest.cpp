// The options file's path under a fresh preferences folder.
#include "tools/common/OptionsPath.h"
#include "framework/core/Application.h"
#include "tests/toolparts/TempTree.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A tool named "Sarnfold" whose preferences folder lies in a temporary tree.
class OptionsPathTest : public ::testing::Test {
  protected:
    // The old XDG_CONFIG_HOME is saved only when it is set, so TearDown can tell "restore" from
    // "unset". The expected file names below are built from the name "Sarnfold" set here.
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
        app_.Version.shortVersion = "Sarnfold";
    }
    void TearDown() override {
        // The variable is restored with overwrite, or unset when it was absent, so one test's
        // UsePreferences never reaches the next test.
        if (saved_)
            setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    void UsePreferences(const std::string& folder) { setenv("XDG_CONFIG_HOME", folder.c_str(), 1); }

    TempTree tree_;
    fw::Application app_;

  private:
    // An empty optional means the variable was unset, which is distinct from a variable set to an
    // empty string.
    std::optional<std::string> saved_;
};

// The preferences folder does not exist beforehand. The call creates it along with Brackwell
// inside it, but creates no options file.
TEST_F(OptionsPathTest, AFreshAccountGetsItsFoldersButNoFile) {
    const std::string prefs = tree_ / "home/user/.config";
    UsePreferences(prefs);
    EXPECT_EQ(ViewConst::GetOptionName(), fw::Text(prefs + "/Brackwell/Sarnfold.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(prefs + "/Brackwell"));
    EXPECT_FALSE(TempTree::Exists(prefs + "/Brackwell/Sarnfold.ini"));
}

// Only this tool's file moves, and only while the new place has none. The second call therefore
// leaves the later old file where it is.
TEST_F(OptionsPathTest, AnOldFileMovesIntoBrackwellOnce) {
    const std::string prefs = tree_.Path();
    UsePreferences(prefs);
    tree_.Write("Sarnfold.ini", "<old/>");
    tree_.Write("Galdeck.ini", "<other tool/>");
    const fw::Text path = ViewConst::GetOptionName();
    EXPECT_EQ(path, fw::Text(prefs + "/Brackwell/Sarnfold.ini"));
    EXPECT_EQ(TempTree::Read(path.Bytes()), "<old/>");
    EXPECT_FALSE(TempTree::Exists(tree_ / "Sarnfold.ini"));
    EXPECT_TRUE(TempTree::Exists(tree_ / "Galdeck.ini")) << "another tool's file is not touched";

    // A file that turns up in the old place later stays there: the new place has one.
    tree_.Write("Sarnfold.ini", "<newer old/>");
    EXPECT_EQ(ViewConst::GetOptionName(), path);
    EXPECT_EQ(TempTree::Read(path.Bytes()), "<old/>");
    EXPECT_EQ(TempTree::Read(tree_ / "Sarnfold.ini"), "<newer old/>");
}

// A trailing "/" still yields a single separator before "Brackwell".
TEST_F(OptionsPathTest, ThePreferencesPathMayEndInASeparator) {
    UsePreferences(tree_.Path() + "/");
    EXPECT_EQ(ViewConst::GetOptionName(), fw::Text(tree_.Path() + "/Brackwell/Sarnfold.ini"));
}

} // namespace
