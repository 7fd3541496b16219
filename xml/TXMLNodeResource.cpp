// TXMLNode: the resource file form and the strip-extra reader.
//
// Resource file form: the decimal byte count N of the document part, "=", the N bytes of the
// document part (plain text with CR line ends, fast-cipher output, or a password envelope),
// then the resource text up to the end of the file.
#include "xml/DocumentFile.h"
#include "xml/FastCipher.h"
#include "xml/LineEnds.h"
#include "xml/PasswordEnvelope.h"
#include "xml/TXMLNode.h"
#include "xml/ValueText.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"
#include "xml/XmlReporter.h"
#include "xml/XmlSettings.h"

#include <algorithm>
#include <exception>

namespace {

fw::Text AsText(std::string bytes) {
    return xmlbytes::IsValidUtf8(bytes) ? xmlbytes::FromUtf8(std::move(bytes))
                                        : fw::Text::FromBytes(std::move(bytes));
}

// Splits the file into its document part and its resource; a file without "=" is all resource.
void SplitResourceFile(const std::string& file, std::string& document, std::string& resource) {
    const size_t eq = file.find('=');
    if (eq == std::string::npos) {
        document.clear();
        resource = file;
        return;
    }
    const int64_t stated = xmlbytes::TruncateToInt64(fw::Val(fw::Text::FromBytes(file.substr(0, eq))));
    const size_t available = file.size() - eq - 1;
    const size_t n = static_cast<size_t>(std::clamp<int64_t>(stated, 0, static_cast<int64_t>(available)));
    document = file.substr(eq + 1, n);
    resource = file.substr(eq + 1 + n);
}

} // namespace

bool TXMLNode::WriteToFileWithResource(const fw::FolderItemPtr& file, const fw::Text& fileType,
                                       const fw::Text& lineEndMode, const fw::Text& resource) {
    ViewConst::gReadWriteError = false;
    if (!file) return false;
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
    std::string bytes, document, rest;
    if (!file || !xmldoc::ReadFileBytes(*file, bytes)) return false;
    SplitResourceFile(bytes, document, rest);
    resource = AsText(std::move(rest));
    if (!fPassword.IsEmpty() && !xmlbytes::FastDecryptBytes(document)) {
        // The document's own password first, then the library's fallback password.
        auto result = xmlbytes::OpenEnvelope(document, fPassword);
        const fw::Text fallback = GlobalsZu::FallbackResourcePassword();
        if (result == xmlbytes::EnvelopeResult::Refused && !(fallback == fPassword))
            result = xmlbytes::OpenEnvelope(document, fallback);
        if (result == xmlbytes::EnvelopeResult::Refused) {
            xmlbytes::ReportError(xmlbytes::kWrongPasswordMessage);
            return false;
        }
    }
    fw::Text prepared = fw::Text::FromBytes(std::move(document));
    if (!DuplicatesExpand(prepared)) return false;
    InflateNamesStart(prepared);
    std::string text = prepared.Bytes();
    xmldoc::SkipProlog(text);
    SetParsedText(std::move(text), 0);
    return ParseStoredText();
}

bool TXMLNode::ReadFromFileStripExtra(const fw::FolderItemPtr& file, fw::Text& lineEndFound,
                                      const fw::Text& tag) {
    std::string text;
    if (!file || !xmldoc::ReadFileBytes(*file, text)) return false;
    if (!fPassword.IsEmpty() && !xmldoc::OpenEnvelopeOrComplain(text, fPassword)) return false;
    xmlbytes::LineEnd found;
    text = xmlbytes::HandleLineEndings(std::move(text), "Macintosh", found);
    lineEndFound = fw::Text(xmlbytes::LineEndName(found));
    fw::Text expanded = fw::Text::FromBytes(std::move(text));
    if (!DuplicatesExpand(expanded)) return false;
    text = expanded.Bytes();

    const std::string name = xmlbytes::ToUtf8(tag);
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    const size_t p1 = xmlbytes::FindIgnoreCase(text, open);
    const size_t p2 = xmlbytes::FindIgnoreCase(text, close);
    if (p1 != xmlbytes::npos && p2 != xmlbytes::npos && p2 >= 2 && p2 >= p1)
        text = text.substr(p1, p2 + close.size() - p1);

    return ReadNodes(fw::Text::FromBytes(std::move(text)));
}
