#pragma once
// Path texts taken apart: "/" is the only separator; folder paths the kit produces end
// with "/" so that a file name can be appended directly. Nothing is resolved or collapsed.
#include "framework/core/Text.h"

namespace ViewConst {

fw::Text GetPathSeparator();
// Up to and including the last "/"; empty without one.
fw::Text ExtractFilePath(const fw::Text& path);
// After the last "/"; the whole text without one.
fw::Text ExtractFileName(const fw::Text& path);
// From the last "." of the last element to the end; empty when that element has none.
fw::Text ExtractFileExt(const fw::Text& path);
// The folder that holds the item, without a trailing "/"; one level higher for an ".app" bundle.
fw::Text MyExtractFilePath(const fw::Text& path);
// Removes one "/" from the end.
void DropTrailingPathSeparator(fw::Text& path);

} // namespace ViewConst
