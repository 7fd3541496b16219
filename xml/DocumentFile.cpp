#include "xml/DocumentFile.h"

#include "framework/core/FileOps.h"
#include "xml/PasswordEnvelope.h"
#include "xml/TXMLNode.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"
#include "xml/XmlReporter.h"
#include "xml/ZuXML.h"

#include <cerrno>
#include <exception>

namespace xmldoc {

Build BuildDocumentText(TXMLNode& root, std::string& text) {
    ViewConst::gReadWriteError = false;
    text.clear();
    ZuXMLPtr top = root.ChildAt(1);
    if (!top) return Build::Empty;
    try {
        ZuXMLPtr written = root.DeflateNamesStart(top);
        fw::Text body = xmlbytes::FromUtf8(root.BuildText(*written));
        if (ViewConst::gReadWriteError) return Build::Failed;
        // A top element that writes nothing (a node of no written kind) gives no document,
        // deflated or not.
        if (body.IsEmpty()) return Build::Empty;
        root.DeflateNamesEnd(body);
        text = body.Bytes();
    } catch (const std::exception&) {
        ViewConst::gReadWriteError = true;
        text.clear();
        return Build::Failed;
    }
    return text.empty() ? Build::Empty : Build::Ok;
}

LineMode WriteLineMode(const fw::Text& mode) {
    if (mode.EqualsIgnoreCase("Windows")) return LineMode::CRLF;
    if (mode.EqualsIgnoreCase("Unix")) return LineMode::LF;
    return LineMode::CR;
}

bool ReadyLineEnds(std::string& text, LineMode mode, bool deflated) {
    const size_t lf = text.find('\n');
    if (lf == std::string::npos) return true;
    if (mode != LineMode::CR) return false;
    const size_t cr = text.find('\r');
    // The first line end is a CR alone: the readers keep every byte.
    if (cr < lf && cr + 1 != lf) return true;
    if (deflated) return false;
    text.insert(text.begin(), '\r');
    return true;
}

Build BuildFileText(TXMLNode& root, std::string& text, LineMode mode) {
    const Build built = BuildDocumentText(root, text);
    if (built != Build::Ok || ReadyLineEnds(text, mode, GlobalsZu::gXmlDeflate)) return built;
    ViewConst::gReadWriteError = true;
    text.clear();
    return Build::Failed;
}

bool ReadFileBytes(const fw::FolderItem& file, std::string& bytes) {
    fw::CarefulReadOptions options;
    options.noFollow = false;
    options.requireRegular = true;
    fw::CarefulRead read = fw::ReadFileCarefully(file.NativePath(), options);
    if (!read.bytes) return false;
    bytes = std::move(*read.bytes);
    return true;
}

int ReplaceRefusal(const fw::FolderItem& file) {
    const fw::FolderItemPtr folder = file.Parent();
    if (!folder) return EISDIR;
    // The folder's own look-up says why it is not there: missing (ENOENT), out of this user's
    // reach (EACCES from a folder above it), or no folder (ENOTDIR when it is found but is not).
    errno = 0;
    if (!folder->IsFolder()) return errno ? errno : ENOTDIR;
    errno = 0;
    if (!folder->IsWriteable()) return errno ? errno : EACCES;
    if (file.IsFolder()) return EISDIR;
    // A link at the place that leads nowhere passes here: the write itself refuses it, saying why.
    errno = 0;
    if (!file.IsWriteable() && errno != ENOENT) return errno ? errno : EACCES;
    return 0;
}

bool MayReplace(const fw::FolderItem& file) {
    const int refusal = ReplaceRefusal(file);
    if (refusal != 0) errno = refusal;
    return refusal == 0;
}

bool ReplaceFile(const fw::Text& path, const std::string& bytes) {
    return fw::ReplaceFileContents(path, bytes);
}

namespace {

// Offset just past the end marker, or npos when it is missing.
size_t SkipPast(const std::string& text, size_t from, std::string_view end) {
    const size_t hit = text.find(end, from);
    return hit == std::string::npos ? std::string::npos : hit + end.size();
}

// A document type declaration may hold an internal subset in brackets.
size_t SkipDoctype(const std::string& text, size_t from) {
    const size_t stop = text.find_first_of("[>", from);
    if (stop == std::string::npos) return std::string::npos;
    if (text[stop] == '>') return stop + 1;
    const size_t close = text.find(']', stop);
    return close == std::string::npos ? std::string::npos : SkipPast(text, close, ">");
}

// One item of the prolog from pos: where it starts (after white space) and where it ends (npos
// when none stands there), and whether it is the XML declaration or what an author wrote.
struct PrologItem {
    size_t at = 0;
    size_t next = std::string::npos;
    bool declaration = false;
    bool authored = false;
};

PrologItem NextPrologItem(const std::string& text, size_t pos) {
    PrologItem item;
    item.at = pos;
    while (item.at < text.size() && xmlbytes::IsXmlWhitespace(text[item.at]))
        ++item.at;
    const std::string_view rest = std::string_view(text).substr(item.at);
    if (rest.substr(0, 2) == "<?") {
        item.next = SkipPast(text, item.at + 2, "?>");
        item.declaration = rest.size() > 5 && rest.substr(0, 5) == "<?xml" &&
                           (xmlbytes::IsXmlWhitespace(rest[5]) || rest[5] == '?');
        item.authored = !item.declaration;
    } else if (rest.substr(0, 4) == "<!--") {
        item.next = SkipPast(text, item.at + 4, "-->");
        item.authored = true;
    } else if (xmlbytes::StartsWithIgnoreCase(rest, "<!DOCTYPE")) {
        item.next = SkipDoctype(text, item.at + 9);
        item.authored = true;
    }
    return item;
}

} // namespace

size_t PrologEnd(const std::string& text, bool* written) {
    size_t pos = xmlbytes::ByteOrderMarkSize(text);
    for (PrologItem item = NextPrologItem(text, pos); item.next != std::string::npos;
         item = NextPrologItem(text, pos)) {
        if (written && item.authored) *written = true;
        pos = item.next;
    }
    return pos;
}

std::string_view XmlDeclaration(const std::string& text) {
    size_t pos = xmlbytes::ByteOrderMarkSize(text);
    for (PrologItem item = NextPrologItem(text, pos); item.next != std::string::npos;
         item = NextPrologItem(text, pos)) {
        if (item.declaration) return std::string_view(text).substr(item.at, item.next - item.at);
        pos = item.next;
    }
    return {};
}

void SkipProlog(std::string& text) {
    text.erase(0, PrologEnd(text));
}

bool OpenEnvelopeOrComplain(std::string& text, const fw::Text& password) {
    if (xmlbytes::OpenEnvelope(text, password) != xmlbytes::EnvelopeResult::Refused) return true;
    xmlbytes::ReportError(xmlbytes::kWrongPasswordMessage);
    return false;
}

} // namespace xmldoc
