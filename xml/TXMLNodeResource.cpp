// TXMLNode: the resource file form and the strip-extra reader.
//
// Resource file form: the decimal byte count N of the document part, "=", the N bytes of the
// document part (plain text with CR line ends, fast-cipher output, or a password envelope),
// then the resource text up to the end of the file.
#include "framework/core/Utf8.h"
#include "xml/DocumentFile.h"
#include "xml/DocumentRead.h"
#include "xml/FastCipher.h"
#include "xml/PasswordEnvelope.h"
#include "xml/TXMLNode.h"
#include "xml/ValueText.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"
#include "xml/XmlSettings.h"

#include <exception>

namespace {

fw::Text AsText(std::string bytes) {
    return fw::utf8::IsValid(bytes) ? xmlbytes::FromUtf8(std::move(bytes))
                                    : fw::Text::FromBytes(std::move(bytes));
}

} // namespace

bool TXMLNode::WriteToFileWithResource(const fw::FolderItemPtr& file, const fw::Text& fileType,
                                       const fw::Text& lineEndMode, const fw::Text& resource) {
    ViewConst::gReadWriteError = false;
    if (!file || !xmldoc::MayReplace(*file)) return false;
    std::string part;
    if (xmldoc::BuildDocumentText(*this, part) != xmldoc::Build::Ok) return false;
    try {
        if (fPassword.EqualsIgnoreCase(ViewConst::FastCipherMarker()))
            xmlbytes::FastEncryptBytes(part);
        else if (!fPassword.IsEmpty())
            part = xmlbytes::SealEnvelope(part, fPassword);
    } catch (const std::exception&) {
        return false;
    }
    std::string content = std::to_string(part.size()) + "=" + part + xmlbytes::ContentBytes(resource);
    return xmldoc::ReplaceFile(file->NativePath(), content);
}

bool TXMLNode::ReadFromFileWithResource(const fw::FolderItemPtr& file, fw::Text& lineEndFound,
                                        fw::Text& resource) {
    xmldoc::ReadSteps steps;
    steps.resourceForm = true;
    steps.envelope = xmldoc::Envelope::ResourcePassword;
    steps.lineEnds = xmldoc::LineEnds::Keep;
    xmldoc::ReadResult result;
    const bool read = ReadDocumentFile(file, steps, result);
    // The resource is handed back once the file was read, also when its document part was not.
    if (result.fileRead) resource = AsText(std::move(result.resource));
    return read;
}

bool TXMLNode::ReadFromFileStripExtra(const fw::FolderItemPtr& file, fw::Text& lineEndFound,
                                      const fw::Text& tag) {
    xmldoc::ReadSteps steps;
    steps.inflateNames = false;
    steps.skipProlog = false;
    steps.onlyElement = xmlbytes::ToUtf8(tag);
    xmldoc::ReadResult result;
    const bool read = ReadDocumentFile(file, steps, result);
    if (!result.lineEnd.empty()) lineEndFound = fw::Text(result.lineEnd);
    return read;
}
