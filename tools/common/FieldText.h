#pragma once
// A record field's value as the options file holds it: the element a save writes for it, the
// value read from one, and whether the save would write that element's text back as it is.
#include "framework/core/Text.h"
#include "tools/common/RecordField.h"
#include "xml/TXMLNode.h"

namespace toolrecords {

void WriteField(TXMLNode& record, const RecordField& field, const fw::Text& value);
fw::Text ReadField(const RecordField& field, const TXMLNode& node);

// True when a number or a flag is written back as the file holds it: the same text, white space
// around it aside (a flag in any letter case), or no text at all (a value is then added). "12abc"
// (saved as 12), "x" (saved as 0), a number past 64 bits and "yes" (saved as false) are not.
// Text fields always are.
bool SavedAsHeld(const RecordField& field, const TXMLNode& node);

} // namespace toolrecords
