// Bounds-checked typed access to a byte buffer.
#include "framework/core/MemoryBlock.h"

#include <stdexcept>

namespace fw {

void MemoryBlock::Check(size_t offset, size_t len) const {
    // Comparing len with size - offset, rather than offset + len with size, keeps a huge offset or
    // length from wrapping around. Offset equal to size with len 0 passes. For example, size 10,
    // offset 8 and len 4 throws, because 4 > 2.
    if (offset > data_.size() || len > data_.size() - offset)
        throw std::out_of_range("MemoryBlock access outside the block");
}

uint8_t MemoryBlock::Byte(size_t offset) const {
    Check(offset, 1);
    return static_cast<uint8_t>(data_[offset]);
}

void MemoryBlock::SetByte(size_t offset, uint8_t value) {
    Check(offset, 1);
    data_[offset] = static_cast<char>(value);
}

uint16_t MemoryBlock::UInt16(size_t offset) const {
    Check(offset, 2);
    const uint16_t a = Byte(offset), b = Byte(offset + 1);
    // For example, bytes 0x12 0x34 give 0x3412 when little-endian and 0x1234 otherwise.
    return LittleEndian ? static_cast<uint16_t>(a | (b << 8)) : static_cast<uint16_t>((a << 8) | b);
}

void MemoryBlock::SetUInt16(size_t offset, uint16_t value) {
    Check(offset, 2);
    const uint8_t hi = static_cast<uint8_t>(value >> 8), lo = static_cast<uint8_t>(value);
    SetByte(offset, LittleEndian ? lo : hi);
    SetByte(offset + 1, LittleEndian ? hi : lo);
}

uint32_t MemoryBlock::UInt32(size_t offset) const {
    Check(offset, 4);
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
        // Bytes are gathered from most to least significant. Little-endian reads offset+3 first,
        // so bytes 01 02 03 04 give 0x04030201.
        const size_t at = LittleEndian ? offset + 3 - i : offset + i;
        v = (v << 8) | Byte(at);
    }
    return v;
}

void MemoryBlock::SetUInt32(size_t offset, uint32_t value) {
    Check(offset, 4);
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = LittleEndian ? offset + i : offset + 3 - i;
        // Step i writes bits 8i to 8i+7. Little-endian puts the lowest byte at offset, the other
        // order puts it at offset+3.
        SetByte(at, static_cast<uint8_t>(value >> (8 * i)));
    }
}

Text MemoryBlock::StringValue(size_t offset, size_t length, Encoding enc) const {
    Check(offset, length);
    return Text(data_.substr(offset, length), enc);
}

void MemoryBlock::SetStringValue(size_t offset, const Text& bytes) {
    const std::string& b = bytes.Bytes();
    // This guards offset + b.size() against overflow before growing. Any gap between the old end
    // and offset is filled with zero bytes.
    if (offset > data_.max_size() - b.size()) throw std::out_of_range("MemoryBlock offset too large");
    if (offset + b.size() > data_.size()) data_.resize(offset + b.size(), '\0');
    data_.replace(offset, b.size(), b);
}

} // namespace fw
