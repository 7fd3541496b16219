#pragma once
// Line-end conversion between the styles "Macintosh" (CR), "Unix" (LF) and "Windows" (CR LF),
// and the 7-bit filter. Every function processes all bytes of its text, NUL bytes included.
#include "framework/core/Text.h"
#include <string>

namespace ViewConst {
// Brings the line ends to the wanted style by the rule of the text's first line end, which
// found receives ("Unix", "Windows" or "Macintosh"; a text without line ends is "Macintosh").
fw::Text HandleLineEndings(const fw::Text& text, const fw::Text& wanted, fw::Text& found);
void InsertLF(fw::Text& text); // an LF after every CR
void InsertCR(fw::Text& text); // a CR before every LF
// Only the characters with codes 1 to 127.
fw::Text StripNonAscii7Bit(const fw::Text& text);
} // namespace ViewConst

namespace GlobalsZu {
fw::Text ChangeCRtoLF(const fw::Text& text);
fw::Text ChangeLFtoCR(const fw::Text& text);
fw::Text RemoveLF(const fw::Text& text);
} // namespace GlobalsZu

namespace xmlbytes {
// The same operations on raw bytes, for the library's own pipelines.
enum class LineEnd { CR, LF, CRLF };
LineEnd FirstLineEnd(const std::string& bytes);
const char* LineEndName(LineEnd style);
std::string HandleLineEndings(std::string bytes, const fw::Text& wanted, LineEnd& found);
std::string InsertLF(const std::string& bytes);
std::string InsertCR(const std::string& bytes);
void ReplaceByte(std::string& bytes, char from, char to);
// ReplaceByte(bytes, '\n', '\r'), and what the same pass finds: whether a line of the result (the
// text's start, or a place after a CR) starts with first and then second, second's letter case
// ignored (neither of them a line end), and whether every byte is ASCII.
struct LFToCRFound {
    bool lineStart = false;
    bool ascii = false;
};
LFToCRFound LFToCRFindingLineStart(std::string& bytes, char first, char second);
std::string RemoveByte(const std::string& bytes, char drop);
std::string StripNonAscii7Bit(const std::string& bytes);
} // namespace xmlbytes
