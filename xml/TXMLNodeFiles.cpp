// TXMLNode: document files with line-end modes, and path-based files.
//
// Reading goes through ReadDocumentFile (TXMLNodeRead.cpp): the file reader takes every stage,
// the path-based reader turns LF into CR and leaves REPEAT lines and names as they are.
//
// Writing: a file its user may not write is refused first (errno says why, as after any failed
// write); then the document text (deflation hooks), line ends, the envelope, and the file is
// replaced through a temporary file, so a failed write leaves the old file in place.
#include "xml/DocumentFile.h"
#include "xml/DocumentRead.h"
#include "xml/LineEnds.h"
#include "xml/PasswordEnvelope.h"
#include "xml/TXMLNode.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"

#include <exception>

namespace {

void ApplyWriteMode(std::string& text, xmldoc::LineMode mode) {
    if (mode == xmldoc::LineMode::CRLF)
        text = xmlbytes::InsertLF(text);
    else if (mode == xmldoc::LineMode::LF)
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
    xmldoc::ReadSteps steps;
    steps.stripNonAscii = true;
    xmldoc::ReadResult result;
    const bool read = ReadDocumentFile(file, steps, result);
    if (!result.lineEnd.empty()) lineEndFound = fw::Text(result.lineEnd);
    return read;
}

bool TXMLNode::WriteToFile(const fw::FolderItemPtr& file, const fw::Text& fileType,
                           const fw::Text& lineEndMode) {
    ViewConst::gReadWriteError = false;
    if (!file || !xmldoc::MayReplace(*file)) return false;
    const xmldoc::LineMode mode = xmldoc::WriteLineMode(lineEndMode);
    if (std::optional<bool> streamed = StreamToFile(file->NativePath(), mode)) return *streamed;
    std::string text;
    if (xmldoc::BuildFileText(*this, text, mode) != xmldoc::Build::Ok) return false;
    ApplyWriteMode(text, mode);
    if (!Encipher(text, fPassword)) return false;
    return xmldoc::ReplaceFile(file->NativePath(), text);
}

bool TXMLNode::WriteXML(const fw::Text& path, const fw::Text& fileType) {
    ViewConst::gReadWriteError = false;
    fw::FolderItemPtr file = path.IsEmpty() ? nullptr : fw::FolderItem::FromPath(path);
    if (file && !xmldoc::MayReplace(*file)) return false;
    if (file)
        if (std::optional<bool> streamed = StreamToFile(file->NativePath(), xmldoc::LineMode::LF))
            return *streamed;
    std::string text;
    if (xmldoc::BuildFileText(*this, text, xmldoc::LineMode::LF) != xmldoc::Build::Ok) return false;
    xmlbytes::ReplaceByte(text, '\r', '\n');
    if (!Encipher(text, fPassword)) return false;
    return file && xmldoc::ReplaceFile(file->NativePath(), text);
}

bool TXMLNode::ReadXMLRW(const fw::Text& path, bool readWrite) {
    fw::FolderItemPtr file = path.IsEmpty() ? nullptr : fw::FolderItem::FromPath(path);
    if (!file) return false;
    // The file is only read; asking for read-write access still requires a writable file.
    if (readWrite && !file->IsWriteable()) return false;
    xmldoc::ReadSteps steps;
    steps.lineEnds = xmldoc::LineEnds::LFToCR;
    steps.expandDuplicates = false;
    steps.inflateNames = false;
    xmldoc::ReadResult result;
    return ReadDocumentFile(file, steps, result);
}
