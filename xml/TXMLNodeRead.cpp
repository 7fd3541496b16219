// TXMLNode: the one pipeline of the document file readers.
//
// The file's bytes, the document part of the resource form, the 7-bit filter, the password
// envelope (or the fast cipher), line ends, REPEAT lines, the name table of the deflated form,
// the span of one element, the prolog, the parse. A read that fails at any stage leaves the tree
// as it was.
#include "xml/DeclaredEncoding.h"
#include "xml/DocumentFile.h"
#include "xml/DocumentRead.h"
#include "xml/FastCipher.h"
#include "xml/LineEnds.h"
#include "xml/PasswordEnvelope.h"
#include "xml/TXMLNode.h"
#include "xml/TXMLNodeParts.h"
#include "xml/ValueText.h"
#include "xml/XmlBytes.h"
#include "xml/XmlReporter.h"
#include "xml/XmlSettings.h"

#include <algorithm>
#include <new>

namespace {

// Splits the file into its document part and its resource; a file without "=" is all resource.
void SplitResourceFile(std::string& file, std::string& resource) {
    const size_t eq = file.find('=');
    if (eq == std::string::npos) {
        resource = std::move(file);
        file.clear();
        return;
    }
    const int64_t stated = xmlbytes::TruncateToInt64(fw::Val(fw::Text::FromBytes(file.substr(0, eq))));
    const size_t available = file.size() - eq - 1;
    const size_t n = static_cast<size_t>(std::clamp<int64_t>(stated, 0, static_cast<int64_t>(available)));
    resource = file.substr(eq + 1 + n);
    file = file.substr(eq + 1, n);
}

// The resource form's document part: fast-cipher output, or an envelope opened with the
// document's own password first and then with the library's fallback password.
bool OpenResourceDocument(std::string& text, const fw::Text& password) {
    if (xmlbytes::FastDecryptBytes(text)) return true;
    auto result = xmlbytes::OpenEnvelope(text, password);
    const fw::Text fallback = GlobalsZu::FallbackResourcePassword();
    if (result == xmlbytes::EnvelopeResult::Refused && !(fallback == password))
        result = xmlbytes::OpenEnvelope(text, fallback);
    if (result != xmlbytes::EnvelopeResult::Refused) return true;
    xmlbytes::ReportError(xmlbytes::kWrongPasswordMessage);
    return false;
}

// Keeps the span from "<tag>" to "</tag>" when both are there.
void KeepElementSpan(std::string& text, const std::string& tag) {
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const size_t p1 = xmlbytes::FindIgnoreCase(text, open);
    const size_t p2 = xmlbytes::FindIgnoreCase(text, close);
    if (p1 != xmlbytes::npos && p2 != xmlbytes::npos && p2 >= 2 && p2 >= p1)
        text = text.substr(p1, p2 + close.size() - p1);
}

// The line ends of the text as the reader asks, the style found noted in result. Where each LF
// becomes a CR, the same pass finds whether a REPEAT line may stand there, and whether the text
// is all ASCII, as every later stage but a conversion keeps it; elsewhere neither is known.
xmlbytes::LFToCRFound ConvertLineEnds(std::string& text, xmldoc::LineEnds lineEnds,
                                      xmldoc::ReadResult& result) {
    if (lineEnds == xmldoc::LineEnds::LFToCR) return xmldoc::LFToCRFindingRepeat(text);
    if (lineEnds == xmldoc::LineEnds::ToCR) {
        xmlbytes::LineEnd style = xmlbytes::FirstLineEnd(text);
        result.lineEnd = xmlbytes::LineEndName(style);
        if (style == xmlbytes::LineEnd::LF) return xmldoc::LFToCRFindingRepeat(text);
        text = xmlbytes::HandleLineEndings(std::move(text), "Macintosh", style);
    }
    return {.lineStart = true, .ascii = false};
}

} // namespace

