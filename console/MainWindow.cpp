#include "console/MainWindow.h"
#include "framework/core/SharedInstance.h"

#include "console/ControlFile.h"
#include "console/MainMenuBar.h"
#include "console/ZuTernvale.h"
#include "framework/core/Application.h"
#include "framework/core/MessageBox.h"
#include "kit/KitFiles.h"
#include <cerrno>
#include <cstring>

namespace {

const fw::Color kBlack = fw::Color::RGB(0, 0, 0);
const fw::Color kWhite = fw::Color::RGB(255, 255, 255);
constexpr int kTextPointSize = 12;
constexpr int kRequestLimit = 4096;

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

void MainWindow::_CreateControls0() {
    auto& request = Add("RequestMessageEdit", std::make_shared<fw::TextField>());
    request.SetBounds(20, 46, 590, 34);
    request.SetFont("System", kTextPointSize);
    request.SetTextColor(kBlack);
    request.MaximumCharacters = kRequestLimit;
    request.Password = false;
    request.ReadOnly = false;
    request.Border = true;
    request.BackgroundColor = kWhite;
    request.TabIndex = 0;

    AddLabel("StaticText1", "Request Message:", 20, 14, 123, 30, 1);

    auto& response = Add("ResponseMessageEdit", std::make_shared<fw::TextArea>());
    response.SetBounds(20, 128, 878, 262);
    response.SetFont("System", kTextPointSize);
    response.SetTextColor(kBlack);
    response.ReadOnly = true;
    response.ScrollbarVertical = true;
    response.ScrollbarHorizontal = false;
    response.Border = true;
    response.TabIndex = 2;

    AddLabel("StaticText2", "Response Message:", 20, 84, 116, 34, 3);
    AddButton("ClearResponseBtn", "Clear Response", 143, 84, 140, 4, &MainWindow::ClearResponseBtn_Action);
    AddButton("RequestBtn", "Write", 694, 46, 70, 5, &MainWindow::RequestBtn_Action);
    AddButton("RunBtn", "Run", 766, 46, 70, 6, &MainWindow::RunBtn_Action);
    AddButton("ResponseBtn", "Read", 838, 46, 70, 7, &MainWindow::ResponseBtn_Action);
    AddButton("CheckBtn", "Init", 622, 46, 70, 8, &MainWindow::CheckBtn_Action);
}

void MainWindow::AddLabel(const char* name, const char* text, int left, int top, int width, int height,
                          int tabIndex) {
    auto& label = Add(name, std::make_shared<fw::Label>());
    label.SetBounds(left, top, width, height);
    label.SetText(text);
    label.SetFont("System", kTextPointSize);
    label.SetTextColor(kBlack);
    label.Multiline = false;
    label.Selectable = false;
    label.TabStop = false;
    label.TabIndex = tabIndex;
}

// A push button 34 pixels high in the system font's default size.
void MainWindow::AddButton(const char* name, const char* caption, int left, int top, int width, int tabIndex,
                           void (MainWindow::*handler)(fw::PushButton&)) {
    auto& button = Add(name, std::make_shared<fw::PushButton>());
    button.SetBounds(left, top, width, 34);
    button.SetCaption(caption);
    button.SetFont("System", 0);
    button.SetTextColor(kBlack);
    button.Default = false;
    button.Cancel = false;
    button.TabIndex = tabIndex;
    button.Action = [this, handler](fw::PushButton& b) { (this->*handler)(b); };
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

void MainWindow::ToControlFileBtnClick() {
    const fw::Text message = ControlFile::RequestContent(RequestMessageEdit()->GetText());
    fw::Text folder, file;
    GetFolderAndFile(folder, file);
    if (folder.IsEmpty() || DataFileWrite(file, message)) return;
    // The runtime would never see the request: say so, with where and why.
    const int error = errno;
    fw::MsgBox(
        file + fw::Text(": ") +
        fw::Text(error == ELOOP ? fw::RefusalText(fw::ReadRefusal::LinkInPath) : std::strerror(error)));
}

void MainWindow::FromControlFileBtnClick() {
    fw::Text folder, file;
    GetFolderAndFile(folder, file);
    if (folder.IsEmpty()) return;
    fw::Text text;
    const fw::ReadRefusal refusal = DataFileRead(file, text);
    // Whatever the file held, it is used up; only another user's file stays, and a file
    // with a second name (that name may be one of this user's own files) is not touched.
    if (refusal != fw::ReadRefusal::HardLinked && !ControlFile::OwnedByAnotherUser(file))
        ViewConst::DeleteFile(file);
    const auto reply = ControlFile::ReplyOf(text.Bytes());
    ResponseMessageEdit()->SetText(reply ? *reply : fw::Text(ControlFile::kInvalidResponse) + file);
}

void MainWindow::RunExecutable() {
    const fw::Text path = ViewConst::GetApplicationPath() + "TernvaleRT";
    if (!ViewConst::FileExists(path)) {
        fw::MsgBox(fw::Text("Executable not found: ") + path);
        return;
    }
    if (auto item = ZuTernvale::LocalGetFolderItem(path)) item->Launch();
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
