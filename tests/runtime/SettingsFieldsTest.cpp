// "SETTINGSFIELDS": named values from "Settings.data" beside the application's document,
// read as the runtime reads them (no trimming, the last entry of a name wins).
#include "framework/core/Text.h"
#include "runtime/App.h"
#include "runtime/Commands.h"
#include "runtime/services/NetworkServices.h"
#include "tests/runtime/TextPrinting.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class SettingsFields : public ::testing::Test {
  protected:
    void Use(const std::string& content) {
        folder_.Write("Settings.data", content);
        app_.fXLSMEncryptedPath = fw::Text(folder_ / "Book.xlsm");
    }
    App app_;
    TempFolder folder_;
};

struct Case {
    const char* names;
    const char* answer;
};

TEST_F(SettingsFields, AnswersTheValuesInTheOrderAsked) {
    Use("Color=Red$Size=10$A=1$\nB=2$Key=a=b$Dup=1$Dup=2$ Pad = x $NoEquals$Empty=");
    const Case cases[] = {
        {"Size;Color", "10;Red"},
        {"size", ""}, // letter case counts
        {"A", "1"},
        {"B", ""}, // a line end is an ordinary character: the name is "\nB"
        {"\nB", "2"},
        {"Key", "a"},     // from a second "=" on is ignored
        {"Dup", "2"},     // the last entry wins
        {" Pad ", " x "}, // nothing is trimmed
        {"Pad", ""},
        {"Color;Color", "Red;Red"},
        {"NoEquals;Empty;Missing", ";;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Commands::DoSettingsFields(app_.fXLSMEncryptedPath, fw::Text(c.names)), fw::Text(c.answer))
            << c.names;
}

TEST_F(SettingsFields, ThroughTheDispatcherTheNamesFollowTheKeyword) {
    Use("A=1$ B=2");
    EXPECT_EQ(Commands::DoValidation(fw::Text("SETTINGSFIELDS;A; B")), fw::Text("1;2"));
    EXPECT_EQ(Commands::DoValidation(fw::Text("settingsfields;A;A;A")), fw::Text("1;1;1"));
}

TEST_F(SettingsFields, MissingFileGivesEmptyValuesAndEmptyPathGivesNothing) {
    app_.fXLSMEncryptedPath = fw::Text(folder_ / "Book.xlsm");
    EXPECT_EQ(Commands::DoSettingsFields(app_.fXLSMEncryptedPath, fw::Text("a;b;c")), fw::Text(";;"));
    app_.fXLSMEncryptedPath = fw::Text();
    folder_.Write("Settings.data", "a=1");
    EXPECT_EQ(Commands::DoSettingsFields(app_.fXLSMEncryptedPath, fw::Text("a;b;c")), fw::Text());
}

} // namespace
