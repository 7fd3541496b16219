#include "runtime/SharedDataFolder.h"
#include "framework/core/Application.h"
#include "framework/core/EventLoop.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Process.h"
#include "framework/core/System.h"
#include "kit/KitFiles.h"
#include "kit/KitModal.h"
#include "kit/KitPaths.h"
#include "kit/TLinuxPasswordDlg.h"
#include "kit/TicketChannel.h"
#include <sys/stat.h>

namespace {
const char* const kDefaultFolder = TicketChannel::kSharedFolder;
const char* const kOverrideFile = "SharedTicketPath.data";
constexpr mode_t kOpenToAll = 01777; // sticky, like /tmp: each user may remove only their files

// Runs `sudo -S <command...>` directly (no shell), the password and a line feed on its
// standard input only. Its output is drained and dropped.
void RunAsAdministrator(std::vector<fw::Text> command, const fw::Text& password) {
    std::vector<fw::Text> argv{"sudo", "-S"};
    argv.insert(argv.end(), command.begin(), command.end());
    fw::RunProgram(argv, password.ToUTF8() + "\n");
}

bool OpenToAllUsers(const char* path) {
    struct stat st {};
    return lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & kOpenToAll) == kOpenToAll;
}

fw::Text AskPassword() {
    auto dialog = TLinuxPasswordDlg::Create();
    ViewConst::DoShowModal(*dialog);
    if (!dialog->fBtnName.EqualsIgnoreCase("OkBtn")) return fw::Text();
    return dialog->PswdEdit().GetText();
}

// Drops every line end (CR or LF) at the end of the override file's content.
fw::Text WithoutTrailingLineEnds(fw::Text text) {
    std::string bytes = text.Bytes();
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    return fw::Text(bytes, text.GetEncoding());
}
} // namespace

namespace TicketModule {

fw::Text DefaultTicketPath() {
    fw::Text candidate;
    if (ViewConst::DirectoryExists(DefaultTicketPathExpected())) {
        candidate = kDefaultFolder;
        if (!ViewConst::DirectoryExists(candidate)) {
            const fw::Text result = InitLinuxFolders(fw::Text());
            // A cancelled prompt has already asked the runtime to quit: no box then.
            if (!result.EqualsIgnoreCase("SUCCESS") && !fw::QuitRequested()) fw::MsgBox("Invalid Password");
            if (!ViewConst::DirectoryExists(candidate)) candidate = fw::Text();
        }
    }
    const fw::Text shared = SharedTicketPathGet();
    if (!shared.EqualsIgnoreCase("FAILED")) candidate = shared;
    return candidate;
}

fw::Text DefaultTicketPathExpected() {
    return fw::Text("/var");
}

fw::Text SharedTicketPathGet() {
    const fw::Text path = ViewConst::GetApplicationPath() + fw::Text(kOverrideFile);
    if (!ViewConst::FileExists(path)) return fw::Text("FAILED");
    fw::Text data;
    ViewConst::DataFileRead(path, data);
    return WithoutTrailingLineEnds(data);
}

fw::Text InitLinuxFolders(const fw::Text& password) {
    // Without a display there is no one to ask: the folder cannot be made, and the runtime
    // goes on serving its other carriers.
    if (password.IsEmpty() && !fw::DisplayAvailable()) return fw::Text("FAILED");
    const fw::Text secret = password.IsEmpty() ? AskPassword() : password;
    if (secret.IsEmpty()) {
        if (auto* app = fw::Application::Current()) app->Quit(0);
        return fw::Text();
    }
    RunAsAdministrator({"mkdir", kDefaultFolder}, secret);
    if (!ViewConst::DirectoryExists(kDefaultFolder)) return fw::Text("FAILED");
    RunAsAdministrator({"chmod", "1777", kDefaultFolder}, secret);
    return fw::Text(OpenToAllUsers(kDefaultFolder) ? "SUCCESS" : "FAILED");
}

} // namespace TicketModule
