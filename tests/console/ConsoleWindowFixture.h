#pragma once
// The console window with its control file in a test folder instead of "/var/ticket".
#include "console/ControlFile.h"
#include "console/MainWindow.h"
#include "framework/core/MessageBox.h"
#include "kit/KitFiles.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// The folder is the test's; folderExists false plays a missing shared folder.
class TestWindow : public MainWindow {
  public:
    std::string folder;
    bool folderExists = true;
    void GetFolderAndFile(fw::Text& f, fw::Text& file) const override {
        f = folderExists && ViewConst::DirectoryExists(folder) ? fw::Text(folder) : fw::Text();
        file = fw::Text(folder + "/Control.data");
    }
};

class ConsoleWindow : public ::testing::Test {
  protected:
    // A message box that a test does not expect fails it instead of waiting for a click for good.
    void TearDown() override {
        for (const auto& message : unexpectedBoxes.messages)
            ADD_FAILURE() << "a message box nobody expected: " << message.ToUTF8();
    }
    void SetUp() override {
        window = std::make_shared<TestWindow>();
        window->folder = temp.Path();
        window->Layout();
        window->CreateControls();
    }
    std::string ControlPath() const { return temp / "Control.data"; }
    std::string Response() const { return window->ResponseMessageEdit()->GetText().ToUTF8(); }
    std::string Invalid() const { return std::string(ControlFile::kInvalidResponse) + ControlPath(); }
    void Write(const std::string& request) {
        window->RequestMessageEdit()->SetText(fw::Text(request));
        window->RequestBtn()->Push();
    }
    void ReadWith(const std::string& bytes) {
        temp.Write("Control.data", bytes);
        window->ResponseBtn()->Push();
    }

    fw::RecordingPresenter unexpectedBoxes; // tests that expect boxes record them themselves
    TempFolder temp;
    std::shared_ptr<TestWindow> window;
};
