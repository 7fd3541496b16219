#pragma once
// The console's one window: the request field, the response area and the buttons that
// write the request into the runtime's control file, start the runtime and read its reply.
#include "framework/core/FileOps.h"
#include "framework/core/Menu.h"
#include "framework/core/Text.h"
#include "framework/core/Window.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextArea.h"
#include "framework/core/controls/TextField.h"
#include "kit/MainMenuAccessors.h"
#include <memory>

class MainWindow : public fw::Window, public MainMenuAccessors<MainWindow> {
  public:
    // The one window, made on first use.
    static std::shared_ptr<MainWindow> Shared();

    void Layout() override;
    void CreateControls() override;

    fw::TextField* RequestMessageEdit() const { return Find<fw::TextField>("RequestMessageEdit"); }
    fw::Label* StaticText1() const { return Find<fw::Label>("StaticText1"); }
    fw::TextArea* ResponseMessageEdit() const { return Find<fw::TextArea>("ResponseMessageEdit"); }
    fw::Label* StaticText2() const { return Find<fw::Label>("StaticText2"); }
    fw::PushButton* ClearResponseBtn() const { return Find<fw::PushButton>("ClearResponseBtn"); }
    fw::PushButton* RequestBtn() const { return Find<fw::PushButton>("RequestBtn"); }
    fw::PushButton* RunBtn() const { return Find<fw::PushButton>("RunBtn"); }
    fw::PushButton* ResponseBtn() const { return Find<fw::PushButton>("ResponseBtn"); }
    fw::PushButton* CheckBtn() const { return Find<fw::PushButton>("CheckBtn"); }

    void ClearResponseBtn_Action(fw::PushButton& button);
    void RequestBtn_Action(fw::PushButton& button);
    void RunBtn_Action(fw::PushButton& button);
    void ResponseBtn_Action(fw::PushButton& button);
    void CheckBtn_Action(fw::PushButton& button);

    // Closing the window quits the program with exit code 0.
    void Event_Close() override;

    // "Write": the request into the control file, when the shared folder exists and the
    // file is absent, holds this user's response or is this user's entry that Read refuses
    // (a link, a FIFO, a second name, a file over the limit). Anything else is left, and a
    // message box with the file's path says what the file holds and what Read would do with
    // it (delete it; leave another user's file; not read a file this user may not read, and
    // what to do instead); a write that fails shows a message box with the path and reason.
    void ToControlFileBtnClick();
    // "Read": the control file's reply into the response field (a long one shown in part,
    // NULs as a visible mark), or the invalid text with the reason in brackets: what a file
    // without a reply held (a request, nothing, something else), or why it was not read.
    // Only this user's regular file that was read is removed, and only while it is still
    // that file; a message box says why a file that was read stays (another user's, a
    // failed removal, a file that took its place).
    void FromControlFileBtnClick();
    // "Run": starts the runtime beside the console, without waiting for it, when it is a
    // program; anything else there is reported with the reason, never opened.
    void RunExecutable();

    // Reads the whole file as the channel reads its files (TicketChannel::ControlFileChecks:
    // no link anywhere on the path, a regular file with one name, of this user or root, of
    // at most 16 MiB). text is empty unless it was read.
    static fw::ReadRefusal DataFileRead(const fw::Text& path, fw::Text& text);
    // Replaces the file's whole content with the text's UTF-8 bytes through a new file of
    // mode 0600 renamed into place (no folder of the path may be a link); false, with
    // errno set and nothing changed, when that fails.
    static bool DataFileWrite(const fw::Text& path, const fw::Text& text);
    // The shared folder and its control file; folder is empty when the folder is missing.
    virtual void GetFolderAndFile(fw::Text& folder, fw::Text& file) const;

  private:
    void _CreateControls0();
    // True when the shared folder cannot hold the control file (folder empty: it is not
    // there), after a message box with the control file's path says why: the system's reason
    // (a file in its place, no access), or that it is missing and Init has it made. Write and
    // Read do nothing else then, and would otherwise say nothing: a Write that wrote nothing
    // would look like one that worked, and the field would still show the last reply as if
    // Read had found it again.
    bool SaidFolderFault(const fw::Text& folder, const fw::Text& file);
};
