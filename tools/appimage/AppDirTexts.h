#pragma once
// The two texts of an AppDir: the desktop entry (six lines) and the start script AppRun
// (five lines), each line ended by a line feed.
#include "framework/core/Text.h"

namespace appimage {

// "[Desktop Entry]", Name=, Exec=, Icon= (the icon file name without its extension),
// Type=Application, Categories=<category>;
fw::Text DesktopEntryText(const fw::Text& applicationName, const fw::Text& executablePath,
                          const fw::Text& iconFileName, const fw::Text& category);
// The script that starts usr/bin/<executable path below the source folder> from wherever
// the AppImage is; for an executable at the source folder's top, usr/bin/<its file name>.
fw::Text AppRunText(const fw::Text& executableBelowSource);

// The executable path as an Exec= value: unchanged unless it holds a character that the
// desktop-entry rules reserve; then quoted, with `"`, "`", "$" and "\" escaped inside the
// quotes, and backslashes doubled by the string rule. "%" is always written "%%".
fw::Text ExecValue(const fw::Text& path);
// The name for use inside double quotes in a shell script: `"`, "$", "`" and "\" each
// behind one backslash; every other byte unchanged.
fw::Text ShellDoubleQuoted(const fw::Text& text);

} // namespace appimage
