#pragma once
// Stages shared by the document file readers and writers.
#include "framework/core/FolderItem.h"
#include <string>
#include <string_view>

class TXMLNode;

namespace xmldoc {

enum class Build { Ok, Empty, Failed };

// Clears ViewConst::gReadWriteError and builds the text of the root's top element with the
// deflation hooks. Failed (flag set) when the text could not be built completely; Empty when
// the root has no child or the text is empty. The caller's tree is not changed.
Build BuildDocumentText(TXMLNode& root, std::string& text);

// The line ends a file writer gives the document text: "Windows" CR LF, "Unix" LF, any other
// mode CR (letter case ignored).
enum class LineMode { CR, CRLF, LF };
LineMode WriteLineMode(const fw::Text& mode);

// Readies the document text (CR line ends) for a file whose line ends become the mode's, so that
// the file readers, which bring every style back to CR by the rule of the file's first line end,
// give back the same text. False (the text unchanged) when they cannot: an LF inside a name or a
// value in the CR LF and LF modes, which the readers take for a line end, or, in the CR mode, a
// deflated text whose first line end is an LF or CR LF. In the CR mode any other text whose
// first line end is an LF or CR LF (inside a value) gets a CR in front, white space to the
// parser, so that its first line end is a CR.
bool ReadyLineEnds(std::string& text, LineMode mode, bool deflated);

// BuildDocumentText readied with ReadyLineEnds for a file of the mode (the text keeps its CR
// line ends); Failed (flag set) when the file would not read back.
Build BuildFileText(TXMLNode& root, std::string& text, LineMode mode);

// The whole file, opened read-only (a regular file, links followed). False when unreadable.
bool ReadFileBytes(const fw::FolderItem& file, std::string& bytes);

// Why this process's user may not replace the file: 0 when it may; else the system's cause,
// found before anything is written: ENOENT when its folder does not exist, ENOTDIR when that is
// no folder, EACCES when a folder above it may not be searched, EISDIR when a folder stands at the
// file's place, EACCES (or what the system said) when the folder takes no new files or the file
// there may not be written, as a file made read-only to keep it. Every writer asks it first and
// refuses with errno set to the cause.
int ReplaceRefusal(const fw::FolderItem& file);
// ReplaceRefusal as a yes or no: false with errno set to the cause.
bool MayReplace(const fw::FolderItem& file);

// Replaces the file through a temporary file in its folder and a rename.
bool ReplaceFile(const fw::Text& path, const std::string& bytes);

// Drops a UTF-8 byte-order mark, an XML declaration, a document type declaration, other
// processing instructions and comments, as far as they stand before the first element.
void SkipProlog(std::string& text);
// Where the element part begins: the bytes SkipProlog drops. written (when given) is set when
// they hold a comment, a document type declaration or a processing instruction other than the
// XML declaration: what the document's author wrote beside its elements, which no writer writes
// again.
size_t PrologEnd(const std::string& text, bool* written = nullptr);
// The XML declaration ("<?xml" to its "?>") where PrologEnd finds it, after a byte-order mark,
// white space, comments and other instructions; empty when the prolog holds none.
std::string_view XmlDeclaration(const std::string& text);

// Shows the wrong-password message and returns false when an envelope in the text cannot be
// opened with the password; true when it was opened or there is none.
bool OpenEnvelopeOrComplain(std::string& text, const fw::Text& password);

} // namespace xmldoc
