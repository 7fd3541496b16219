/*
 * Resolves and checks the paths of an external help viewer and its help file, then asks the viewer
 * to show a topic. Init and ShowHelpFileAndTopic store the paths, prefixing the runtime folder
 * when one is set, and store the topic. ShowTopic checks the viewer, then the help file, and stops
 * with a message box at the first one missing; only then does it call Launch and OpenDocument.
 * Idle and MenuHelp poll the F1 key and show the current or given topic while it is down.
 */
#include "kit/MirrowbyController.h"

#include "kit/KitFiles.h"
#include "kit/KitGlobals.h"
#include "kit/KitPaths.h"
#include "framework/core/MessageBox.h"
#include "framework/core/System.h"

namespace {

constexpr unsigned kHelpKey = 0xFFBE; // F1

// The runtime folder in front of a path, with exactly one separator between them.
fw::Text InRuntimeFolder(const fw::Text& path) {
    // Example with separator "/": folder "rt/" plus "help.x" gives "rt/help.x", and folder "rt"
    // gives the same result, because only the folder's last character is checked.
    const fw::Text& folder = ViewConst::MirrowbyRuntimeFolderPath;
    const fw::Text separator = ViewConst::GetPathSeparator();
    return folder.Right(1) == separator ? folder + path : folder + separator + path;
}

// A position above 0 means the separator occurs; ShowTopic uses this to choose between naming the
// path and naming the application's folder.
bool HoldsSeparator(const fw::Text& path) {
    return path.InStr(ViewConst::GetPathSeparator()) > 0;
}

} // namespace

bool MirrowbyController::HelpKeyDown() {
    return fw::KeyIsDown(kHelpKey);
}

void MirrowbyController::Launch(const fw::Text&) {}

void MirrowbyController::OpenDocument() {}

void MirrowbyController::MirrowbyCommand(fw::Text&) {}

void MirrowbyController::Quit() {}

void MirrowbyController::Init(const fw::Text& mirrowbyPath, const fw::Text& helpFilePath,
                              const fw::Text& topic) {
    fw::Text viewer = mirrowbyPath;
    // ".app" is added only when the path as given does not exist and has no extension, so
    // "Mirrowby" becomes "Mirrowby.app"; this check runs before the runtime folder is prefixed.
    if (!ViewConst::FileExists(viewer) && ViewConst::ExtractFileExt(viewer).IsEmpty())
        viewer += fw::Text(".app");
    fMirrowbyPath = viewer;
    fHelpFilePath = helpFilePath;
    // With a runtime folder set, both paths are prefixed unconditionally, unlike in
    // ShowHelpFileAndTopic, which prefixes only a path without a folder part.
    if (!ViewConst::MirrowbyRuntimeFolderPath.IsEmpty()) {
        fHelpFilePath = InRuntimeFolder(fHelpFilePath);
        fMirrowbyPath = InRuntimeFolder(fMirrowbyPath);
    }
    fTopicID = topic;
}

void MirrowbyController::SetTopic(const fw::Text& topic) {
    fTopicID = topic;
}

fw::Text MirrowbyController::GetTopic() {
    return fTopicID;
}

bool MirrowbyController::CheckFile(const fw::Text& path) {
    // A null item and an item that does not exist both count as missing.
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(path);
    return item && item->Exists();
}

void MirrowbyController::ShowTopic() {
    // The viewer is checked before the help file, so each call shows at most one message.
    if (!CheckFile(fMirrowbyPath)) {
        fw::MsgBox(HoldsSeparator(fMirrowbyPath)
                       ? fw::Text("Mirrowby was not found at: ") + fMirrowbyPath
                       : fw::Text("Mirrowby was not found in the folder containing this application."));
        return;
    }
    if (!CheckFile(fHelpFilePath)) {
        fw::MsgBox(HoldsSeparator(fHelpFilePath)
                       ? fw::Text("Help file not found at: ") + fHelpFilePath
                       : fw::Text("Help file was not found in the folder containing this application."));
        return;
    }
    // Launch and OpenDocument are virtual, so a subclass can supply the actual viewer calls.
    Launch(fMirrowbyPath);
    OpenDocument();
}

void MirrowbyController::ShowHelpFileAndTopic(const fw::Text& helpFilePath, const fw::Text& topic) {
    fHelpFilePath = helpFilePath;
    if (ViewConst::ExtractFilePath(fHelpFilePath).IsEmpty() &&
        !ViewConst::MirrowbyRuntimeFolderPath.IsEmpty())
        fHelpFilePath = InRuntimeFolder(fHelpFilePath);
    fTopicID = topic;
    ShowTopic();
}

void MirrowbyController::Idle() {
    // Shows the current topic on each call made while F1 is down.
    if (HelpKeyDown()) ShowTopic();
}

bool MirrowbyController::MenuHelp(const fw::Text& topic) {
    // With F1 up, the current topic is left unchanged and true is returned; with F1 down, the
    // given topic replaces it before it is shown.
    if (!HelpKeyDown()) return true;
    SetTopic(topic);
    ShowTopic();
    return false;
}
