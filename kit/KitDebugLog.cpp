/*
 * Writes the debug log. Each DebugConsole call hands the message to WriteLogLine, then keeps it in
 * gDebugStr. While gDebugConsole is on, WriteLogLine appends one escaped line to the file from
 * DebugLogFile. OneLine does the escaping, with LineBreakerAt spotting the multi-byte characters
 * that readers treat as line breaks. The file is opened and closed anew for each line, and any
 * exception is swallowed.
 */
#include "kit/KitDebugLog.h"

#include "framework/core/BinaryStream.h"
#include "kit/KitGlobals.h"

namespace ViewConst {
namespace {

// Octal 0600: read and write for the owner, nothing for group or others.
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

constexpr char kHex[] = "0123456789ABCDEF";

} // namespace

unsigned LineBreakerAt(const std::string& bytes, size_t i, size_t& length) {
    const auto at = [&](size_t k) {
        // Past the end, at() gives 0, so a sequence cut short at the end of the bytes never
        // matches and nothing is read out of range.
        return i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0u;
    };
    if (at(0) == 0xC2 && at(1) >= 0x80 && at(1) <= 0x9F) {
        length = 2;
        return at(1);
    }
    if (at(0) == 0xE2 && at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9)) {
        length = 3;
        // E2 80 A8 gives 0x2028 and E2 80 A9 gives 0x2029.
        return 0x2000 + 0x28 + (at(2) - 0xA8);
    }
    return 0;
}

std::string OneLine(const fw::Text& text) {
    const std::string bytes = text.ToUTF8();
    std::string line;
    line.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        const auto c = static_cast<unsigned char>(ch);
        size_t length = 0;
        // Bytes below 0xC2 cannot start either pattern, so LineBreakerAt is only asked at a byte
        // of 0xC2 or above.
        if (const unsigned point = c >= 0xC2 ? LineBreakerAt(bytes, i, length) : 0) {
            line += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                line += kHex[(point >> shift) & 15];
            // Skips the rest of the character; the loop's ++i covers its first byte.
            i += length - 1;
        } else if (c == '\\') {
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

bool DebugLogOn() {
    return gDebugConsole;
}

void DebugConsole(const fw::Text& message) {
    WriteLogLine(message);
    gDebugStr = message;
}

void DebugConsole(fw::Text&& message) {
    WriteLogLine(message);
    // The move comes after WriteLogLine, which must still read the message.
    gDebugStr = std::move(message);
}

} // namespace ViewConst
