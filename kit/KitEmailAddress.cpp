// The plausibility test for an e-mail address.
#include "kit/KitText.h"
#include "kit/KitValidation.h"

namespace ViewConst {
namespace {

// The character occurs at most once.
bool AtMostOnce(const fw::Text& ch, const fw::Text& text) {
    const int64_t first = Pos(ch, text);
    return first == 0 || PosAfter(ch, text, first + 1, false) == 0;
}

// The ending's first occurrence is not at the very end of the text.
bool FirstNotAtEnd(const fw::Text& ending, const fw::Text& text, int64_t length) {
    const int64_t at = Pos(ending, text);
    return at == 0 || at != length - ending.Length() + 1;
}

} // namespace

bool VerifyEmailAddress(const fw::Text& text) {
    const int64_t length = text.Length();
    if (length < 5) return false;
    if (CountStrInStr(fw::Text("."), text) > 3) return false;
    if (!AtMostOnce(fw::Text("$"), text) || !AtMostOnce(fw::Text("-"), text)) return false;
    if (Pos(fw::Text("="), text) > 0 || Pos(fw::Text("image00"), text) > 0) return false;
    for (const char* ending : {".jpg", ".gif", ".jpeg", ".png"})
        if (!FirstNotAtEnd(fw::Text(ending), text, length)) return false;
    for (const char* bad : {"/", ",", ";", " "})
        if (Pos(fw::Text(bad), text) > 0) return false;
    const fw::Text at = fw::Text::Chr(64);
    const int64_t atPos = Pos(at, text);
    if (atPos == 0 || PosAfter(at, text, atPos + 1, false) > 0) return false;
    if (atPos == 1 || atPos > length - 3) return false;
    if (text.Right(1) == fw::Text(".")) return false;
    const int64_t dot = PosAfter(fw::Text("."), text, atPos + 1, false);
    return dot > 0 && dot >= atPos + 2;
}

} // namespace ViewConst
