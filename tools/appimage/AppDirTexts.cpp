/*
 * Builds an AppDir's desktop entry and AppRun script line by line, each line ended by a line feed,
 * and escapes the executable path for where it lands. ExecValue serves the Exec= key and
 * ShellDoubleQuoted serves the shell's double quotes. Both rest on the two byte-wise helpers
 * BackslashBefore and DoublePercent.
 */
#include "tools/appimage/AppDirTexts.h"

#include "tools/common/FileNameExt.h"

#include <string>

namespace appimage {
namespace {

constexpr char kLineFeed = '\n';

std::string Line(const std::string& text) {
    return text + kLineFeed;
}

// Each byte listed in `special` gets one backslash before it, and every other byte passes
// unchanged.
std::string BackslashBefore(const std::string& text, const char* special) {
    std::string out;
    for (char c : text) {
        if (std::string(special).find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// Doubles every percent sign, so "50%" becomes "50%%".
std::string DoublePercent(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

} // namespace

fw::Text ShellDoubleQuoted(const fw::Text& text) {
    return fw::Text(BackslashBefore(text.ToUTF8(), "\"$`\\"));
}

fw::Text ExecValue(const fw::Text& path) {
    const std::string bytes = DoublePercent(path.ToUTF8());
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    // With no reserved byte the %-doubled path goes out bare, so /opt/app/run stays /opt/app/run.
    if (bytes.find_first_of(reserved) == std::string::npos) return fw::Text(bytes);
    // For example, /a b\c (one backslash) is quoted as "/a b\\c", and the next step turns those
    // two backslashes into four.
    const std::string quoted = "\"" + BackslashBefore(bytes, "\"`$\\") + "\"";
    // The string rule reads "\\" as one backslash before the quoting rule sees the value.
    return fw::Text(BackslashBefore(quoted, "\\"));
}

fw::Text DesktopEntryText(const fw::Text& applicationName, const fw::Text& executablePath,
                          const fw::Text& iconFileName, const fw::Text& category) {
    std::string text = Line("[Desktop Entry]");
    text += Line("Name=" + applicationName.ToUTF8());
    text += Line("Exec=" + ExecValue(executablePath).ToUTF8());
    // The icon goes in without its extension, so icon.png gives Icon=icon.
    text += Line("Icon=" + ViewConst::ChangeFileExt(iconFileName, "").ToUTF8());
    text += Line("Type=Application");
    text += Line("Categories=" + category.ToUTF8() + ";");
    return fw::Text(text);
}

fw::Text AppRunText(const fw::Text& executableBelowSource) {
    std::string text = Line("#!/bin/bash");
    text += Line("SELF=$(readlink -f \"$0\")");
    text += Line("HERE=${SELF%/*}");
    text += Line("EXEC=\"${HERE}/usr/bin/" + ShellDoubleQuoted(executableBelowSource).ToUTF8() + "\"");
    text += Line("exec \"${EXEC}\"");
    return fw::Text(text);
}

} // namespace appimage
