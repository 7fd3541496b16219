#pragma once
// Sarnfold's main window: the record row, the source folder, application and output
// folder paths of the record shown, and the buttons that save the records, show their
// folder, clear the record, open the videos page, build and open the output folder.
#include "framework/core/controls/Label.h"
#include "tools/common/ToolMainWindow.h"

#include <memory>

class MainWindow : public ToolMainWindow {
  public:
    MainWindow();
    // The program's one main window, made (and opened) on the first call.
    static std::shared_ptr<MainWindow> Shared() { return SharedWindow<MainWindow>(); }

    fw::TextField* ApplicationEdit() const { return Find<fw::TextField>("ApplicationEdit"); }
    fw::PushButton* SelectAppBtn() const { return Find<fw::PushButton>("SelectAppBtn"); }

    void BuildBtn_Action(fw::PushButton& button) override;
    void SelectAppBtn_Action(fw::PushButton& button);

    fw::MenuItem* FileAboutSarnfold() const { return Entry("FileAboutSarnfold"); }

    // The build of the record shown: run folder and save first, then the checks and the
    // output folder of the record as saved.
    void BuildLinuxApp();
    static bool ZipFolderToFile(const fw::Text& sourceFolder, const fw::Text& zipFile);

    // Record controls: the three path fields.
    fw::Text FieldFromControl(size_t field) const override;
    void ShowField(size_t field, const fw::Text& value) override;

  protected:
    // "Application:" with its field and chooser.
    tooldesign::ToolControlHooks ToolControls() override;
    void BindToolHandlers() override;
    // A record without a run folder gets one before the save that starts its build.
    void ReadyForBuild(int64_t record) override;

  private:
    fw::TextField* PathField(size_t field) const;
};
