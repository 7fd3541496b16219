#pragma once
// Character classes and text validation. A character test takes a one-character text and
// compares it with each range's bounds by the framework's case-ignoring text comparison
// (a longer text is compared as a whole); the empty text fails every test.
#include "framework/core/Text.h"

namespace GlobalsZu {

bool AlphaNumeric(const fw::Text& ch); // "a".."z", "A".."Z" or "0".."9"
bool Alpha(const fw::Text& ch);        // "a".."z" or "A".."Z"

} // namespace GlobalsZu

namespace XMLModule {

bool Numeric(const fw::Text& ch); // "0".."9" or "-"

} // namespace XMLModule

namespace ViewConst {

bool NumericDigits(const fw::Text& ch); // "0".."9"
bool Ascii7Bit(const fw::Text& ch);     // first character's code from 1 to 127

// An optional "-" followed by one or more digits and nothing else.
bool NumericValue(const fw::Text& text);
// The characters that pass GlobalsZu::AlphaNumeric, in order.
fw::Text CleanAlphaNumeric(const fw::Text& text);
// The kit's plausibility test for an e-mail address.
bool VerifyEmailAddress(const fw::Text& text);

} // namespace ViewConst
