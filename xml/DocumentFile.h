#pragma once
// Stages shared by the document file readers and writers.
#include "framework/core/FolderItem.h"
#include <string>

class TXMLNode;

namespace xmldoc {

enum class Build { Ok, Empty, Failed };

// Clears ViewConst::gReadWriteError and builds the text of the root's top element with the
// deflation hooks. Failed (flag set) when the text could not be built completely; Empty when
// the root has no child or the text is empty. The caller's tree is not changed.
Build BuildDocumentText(TXMLNode& root, std::string& text);

// The whole file, opened read-only (a regular file, links followed). False when unreadable.
bool ReadFileBytes(const fw::FolderItem& file, std::string& bytes);

// Replaces the file through a temporary file in its folder and a rename.
bool ReplaceFile(const fw::Text& path, const std::string& bytes);

// Drops a UTF-8 byte-order mark, an XML declaration, a document type declaration, other
// processing instructions and comments, as far as they stand before the first element.
void SkipProlog(std::string& text);
// Where the element part begins: the bytes SkipProlog drops.
size_t PrologEnd(const std::string& text);

// Shows the wrong-password message and returns false when an envelope in the text cannot be
// opened with the password; true when it was opened or there is none.
bool OpenEnvelopeOrComplain(std::string& text, const fw::Text& password);

} // namespace xmldoc
