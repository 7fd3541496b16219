#pragma once
// The fast cipher: raises every 3rd byte (from the first) by 71, modulo 256, and appends the
// marker word (a setting, see XmlSettings.h). It only obscures a text; it is not encryption.
#include "framework/core/Text.h"
#include <string>

namespace ViewConst {
void FastEncrypt(fw::Text& text);
// True with the text restored when it ends with the marker word (letter case ignored) and
// holds more than the marker; false with the text unchanged otherwise.
bool FastDecrypt(fw::Text& text);
} // namespace ViewConst

namespace xmlbytes {
void FastEncryptBytes(std::string& bytes);
bool FastDecryptBytes(std::string& bytes);
} // namespace xmlbytes
