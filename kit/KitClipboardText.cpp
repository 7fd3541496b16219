/*
 * Puts text on the clipboard as MacRoman bytes. ClipboardForm converts any text with
 * MacRomanBytes, while its rvalue overload only relabels bytes that already read the same in
 * MacRoman. CopyToClipboard converts, sets and closes the clipboard, then beeps on request.
 */
#include "framework/core/Clipboard.h"
#include "framework/core/System.h"
#include "framework/core/Utf8.h"
#include "kit/KitSystemServices.h"
#include "kit/internal/MacRomanForm.h"
#include <utility>

namespace ViewConst {

fw::Text ClipboardForm(const fw::Text& text) {
    return fw::Text(kitinternal::MacRomanBytes(text), fw::Encoding::MacRoman);
}

fw::Text ClipboardForm(fw::Text&& text) {
    const std::string& bytes = text.Bytes();
    const bool same = text.GetEncoding() == fw::Encoding::MacRoman ||
                      text.GetEncoding() == fw::Encoding::None ||
                      (text.GetEncoding() == fw::Encoding::UTF8 && fw::utf8::IsAscii(bytes));
    // Pure ASCII bytes are identical in both encodings, so they are relabelled without conversion;
    // std::exchange leaves the caller's text empty.
    if (same) return std::exchange(text, fw::Text()).DefineEncoding(fw::Encoding::MacRoman);
    const fw::Text taken = std::exchange(text, fw::Text());
    return ClipboardForm(taken);
}

void CopyToClipboard(const fw::Text& text, bool beep) {
    {
        // The clipboard lives in its own block, so it is closed before the beep sounds.
        fw::Clipboard clipboard;
        clipboard.SetText(ClipboardForm(text));
        clipboard.Close();
    }
    if (beep) fw::Beep();
}

} // namespace ViewConst
