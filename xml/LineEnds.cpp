/*
 * Converts line ends between CR, LF and CR LF on raw bytes, and wraps each conversion for fw::Text
 * in ViewConst and GlobalsZu. HandleLineEndings picks a conversion from the first line end it
 * finds and the wanted style name. Conversions that keep the length change bytes in place through
 * ReplaceByte; those that add or drop bytes build a new string. LFToCRFindingLineStart turns LFs
 * into CRs in one pass, asking LineOpening whether a line opens with the given pair and gathering
 * the top bit of every byte to tell whether all are ASCII.
 */
#include "xml/LineEnds.h"
#include "xml/LineOpening.h"

#include "xml/XmlBytes.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace xmlbytes {

LineEnd FirstLineEnd(const std::string& bytes) {
    size_t i = bytes.find_first_of("\r\n");
    // With no CR or LF at all the text counts as CR, so it is reported as Macintosh.
    if (i == std::string::npos) return LineEnd::CR;
    if (bytes[i] == '\n') return LineEnd::LF;
    // A CR that is the last byte counts as CR; "a\r\nb" gives CRLF.
    return (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? LineEnd::CRLF : LineEnd::CR;
}

const char* LineEndName(LineEnd style) {
    switch (style) {
    case LineEnd::LF:
        return "Unix";
    case LineEnd::CRLF:
        return "Windows";
    default:
        return "Macintosh";
    }
}

std::string InsertLF(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\r')));
    for (char c : bytes) {
        out += c;
        if (c == '\r') out += '\n';
    }
    return out;
}

std::string InsertCR(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    for (char c : bytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void ReplaceByte(std::string& bytes, char from, char to) {
    // Every byte is stored, changed or not, so the loop runs on vector registers.
    char* data = bytes.data();
    for (size_t i = 0, n = bytes.size(); i < n; ++i)
        data[i] = data[i] == from ? to : data[i];
}

LFToCRFound LFToCRFindingLineStart(std::string& bytes, char first, char second) {
    const LineOpening opening(first, second);
    char* data = bytes.data();
    const size_t n = bytes.size();
    // Place 0 is the text's start and needs no byte before it, so the scans below begin at 1.
    bool found = opening.At(data, n, 0);
    char high = 0;
    // at is a place a line may start, right after an LF or a CR (an LF becomes a CR); the bytes
    // before it are converted.
    size_t at = 1;
#ifdef __SSE2__
    const __m128i lfs = _mm_set1_epi8('\n'), crs = _mm_set1_epi8('\r');
    __m128i hits = _mm_setzero_si128(), highs = _mm_setzero_si128();
    // at + 17 <= n keeps p[16] readable for Hits. Each round tests places p to p+15 against the
    // raw bytes before them, then stores those sixteen bytes, from p - 1, converted. For n = 40
    // the rounds run at 1 and 17, converting bytes 0 to 31; the loops below take places 33 to 39
    // and bytes 32 to 39.
    for (; at + 17 <= n; at += 16) {
        char* p = data + at;
        const __m128i before = LineOpening::Load(p - 1);
        const __m128i lf = _mm_cmpeq_epi8(before, lfs);
        highs = _mm_or_si128(highs, before);
        hits = _mm_or_si128(hits, opening.Hits(p, _mm_or_si128(lf, _mm_cmpeq_epi8(before, crs))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p - 1),
                         _mm_or_si128(_mm_andnot_si128(lf, before), _mm_and_si128(lf, crs)));
    }
    found = found || _mm_movemask_epi8(hits) != 0;
    high = _mm_movemask_epi8(highs) != 0 ? '\x80' : 0;
#endif
    // Places no vector round tested; data[i - 1] is not yet converted here, so an LF before a
    // place still counts as a line end.
    for (size_t i = at; i < n; ++i)
        found = found || ((data[i - 1] == '\n' || data[i - 1] == '\r') && opening.At(data, n, i));
    // Starts at at - 1, the first byte no round stored, and ORs each byte into high so its top bit
    // records any non-ASCII byte.
    for (size_t i = at - 1; i < n; ++i) {
        high = static_cast<char>(high | data[i]);
        data[i] = data[i] == '\n' ? '\r' : data[i];
    }
    return {found, (high & '\x80') == 0};
}

std::string RemoveByte(const std::string& bytes, char drop) {
    std::string out;
    out.reserve(bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(out), [drop](char c) { return c != drop; });
    return out;
}

std::string StripNonAscii7Bit(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(out), [](char c) {
        auto b = static_cast<unsigned char>(c);
        return b >= 1 && b <= 127;
    });
    return out;
}

std::string HandleLineEndings(std::string bytes, const fw::Text& wanted, LineEnd& found) {
    found = FirstLineEnd(bytes);
    // A wanted name matching none of the three leaves the bytes as they are.
    const bool mac = wanted.EqualsIgnoreCase("Macintosh");
    const bool windows = wanted.EqualsIgnoreCase("Windows");
    const bool unix = wanted.EqualsIgnoreCase("Unix");
    // Bytes that keep their length are changed where they are.
    switch (found) {
    case LineEnd::LF:
        if (mac)
            ReplaceByte(bytes, '\n', '\r');
        else if (windows)
            return InsertCR(bytes);
        break;
    case LineEnd::CRLF:
        // The LFs go first; for Unix the remaining CRs then become LFs, so a lone CR also ends as
        // an LF.
        if (mac || unix) bytes = RemoveByte(bytes, '\n');
        if (unix) ReplaceByte(bytes, '\r', '\n');
        break;
    case LineEnd::CR:
        if (windows)
            return InsertLF(bytes);
        else if (unix)
            ReplaceByte(bytes, '\r', '\n');
        break;
    }
    return bytes;
}

} // namespace xmlbytes

namespace {
fw::Text Raw(std::string bytes) {
    return fw::Text::FromBytes(std::move(bytes));
}
} // namespace

namespace ViewConst {

fw::Text HandleLineEndings(const fw::Text& text, const fw::Text& wanted, fw::Text& found) {
    xmlbytes::LineEnd style;
    std::string out = xmlbytes::HandleLineEndings(text.Bytes(), wanted, style);
    found = fw::Text(xmlbytes::LineEndName(style));
    // The result keeps the input text's encoding.
    return fw::Text(std::move(out), text.GetEncoding());
}

void InsertLF(fw::Text& text) {
    text = Raw(xmlbytes::InsertLF(text.Bytes()));
}
void InsertCR(fw::Text& text) {
    text = Raw(xmlbytes::InsertCR(text.Bytes()));
}

fw::Text StripNonAscii7Bit(const fw::Text& text) {
    return fw::Text(xmlbytes::StripNonAscii7Bit(xmlbytes::ContentBytes(text)), fw::Encoding::UTF8);
}

} // namespace ViewConst

namespace GlobalsZu {

fw::Text ChangeCRtoLF(const fw::Text& text) {
    std::string out = text.Bytes();
    xmlbytes::ReplaceByte(out, '\r', '\n');
    return Raw(std::move(out));
}

fw::Text ChangeLFtoCR(const fw::Text& text) {
    std::string out = text.Bytes();
    xmlbytes::ReplaceByte(out, '\n', '\r');
    return Raw(std::move(out));
}

fw::Text RemoveLF(const fw::Text& text) {
    return Raw(xmlbytes::RemoveByte(text.Bytes(), '\n'));
}

} // namespace GlobalsZu
