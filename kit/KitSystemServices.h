#pragma once
// Small services that reach outside the program: permissions, the processor kind, the
// clipboard, and waits that let the framework's other threads run.
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"

#include <cstdint>

namespace ViewConst {

// Mode 777 for a folder, 666 for anything else; never fails, reports nothing.
void AllUsersFullAccess(const fw::Text& path);
// A permission hook that does nothing on this platform.
void AllUsersFullAccessOnMac(const fw::FolderItemPtr& item);
// Hides an existing item by the platform's notion of hidden (see the definition).
void SetInvisible(const fw::Text& path);
// "Intel64" when the machine reports x86_64, else "Intel32".
fw::Text Intel32or64();
// Puts the text's MacRoman form on the clipboard (replacing its content); beeps if asked.
void CopyToClipboard(const fw::Text& text, bool beep);
// The text as CopyToClipboard puts it on the clipboard: its MacRoman form.
fw::Text ClipboardForm(const fw::Text& text);
// The same from a text no longer needed: bytes that are the same in MacRoman are moved, not copied.
fw::Text ClipboardForm(fw::Text&& text);
// Wait on the calling thread, letting other cooperative threads run; no events are handled.
void Sleep(int64_t seconds);
void SleepTicks(int64_t ticks);

} // namespace ViewConst
