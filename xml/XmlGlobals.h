#pragma once
// Process-wide state of the XML library. Document operations run on the main thread one at
// a time, so these need no locking.
#include "framework/core/Text.h"
#include <cstdint>
#include <vector>

namespace ViewConst {
// Set when building a document's text failed; every file writer clears it at its start and
// writes nothing while it is set after the build.
extern bool gReadWriteError;
// The text that TFastReport::Finish publishes.
extern fw::Text gNewText;
} // namespace ViewConst

namespace GlobalsZu {
// Deflated document form (short tags and a name table); off unless a program turns it on.
extern bool gXmlDeflate;
// Name table of the last deflating write or inflating read; entry i belongs to tag i.
extern std::vector<fw::Text> gXmlName;
// Highest index in use in the name table while a write collects names (-1: none yet).
extern int64_t gXmlNameID;
} // namespace GlobalsZu
