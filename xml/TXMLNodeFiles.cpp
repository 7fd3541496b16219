// TXMLNode: document files with line-end modes, and path-based files.
//
// Reading: the file's bytes, the 7-bit filter (fStripNonAscii), the password envelope
// (fPassword), line ends to CR, REPEAT lines, the name table (deflated form), the prolog, the
// parse. A read that fails at any stage leaves the tree as it was.
//
// Writing: the document text (deflation hooks), line ends, the envelope, then the file is
// replaced through a temporary file, so a failed write leaves the old file in place.
#include "xml/DocumentFile.h"
#include "xml/LineEnds.h"
#include "xml/PasswordEnvelope.h"
#include "xml/TXMLNode.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"

#include <exception>

namespace {

void ApplyWriteMode(std::string& text, const fw::Text& mode) {
    if (mode.EqualsIgnoreCase("Windows"))
        text = xmlbytes::InsertLF(text);
    else if (mode.EqualsIgnoreCase("Unix"))
        xmlbytes::ReplaceByte(text, '\r', '\n');
}

// Wraps the text in the password envelope when there is a password; false when enciphering
// failed (nothing may then be written).
bool Encipher(std::string& text, const fw::Text& password) {
    if (password.IsEmpty()) return true;
    try {
        text = xmlbytes::SealEnvelope(text, password);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool TXMLNode::ReadEncryptedStr(fw::Text& text) {
    std::string bytes = text.Bytes();
    if (!xmldoc::OpenEnvelopeOrComplain(bytes, fPassword)) return false;
    text = fw::Text::FromBytes(std::move(bytes));
    return true;
}

bool TXMLNode::ReadFromFile(const fw::FolderItemPtr& file, fw::Text& lineEndFound) {
    std::string text;
    if (!file || !xmldoc::ReadFileBytes(*file, text)) return false;
    if (fStripNonAscii) text = xmlbytes::StripNonAscii7Bit(text);
    if (!fPassword.IsEmpty() && !xmldoc::OpenEnvelopeOrComplain(text, fPassword)) return false;
    xmlbytes::LineEnd found;
    text = xmlbytes::HandleLineEndings(std::move(text), "Macintosh", found);
    lineEndFound = fw::Text(xmlbytes::LineEndName(found));
    fw::Text prepared = fw::Text::FromBytes(std::move(text));
    if (!DuplicatesExpand(prepared)) return false;
    InflateNamesStart(prepared);
    // The file's bytes become the parsed text; they are copied only when a prolog goes.
    if (const size_t start = xmldoc::PrologEnd(prepared.Bytes()); start > 0)
        prepared = fw::Text::FromBytes(prepared.Bytes().substr(start));
    SetParsedText(std::move(prepared));
    return ParseStoredText();
}

bool TXMLNode::WriteToFile(const fw::FolderItemPtr& file, const fw::Text& fileType,
                           const fw::Text& lineEndMode) {
    ViewConst::gReadWriteError = false;
    if (!file) return false;
    std::string text;
    if (xmldoc::BuildDocumentText(*this, text) != xmldoc::Build::Ok) return false;
    ApplyWriteMode(text, lineEndMode);
    if (!Encipher(text, fPassword)) return false;
    return xmldoc::ReplaceFile(file->NativePath(), text);
}

bool TXMLNode::WriteXML(const fw::Text& path, const fw::Text& fileType) {
    ViewConst::gReadWriteError = false;
    std::string text;
    if (xmldoc::BuildDocumentText(*this, text) != xmldoc::Build::Ok) return false;
    xmlbytes::ReplaceByte(text, '\r', '\n');
    if (!Encipher(text, fPassword)) return false;
    fw::FolderItemPtr file = path.IsEmpty() ? nullptr : fw::FolderItem::FromPath(path);
    return file && xmldoc::ReplaceFile(file->NativePath(), text);
}

bool TXMLNode::ReadXMLRW(const fw::Text& path, bool readWrite) {
    fw::FolderItemPtr file = path.IsEmpty() ? nullptr : fw::FolderItem::FromPath(path);
    if (!file) return false;
    // The file is only read; asking for read-write access still requires a writable file.
    if (readWrite && !file->IsWriteable()) return false;
    std::string text;
    if (!xmldoc::ReadFileBytes(*file, text)) return false;
    if (!fPassword.IsEmpty() && !xmldoc::OpenEnvelopeOrComplain(text, fPassword)) return false;
    xmlbytes::ReplaceByte(text, '\n', '\r');
    xmldoc::SkipProlog(text);
    return ReadNodes(fw::Text::FromBytes(std::move(text)));
}
