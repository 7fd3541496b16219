#include "console/MainWindow.h"
#include "framework/core/SharedInstance.h"

#include "console/ControlFile.h"
#include "console/FoundFile.h"
#include "console/ZuTernvale.h"
#include "framework/core/Application.h"
#include "framework/core/FileOps.h"
#include "framework/core/MessageBox.h"
#include "kit/KitFiles.h"
#include "kit/MainMenuBar.h"
#include <cerrno>
#include <cstring>

namespace {

constexpr int kTextPointSize = 12;
constexpr int kRequestLimit = 4096;
// The response field shows at most this much of a reply (the rest stays whole for
// copying): the toolkit lays a long text out slowly.
constexpr size_t kShownReplyBytes = 64 * 1024;
constexpr const char* kCannotStart = "Executable cannot be started: ";

} // namespace

std::shared_ptr<MainWindow> MainWindow::Shared() {
    return fw::SharedInstance<MainWindow>::GetBuilt();
}

void MainWindow::Layout() {
    SetMenuBar(MainMenuBar::Shared());
    ApplyDesign(
        {.width = 918, .height = 410, .title = "Ferrowind", .maximizeBox = false, .resizable = false});
}

void MainWindow::CreateControls() {
    _CreateControls0();
}

namespace {

// Labels: one line in the window's text size, never in the tab order.
fw::Label::Design Caption(const char* text, fw::RectControl::Design rect) {
    rect.size = kTextPointSize;
    rect.tabStop = false;
    return {.rect = rect, .text = text};
}

// Push buttons: 34 pixels high in the system font's default size.
fw::PushButton::Design Button(const char* caption, int left, int top, int width, int tabIndex) {
    return {.rect = fw::RectControl::Design::At(left, top, width, 34, tabIndex), .caption = caption};
}

} // namespace

void MainWindow::_CreateControls0() {
    fw::RectControl::Design request = fw::RectControl::Design::At(20, 46, 590, 34, 0);
    request.size = kTextPointSize;
    Add<fw::TextField>("RequestMessageEdit", {.rect = request, .maximumCharacters = kRequestLimit});
    Add<fw::Label>("StaticText1",
                   Caption("Request Message:", fw::RectControl::Design::At(20, 14, 123, 30, 1)));
    fw::RectControl::Design response = fw::RectControl::Design::At(20, 128, 878, 262, 2);
    response.size = kTextPointSize;
    Add<fw::TextArea>(
        "ResponseMessageEdit",
        {.rect = response, .text = fw::Text(), .readOnly = true, .displayLimit = kShownReplyBytes});
    Add<fw::Label>("StaticText2",
                   Caption("Response Message:", fw::RectControl::Design::At(20, 84, 116, 34, 3)));
    Add<fw::PushButton>("ClearResponseBtn", Button("Clear Response", 143, 84, 140, 4)).Action =
        [this](fw::PushButton& b) { ClearResponseBtn_Action(b); };
    Add<fw::PushButton>("RequestBtn", Button("Write", 694, 46, 70, 5)).Action = [this](fw::PushButton& b) {
        RequestBtn_Action(b);
    };
    Add<fw::PushButton>("RunBtn", Button("Run", 766, 46, 70, 6)).Action = [this](fw::PushButton& b) {
        RunBtn_Action(b);
    };
    Add<fw::PushButton>("ResponseBtn", Button("Read", 838, 46, 70, 7)).Action = [this](fw::PushButton& b) {
        ResponseBtn_Action(b);
    };
    Add<fw::PushButton>("CheckBtn", Button("Init", 622, 46, 70, 8)).Action = [this](fw::PushButton& b) {
        CheckBtn_Action(b);
    };
}

void MainWindow::ClearResponseBtn_Action(fw::PushButton&) {
    ResponseMessageEdit()->SetText("");
}

void MainWindow::RequestBtn_Action(fw::PushButton&) {
    ToControlFileBtnClick();
}

void MainWindow::RunBtn_Action(fw::PushButton&) {
    RunExecutable();
}

void MainWindow::ResponseBtn_Action(fw::PushButton&) {
    FromControlFileBtnClick();
}

// Starts the runtime only when the shared folder is missing, so that it creates it.
void MainWindow::CheckBtn_Action(fw::PushButton&) {
    if (!ViewConst::DirectoryExists(ControlFile::kFolder)) RunExecutable();
    ResponseMessageEdit()->SetText("");
}

void MainWindow::Event_Close() {
    if (auto* app = fw::Application::Current()) app->Quit(0);
}

