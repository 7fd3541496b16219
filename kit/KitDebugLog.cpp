#include "kit/KitDebugLog.h"

#include "framework/core/BinaryStream.h"
#include "kit/KitGlobals.h"

namespace ViewConst {
namespace {

constexpr int kLogFileMode = 0600; // the log can hold requests: readable by its owner only

} // namespace

fw::FolderItemPtr DebugLogFile() {
    try {
        fw::FolderItemPtr desktop = fw::SpecialFolder::Desktop();
        return desktop ? desktop->Child(fw::Text("ternvalert.log")) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

void DebugConsole(const fw::Text& message) {
    if (gDebugConsole) {
        try {
            if (fw::FolderItemPtr file = DebugLogFile()) {
                if (fw::TextOutputStreamPtr out = fw::TextOutputStream::Append(*file, kLogFileMode)) {
                    out->WriteLine(message);
                    out->Close();
                }
            }
        } catch (...) {
            // A log line that cannot be written is dropped; logging never stops the caller.
        }
    }
    gDebugStr = message;
}

} // namespace ViewConst
