#include "kit/KitDebugLog.h"

#include "framework/core/BinaryStream.h"
#include "kit/KitGlobals.h"

namespace ViewConst {
namespace {

constexpr int kLogFileMode = 0600; // the log can hold requests: readable by its owner only

void WriteLogLine(const fw::Text& message) {
    if (!gDebugConsole) return;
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
    WriteLogLine(message);
    gDebugStr = message;
}

void DebugConsole(fw::Text&& message) {
    WriteLogLine(message);
    gDebugStr = std::move(message);
}

} // namespace ViewConst