namespace {

// A file left in place would be read again as if it were a new reply: a file Read read but
// may not remove (another user's), a failed removal and a file that took the reply's place
// (where it is, when it could not go back) are each said with the reason the file stays.
void SayWhatStayed(const fw::Text& file, const FoundFile& found, fw::RemoveOutcome removal, int error,
                   const std::string& keptAs) {
    if (const fw::Text why = found.WhyReadLeavesIt(); !why.IsEmpty()) fw::MsgBox(why);
    if (removal == fw::RemoveOutcome::Failed)
        fw::MsgBox(file + ": " + ControlFile::kCannotRemove + " (" + ControlFile::Reason(error) + ")");
    if (removal != fw::RemoveOutcome::Replaced) return;
    fw::Text said = file + ": " + ControlFile::kNewRequest;
    if (!keptAs.empty()) said += fw::Text(" (another arrived meanwhile: it is kept as ") + keptAs + ")";
    fw::MsgBox(said);
}

} // namespace

// A request is written only where the file is absent or holds this user's response: a
// request still waiting there (another peer's, or an earlier one) is not replaced, and the
// message says what the file holds and what Read would do with it.
void MainWindow::ToControlFileBtnClick() {
    const fw::Text message = ControlFile::RequestContent(RequestMessageEdit()->GetText());
    fw::Text folder, file;
    GetFolderAndFile(folder, file);
    if (SaidFolderFault(folder, file)) return;
    const FoundFile found(file, fw::ReadFileCarefully(file, TicketChannel::ControlFileChecks()));
    if (const fw::Text why = found.WhyWriteLeavesIt(); !why.IsEmpty()) {
        fw::MsgBox(why);
        return;
    }
    // The runtime would never see the request: say so, with where and why.
    if (!DataFileWrite(file, message)) fw::MsgBox(ControlFile::Failure(file, errno));
}

void MainWindow::FromControlFileBtnClick() {
    fw::Text folder, file;
    GetFolderAndFile(folder, file);
    if (SaidFolderFault(folder, file)) return;
    fw::CarefulRead read = fw::ReadFileCarefully(file, TicketChannel::ControlFileChecks());
    const FoundFile found(file, read);
    // Only a regular file of this user's that was read is used up, and only while the path
    // still names it: a request that took its place meanwhile stays. Another user's file
    // (root's reply read by someone else) is not this user's to remove.
    fw::RemoveOutcome removal = fw::RemoveOutcome::Missing;
    std::string keptAs;
    if (found.ReadTakesIt() && read.opened) removal = fw::RemoveFileIfSame(file, *read.opened, true, &keptAs);
    const int removeError = errno;
    auto reply = read.bytes ? ControlFile::ReplyOf(*read.bytes) : std::nullopt;
    read.bytes.reset(); // a large reply is held once, by the response field
    ResponseMessageEdit()->SetText(reply ? std::move(*reply)
                                         : ControlFile::InvalidResponse(file, found.WhyNoReply()));
    SayWhatStayed(file, found, removal, removeError, keptAs);
}

bool MainWindow::SaidFolderFault(const fw::Text& folder, const fw::Text& file) {
    const int error = ControlFile::FolderError(ControlFile::FolderOf(file));
    if (error != 0)
        fw::MsgBox(ControlFile::Failure(file, error));
    else if (folder.IsEmpty())
        fw::MsgBox(file + ": " + ControlFile::kFolderMissing);
    return error != 0 || folder.IsEmpty();
}

void MainWindow::RunExecutable() {
    const fw::Text path = ViewConst::GetApplicationPath() + "TernvaleRT";
    if (!ViewConst::FileExists(path)) {
        fw::MsgBox(fw::Text("Executable not found: ") + path);
        return;
    }
    auto item = ZuTernvale::LocalGetFolderItem(path);
    // Only a program is started: anything else at that path is never opened as a document.
    if (item && item->LaunchProgram()) return;
    const int error = item ? item->LastErrorCode() : ENOENT;
    if (error == ENOENT)
        fw::MsgBox(fw::Text("Executable not found: ") + path);
    else
        fw::MsgBox(fw::Text(kCannotStart) + path + " (" + std::strerror(error) + ")");
}

fw::ReadRefusal MainWindow::DataFileRead(const fw::Text& path, fw::Text& text) {
    text = fw::Text();
    fw::CarefulRead read = fw::ReadFileCarefully(path, TicketChannel::ControlFileChecks());
    if (read.bytes) text = fw::Text::FromBytes(std::move(*read.bytes));
    return read.refusal;
}

bool MainWindow::DataFileWrite(const fw::Text& path, const fw::Text& text) {
    auto item = GlobalsZu::MyGetFolderItem(path);
    if (!item) {
        errno = ENOENT;
        return false;
    }
    fw::ReplaceOptions options;
    // Requests may carry passwords: only this user (and the runtime, run as this user) reads them.
    options.mode = 0600;
    options.keepMode = false;
    options.noLinkInPath = true;
    return fw::ReplaceFileContents(item->NativePath(), text.ToUTF8(), options);
}

void MainWindow::GetFolderAndFile(fw::Text& folder, fw::Text& file) const {
    folder = ControlFile::kFolder;
    file = folder + "/" + ControlFile::kFileName;
    if (!ViewConst::DirectoryExists(folder)) folder = fw::Text();
}
