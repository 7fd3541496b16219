// The shared File and Edit menu bar of the console and of the builder tools.
#include "kit/MainMenuBar.h"
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using Role = fw::MenuItem::Standard;

// One expected menu item: its name, its caption as written with its & mark, its shortcut text
// (empty when none) and its standard role.
struct Row {
    const char* name;
    const char* caption;
    const char* shortcut;
    Role role;
};

// The Edit menu's items, in order, in every program.
const std::vector<Row> kEditItems = {
    {"EditUndo", "&Undo", "Ctrl+Z", Role::Undo},
    {"EditSeparator1", "-", "", Role::None},
    {"EditCut", "Cu&t", "Ctrl+X", Role::Cut},
    {"EditCopy", "&Copy", "Ctrl+C", Role::Copy},
    {"EditPaste", "&Paste", "Ctrl+V", Role::Paste},
    {"EditClear", "&Delete", "", Role::Clear},
    {"EditSeparator2", "-", "", Role::None},
    {"EditSelectAll", "Select &All", "Ctrl+A", Role::SelectAll},
};

// Checks a menu's children against the rows in order. A count mismatch stops the check before
// indexing, SCOPED_TRACE names the row on failure, and every item must be visible and
// auto-enabled.
void ExpectItems(const fw::MenuItem& menu, const std::vector<Row>& rows) {
    ASSERT_EQ(menu.Children().size(), rows.size()) << menu.Name.ToUTF8();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& item = *menu.Children()[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(item.Name, fw::Text(rows[i].name));
        EXPECT_EQ(item.Caption, fw::Text(rows[i].caption));
        EXPECT_EQ(item.Shortcut, fw::Text(rows[i].shortcut));
        EXPECT_EQ(item.Role, rows[i].role);
        EXPECT_TRUE(item.Visible);
        EXPECT_TRUE(item.AutoEnable);
    }
}

// The Record menu of both builder tools: the actions their windows leave out of the Tab order.
const std::vector<Row> kRecordItems = {
    {"RecordMoveUp", "Move Record &Up", "Ctrl+Up", Role::None},
    {"RecordMoveDown", "Move Record &Down", "Ctrl+Down", Role::None},
    {"RecordSeparator1", "-", "", Role::None},
    {"RecordOpenOutput", "&Open Output Folder", "Ctrl+O", Role::None},
};

// File and Edit always come first, with no shortcut. menus is the expected count: 2 for the
// console and 3 or 4 for tools. Only Edit's items are checked here, since File's differ by style.
void ExpectTopLevel(const MainMenuBar& bar, const char* editCaption, size_t menus = 2) {
    ASSERT_EQ(bar.Children().size(), menus);
    const auto& file = *bar.Children()[0];
    const auto& edit = *bar.Children()[1];
    EXPECT_EQ(file.Name, fw::Text("FileMenu"));
    EXPECT_EQ(file.Caption, fw::Text("&File"));
    EXPECT_EQ(file.Shortcut, fw::Text(""));
    EXPECT_EQ(edit.Name, fw::Text("EditMenu"));
    EXPECT_EQ(edit.Caption, fw::Text(editCaption));
    EXPECT_EQ(edit.Shortcut, fw::Text(""));
    ExpectItems(edit, kEditItems);
}

TEST(MainMenuBar, ConsoleHasQuitAloneAndTheEditCaptionWithItsTrailingBlank) {
    MainMenuBar bar(MainMenuBar::Style::Console());
    // The console's Edit caption keeps a trailing blank and has no mnemonic.
    ExpectTopLevel(bar, "Edit ");
    const auto& file = *bar.Children()[0];
    ExpectItems(file, {{"FileQuit", "&Quit", "Ctrl+Q", Role::Quit}});
    // Quit must be the framework's QuitMenuItem type, not just an item with the Quit role.
    EXPECT_NE(dynamic_cast<const fw::QuitMenuItem*>(file.Children()[0].get()), nullptr)
        << "Quit is the framework's quit item";
}

TEST(MainMenuBar, ToolsPutTheirAboutItemBeforeQuitAndCaptionEditWithAMnemonic) {
    // Both tools get the same layout, and only the About item carries the tool's name. For
    // example, Sarnfold gives FileAboutSarnfold captioned About Sarnfold...
    for (const char* tool : {"Sarnfold", "Galdeck"}) {
        SCOPED_TRACE(tool);
        MainMenuBar bar(MainMenuBar::Style::Tool(tool));
        ExpectTopLevel(bar, "&Edit", 3);
        EXPECT_EQ(bar.Children()[2]->Caption, fw::Text("&Record"));
        ExpectItems(*bar.Children()[2], kRecordItems);
        const std::string about = std::string("FileAbout") + tool;
        const std::string caption = std::string("About ") + tool + "...";
        ExpectItems(*bar.Children()[0], {{about.c_str(), caption.c_str(), "", Role::None},
                                         {"FileQuit", "&Quit", "Ctrl+Q", Role::Quit}});
        EXPECT_NE(bar.Find(fw::Text(about)), nullptr) << "a handler finds the About item by name";
    }
}

TEST(MainMenuBar, AToolWithFieldHelpEndsTheBarWithTheHelpMenu) {
    // The second argument to Tool adds a Help menu as the fourth menu, after Record.
    MainMenuBar bar(MainMenuBar::Style::Tool("Galdeck", true));
    ExpectTopLevel(bar, "&Edit", 4);
    const auto& help = *bar.Children()[3];
    EXPECT_EQ(help.Name, fw::Text("HelpMenu"));
    EXPECT_EQ(help.Caption, fw::Text("&Help"));
    ExpectItems(help, {{"HelpField", "&Help on This Field", "F1", Role::None}});
}

TEST(MainMenuBar, TheProgramHasOneInstanceWhoseStyleIsFixedOnceMade) {
    // Shared makes one instance, with the console's style when no style was set first. Setting a
    // style afterwards throws std::logic_error and keeps that same instance.
    auto first = MainMenuBar::Shared();
    auto second = MainMenuBar::Shared();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Children().size(), 2u) << "the menus are built once";
    EXPECT_EQ(first->GetStyle().editCaption, fw::Text("Edit ")) << "the console's style by default";
    EXPECT_THROW(MainMenuBar::SetProgramStyle(MainMenuBar::Style::Tool("Sarnfold")), std::logic_error);
    EXPECT_EQ(MainMenuBar::Shared(), first);
}

} // namespace
