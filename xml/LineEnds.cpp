#include "xml/LineEnds.h"

#include "xml/XmlBytes.h"

#include <algorithm>

namespace xmlbytes {

LineEnd FirstLineEnd(const std::string& bytes) {
    size_t i = bytes.find_first_of("\r\n");
    if (i == std::string::npos) return LineEnd::CR;
    if (bytes[i] == '\n') return LineEnd::LF;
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
