#pragma once
// A resizable byte buffer with bounds-checked typed access (std::out_of_range on a bad offset).
#include "framework/core/Text.h"
#include <cstdint>
#include <string>

namespace fw {

class MemoryBlock {
  public:
    MemoryBlock() = default;
    explicit MemoryBlock(size_t size) : data_(size, '\0') {}
    explicit MemoryBlock(std::string bytes) : data_(std::move(bytes)) {}

    size_t Size() const { return data_.size(); }
    void SetSize(size_t size) { data_.resize(size, '\0'); }  // new bytes are 0
    bool LittleEndian = false;  // byte order of the 16- and 32-bit accessors

    uint8_t Byte(size_t offset) const;
    void SetByte(size_t offset, uint8_t value);
    uint16_t UInt16(size_t offset) const;
    void SetUInt16(size_t offset, uint16_t value);
    uint32_t UInt32(size_t offset) const;
    void SetUInt32(size_t offset, uint32_t value);
    // Bytes from offset as a text of the given encoding.
    Text StringValue(size_t offset, size_t length, Encoding enc = Encoding::None) const;
    void SetStringValue(size_t offset, const Text& bytes);  // writes the text's bytes, growing as needed

    const std::string& Bytes() const { return data_; }
    std::string& Bytes() { return data_; }

  private:
    void Check(size_t offset, size_t len) const;
    std::string data_;
};

} // namespace fw
