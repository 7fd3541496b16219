#include "framework/core/Clipboard.h"
#include "kit/KitSystemServices.h"
#include "framework/core/System.h"
#include "kit/internal/MacRomanForm.h"

namespace ViewConst {

void CopyToClipboard(const fw::Text& text, bool beep) {
    {
        fw::Clipboard clipboard;
        clipboard.SetText(fw::Text(kitinternal::MacRomanBytes(text), fw::Encoding::MacRoman));
        clipboard.Close();
    }
    if (beep) fw::Beep();
}

} // namespace ViewConst
