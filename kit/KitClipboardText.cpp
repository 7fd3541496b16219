#include "Clipboard.h"
#include "KitSystemServices.h"
#include "System.h"
#include "internal/MacRomanForm.h"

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
