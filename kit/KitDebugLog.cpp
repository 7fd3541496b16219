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
                std::string line = OneLine(message);
                line += '\n';
                out->Write(fw::Text(std::move(line), fw::Encoding::UTF8));
                out->Close();
            }
        }
    } catch (...) {
        // A log line that cannot be written is dropped; logging never stops the caller.
    }
}

} // namespace

std::string OneLine(const fw::Text& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string bytes = text.ToUTF8();
    std::string line;
    line.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            line += "\\\\";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            line += "\\x";
            line += kHex[c >> 4];
            line += kHex[c & 15];
        } else {
            line += ch;
        }
    }
    return line;
}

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
