#include "framework/core/Clipboard.h"
#include "framework/core/System.h"
#include "kit/KitSystemServices.h"
#include "kit/internal/MacRomanForm.h"

namespace ViewConst {

fw::Text ClipboardForm(const fw::Text& text) {
    return fw::Text(kitinternal::MacRomanBytes(text), fw::Encoding::MacRoman);
}

void CopyToClipboard(const fw::Text& text, bool beep) {
    {
        fw::Clipboard clipboard;
        clipboard.SetText(ClipboardForm(text));
        clipboard.Close();
    }
    if (beep) fw::Beep();
}

} // namespace ViewConst
