#pragma once
// Hexadecimal encodings: bytes as two upper-case digits each (high four bits first), and
// the UTF-16 hexadecimal transport: each UTF-16 code unit as four digits, its low byte's
// two digits first ("A" is 4100), with nothing before, between or after.
#include "framework/core/MemoryBlock.h"
#include "framework/core/Text.h"

#include <cstdint>

namespace ViewConst {

// One character: code 48 + n below 10, else code 55 + n ("?" when that is no character).
fw::Text NibbleToChar(int64_t n);
fw::Text ByteToHex(int64_t n);
// 16 x first + second, a digit being its code - 48 for "0".."9" and code - 55 otherwise;
// 0 for a text of fewer than two characters.
int64_t HexToByte(const fw::Text& text);

// The value of a hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue(char c);

// Byte buffers; count is limited to what the buffers hold.
void MemoryBlockByteToHex(const fw::MemoryBlock& source, fw::MemoryBlock& target, int64_t count);
void MemoryBlockHexToByte(const fw::MemoryBlock& digits, fw::MemoryBlock& target, int64_t count);
// The host byte-order step of the transport encoding (swaps byte pairs on big-endian hosts).
void MemoryBlockByteSwitchPPC(fw::MemoryBlock& buffer, int64_t count);

// Two digits per byte of the text's MacRoman form (raw bytes as they are); no encoding tag.
fw::Text StringToHexString(const fw::Text& text);
// The bytes of the digit pairs as MacRoman text; a final unpaired digit is ignored.
fw::Text StringFromHexString(const fw::Text& text);

// The text's bytes read as UTF-8 (a stray byte as its MacRoman character), in the
// transport encoding; tagged MacRoman.
fw::Text UnicodeToHex(const fw::Text& text);
// isHex false: the text unchanged; true: decoded from the transport encoding, as UTF-8.
fw::Text UnicodeFromHex(const fw::Text& text, bool isHex);
fw::Text HexToUnicode(const fw::Text& text);

} // namespace ViewConst
