// Making a folder path level by level.
#include "kit/KitDebugLog.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitGlobals.h"
#include "kit/KitMessages.h"
#include "kit/KitPaths.h"
#include "framework/core/Thread.h"

namespace ViewConst {
namespace {

// With showErrors off, a failure stays silent and leaves the globals untouched. Otherwise it
// records kit error 999 as the message text followed by the level, then shows the dialog.
void Fail(bool showErrors, int64_t messageKey, const fw::Text& level) {
    if (!showErrors) return;
    GlobalsZu::gConflictType = 999;
    GlobalsZu::gErrorString = GlobalsZu::MyGetString(messageKey) + level;
    GlobalsZu::PoseConflictDialog();
}

// Makes one level; false when it is a file or cannot be made.
bool MakeLevel(const fw::Text& level, bool showErrors) {
    DebugConsole(fw::Text("FD4.2"));
    fw::FolderItemPtr item = GlobalsZu::MyGetFolderItem(level);
    DebugConsole(fw::Text("FD4.3"));
    if (item && item->Exists()) {
        DebugConsole(fw::Text("FD5"));
        if (item->IsFolder()) return true;
        Fail(showErrors, 36, level);
        return false;
    }
    DebugConsole(fw::Text("FD6"));
    // The result of the creation is not used: existence afterwards decides, so a folder that
    // appeared by another route also counts.
    if (item) item->CreateAsFolder();
    if (item && item->Exists()) return true;
    Fail(showErrors, 34, level);
    return false;
}

} // namespace

fw::Text DirectoryPathExtract(const fw::Text& path, int64_t n) {
    DebugConsole(fw::Text("DPE0"));
    DebugConsole(fw::Text("DPE1"));
    // UTF-16 text becomes UTF-8 first, so that the byte search for '/' works on whole characters.
    const fw::Text p = path.GetEncoding() == fw::Encoding::UTF16 ? fw::Text(path.ToUTF8()) : path;
    const std::string& b = p.Bytes();
    fw::Text result;
    int64_t count = 0;
    size_t from = 0;
    for (;;) {
        const size_t slash = b.find('/', from);
        DebugConsole(fw::Text("DPE2"));
        ++count;
        // Example: "/a/b" with n = 2 gives "/a", and with n = 3 gives the whole path. Any larger n
        // gives the empty text, which ForceDirectories takes as the end.
        if (count == n)
            result = slash == std::string::npos ? p : fw::Text(b.substr(0, slash), p.GetEncoding());
        if (count == n || slash == std::string::npos) break;
        from = slash + 1;
    }
    DebugConsole(fw::Text("DPE3"));
    return result;
}

void ForceDirectories(const fw::Text& path, bool showErrors) {
    DebugConsole(fw::Text("FD0"));
    fw::Text p = path;
    DropTrailingPathSeparator(p);
    DebugConsole(fw::Text("FD1"));
    // A folder that already exists needs no work, and gConflictType is then left as it was.
    if (p.IsEmpty() || DirectoryExists(p)) return;
    DebugConsole(fw::Text("FD2"));
    DebugConsole(fw::Text("FD3"));
    // Clears any pending kit error before the levels are tried.
    GlobalsZu::gConflictType = 0;
    bool ok = true;
    fw::Text level;
    // Because n is incremented before use, the first level is the part before the second "/". For
    // "/a/b" that is "/a", which skips the empty part in front of the root slash.
    int64_t n = 1;
    do {
        DebugConsole(fw::Text("FD4"));
        level = DirectoryPathExtract(p, ++n);
        DebugConsole(fw::Text("FD4.1"));
        if (!level.IsEmpty()) ok = MakeLevel(level, showErrors);
        fw::YieldToNextThread();
    } while (ok && !level.IsEmpty());
    DebugConsole(fw::Text("FD7"));
}

} // namespace ViewConst
