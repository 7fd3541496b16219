#pragma once
// Settings of the XML library: built-in defaults, overridden by the program's settings file
// (keys XMLFallbackResourcePassword and XMLFastCipherMarker), and settable at run time.
#include "framework/core/Text.h"

namespace GlobalsZu {
// The password that ReadFromFileWithResource tries after the document's own password.
// Default: "Brackwell".
fw::Text FallbackResourcePassword();
void SetFallbackResourcePassword(const fw::Text& password);
} // namespace GlobalsZu

namespace ViewConst {
// The 7-character word that marks the fast cipher's output. Default: "XMLFAST".
fw::Text FastCipherMarker();
// False (and no change) unless the word is exactly 7 ASCII characters.
bool SetFastCipherMarker(const fw::Text& marker);
} // namespace ViewConst
