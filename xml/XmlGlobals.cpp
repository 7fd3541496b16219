/*
 * Defines the library's process-wide flags, texts and name table with their starting values.
 */
#include "xml/XmlGlobals.h"

namespace ViewConst {
bool gReadWriteError = false;
fw::Text gNewText;
} // namespace ViewConst

namespace GlobalsZu {
bool gXmlDeflate = false;
std::vector<fw::Text> gXmlName;
int64_t gXmlNameID = 0;
} // namespace GlobalsZu
