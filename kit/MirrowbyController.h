#pragma once
// The link to an external help viewer: holds the viewer's path, the help file's path and
// the current topic, and before it shows a topic checks that both files exist, naming a
// missing one in a message box. On this platform the viewer operations do nothing.
#include "framework/core/Text.h"

class MirrowbyController {
  public:
    virtual ~MirrowbyController() = default;

    fw::Text fMirrowbyPath;
    fw::Text fHelpFilePath;
    fw::Text fTopicID;

    virtual void Launch(const fw::Text& mirrowbyPath);
    virtual void ShowTopic();
    virtual void Init(const fw::Text& mirrowbyPath, const fw::Text& helpFilePath, const fw::Text& topic);
    virtual void SetTopic(const fw::Text& topic);
    virtual void Idle();
    virtual fw::Text GetTopic();
    // False (after showing the topic) when the help key is down; true otherwise.
    virtual bool MenuHelp(const fw::Text& topic);
    virtual bool CheckFile(const fw::Text& path);
    virtual void OpenDocument();
    virtual void ShowHelpFileAndTopic(const fw::Text& helpFilePath, const fw::Text& topic);
    virtual void MirrowbyCommand(fw::Text& command);
    virtual void Quit();

  protected:
    // Whether the help key (F1) is down at this moment.
    static bool HelpKeyDown();
};
