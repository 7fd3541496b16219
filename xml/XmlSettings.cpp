/*
 * Keeps the fallback resource password and the fast-cipher marker, each read once from the program
 * settings on first use into a static that the getters copy and the setters overwrite.
 */
#include "xml/XmlSettings.h"

#include "framework/core/Settings.h"
#include <string>

namespace {
fw::Text& FallbackPassword() {
    static fw::Text value(fw::Settings::Program().Get("XMLFallbackResourcePassword", "Brackwell"));
    return value;
}
bool ValidMarker(const fw::Text& marker) {
    const std::string& bytes = marker.Bytes();
    if (bytes.size() != 7) return false;
    // Only printable ASCII bytes, 0x20 through 0x7E, pass.
    for (unsigned char c : bytes)
        if (c < 0x20 || c >= 0x7F) return false;
    return true;
}
fw::Text& Marker() {
    static fw::Text value = [] {
        fw::Text configured = fw::Settings::Program().Get("XMLFastCipherMarker", "XMLFAST");
        // A configured marker that fails ValidMarker falls back to the default, just as
        // SetFastCipherMarker refuses it.
        return ValidMarker(configured) ? configured : fw::Text("XMLFAST");
    }();
    return value;
}
} // namespace

namespace GlobalsZu {
fw::Text FallbackResourcePassword() {
    return FallbackPassword();
}
void SetFallbackResourcePassword(const fw::Text& password) {
    FallbackPassword() = password;
}
} // namespace GlobalsZu

namespace ViewConst {
fw::Text FastCipherMarker() {
    return Marker();
}
bool SetFastCipherMarker(const fw::Text& marker) {
    if (!ValidMarker(marker)) return false;
    Marker() = marker;
    return true;
}
} // namespace ViewConst