bool TXMLNode::ReadDocumentFile(const fw::FolderItemPtr& file, const xmldoc::ReadSteps& steps,
                                xmldoc::ReadResult& result) {
    // A document too large for the memory left ends the read with a message: what the stages
    // made so far goes with the exception, and the node's children are as they were. The text
    // that did not fit is let go, and what the node tells of its last read is this one's
    // problem, not what an earlier read left.
    try {
        return ReadDocumentStages(file, steps, result);
    } catch (const std::bad_alloc&) {
        ParseState& state = Parse();
        state = ParseState{};
        state.problem = "The document could not be read: there is not enough memory for it.";
        state.problemShown = true;
        xmlbytes::ReportError(fw::Text::FromBytes(state.problem));
        return false;
    }
}

bool TXMLNode::ReadDocumentStages(const fw::FolderItemPtr& file, const xmldoc::ReadSteps& steps,
                                  xmldoc::ReadResult& result) {
    std::string text;
    if (!file || !xmldoc::ReadFileBytes(*file, text)) return false;
    result.fileRead = true;
    if (steps.resourceForm) SplitResourceFile(text, result.resource);
    if (steps.stripNonAscii && fStripNonAscii) text = xmlbytes::StripNonAscii7Bit(text);
    if (!fPassword.IsEmpty()) {
        const bool opened = steps.envelope == xmldoc::Envelope::ResourcePassword
                                ? OpenResourceDocument(text, fPassword)
                                : xmldoc::OpenEnvelopeOrComplain(text, fPassword);
        if (!opened) return false;
    }
    const xmlbytes::LFToCRFound found = ConvertLineEnds(text, steps.lineEnds, result);
    fw::Text prepared = fw::Text::FromBytes(std::move(text));
    if (steps.expandDuplicates && found.lineStart && !DuplicatesExpand(prepared)) {
        xmlbytes::ReportError("The document could not be read: with its REPEAT lines expanded it would be "
                              "larger than 64 MiB, or repeat more than a million lines.");
        return false;
    }
    if (steps.inflateNames) InflateNamesStart(prepared);
    if (steps.onlyElement) {
        std::string bytes = prepared.Bytes();
        KeepElementSpan(bytes, *steps.onlyElement);
        prepared = fw::Text::FromBytes(std::move(bytes));
    }
    // A document in another encoding than UTF-8 is read as its declaration says. The file's bytes
    // (or the converted text, which replaces them) become the parsed text, the prolog taken off
    // in place: no copy of either.
    bool textIsUtf8 = false;
    if (steps.skipProlog) {
        std::string bytes = std::move(prepared).TakeBytes();
        std::string converted, problem;
        const xmldoc::Decoded decoded = xmldoc::FromDeclaredEncoding(bytes, converted, problem, found.ascii);
        if (!problem.empty()) xmlbytes::ReportError(fw::Text::FromBytes(problem));
        if (decoded == xmldoc::Decoded::Refused) return false;
        if (decoded == xmldoc::Decoded::Converted) bytes = std::move(converted);
        xmldoc::SkipProlog(bytes);
        prepared = fw::Text::FromBytes(std::move(bytes));
        // The bytes after the prolog are UTF-8 when the whole text was found to be.
        textIsUtf8 = decoded == xmldoc::Decoded::Utf8 || (decoded == xmldoc::Decoded::AsItIs && found.ascii);
    }
    bool read = false;
    if (!steps.inflateNames) {
        read = ReadNodesOf(std::move(prepared), textIsUtf8);
    } else {
        SetParsedText(std::move(prepared));
        read = ParseStoredText(&result.namesRefused, textIsUtf8);
    }
    // What the parse refused or left out is said once, unless it was said as the read went.
    if (const fw::Text problem = ReadProblem(); !problem.IsEmpty() && !ReadProblemShown())
        xmlbytes::ReportError(problem);
    else if (result.namesRefused)
        xmlbytes::ReportError("The document could not be read: its table of names does not give every "
                              "name it uses, or gives an attribute name that would not be written back as "
                              "itself.");
    return read;
}
