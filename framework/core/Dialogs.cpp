/*
 * Sends each modal dialog to the hook a caller installed or, when no hook is set, to the display
 * backend; with neither a hook nor a display, the result is null.
 */
#include "framework/core/Dialogs.h"
#include "framework/core/DisplayBackend.h"

namespace fw {
namespace {
std::function<FolderItemPtr(const FolderDialogOptions&)> gFolderHook;
std::function<FolderItemPtr(const OpenFileDialogOptions&)> gOpenHook;
} // namespace

void SetFolderDialogHook(std::function<FolderItemPtr(const FolderDialogOptions&)> hook) { gFolderHook = std::move(hook); }
void SetOpenFileDialogHook(std::function<FolderItemPtr(const OpenFileDialogOptions&)> hook) { gOpenHook = std::move(hook); }

FolderItemPtr SelectFolderDialog(const FolderDialogOptions& options) {
    // A set hook answers before Display() is called, so a test with a hook never loads the
    // toolkit.
    if (gFolderHook) return gFolderHook(options);
    auto* d = Display();
    return d ? d->SelectFolder(options) : nullptr;
}

FolderItemPtr OpenFileDialog(const OpenFileDialogOptions& options) {
    if (gOpenHook) return gOpenHook(options);
    auto* d = Display();
    return d ? d->OpenFile(options) : nullptr;
}

} // namespace fw
