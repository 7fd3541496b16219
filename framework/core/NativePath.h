#pragma once
// File names are bytes on Linux: a UTF-8 or raw text names its bytes as they are,
// any other encoding is converted to UTF-8 first. Internal to the framework core.
#include "framework/core/Text.h"

#include <string>

namespace fw {

inline std::string NativePathBytes(const Text& path) {
    const Encoding enc = path.GetEncoding();
    return enc == Encoding::UTF8 || enc == Encoding::None ? path.Bytes() : path.ToUTF8();
}

} // namespace fw
