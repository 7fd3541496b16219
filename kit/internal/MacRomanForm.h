#pragma once
// The single-byte (MacRoman) bytes of a text: raw bytes and MacRoman pass unchanged, other
// encodings are converted (characters MacRoman lacks become "?"). ASCII costs one scan.
#include "framework/core/Text.h"

#include <string>

namespace kitinternal {

std::string MacRomanBytes(const fw::Text& text);

} // namespace kitinternal
