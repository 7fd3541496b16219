/*
 * Obscures a text by raising every third byte by a fixed amount and appending the marker word, and
 * undoes this only after checking and cutting off that marker. The ViewConst functions run the
 * byte functions on a text's bytes and rebuild the text from the result.
 */
#include "xml/FastCipher.h"

#include "xml/XmlBytes.h"
#include "xml/XmlSettings.h"

namespace xmlbytes {

namespace {
constexpr size_t kStride = 3;
constexpr unsigned kAddend = 71;

void Shift(std::string& bytes, size_t length, unsigned amount) {
    for (size_t i = 0; i < length; i += kStride)
        bytes[i] = static_cast<char>((static_cast<unsigned char>(bytes[i]) + amount) & 0xFF);
}
} // namespace

void FastEncryptBytes(std::string& bytes) {
    Shift(bytes, bytes.size(), kAddend);
    bytes += ViewConst::FastCipherMarker().Bytes();
}

bool FastDecryptBytes(std::string& bytes) {
    const std::string marker = ViewConst::FastCipherMarker().Bytes();
    if (bytes.size() <= marker.size()) return false;
    const size_t body = bytes.size() - marker.size();
    if (!EqualsIgnoreCase(std::string_view(bytes).substr(body), marker)) return false;
    bytes.resize(body);
    // Adding 256 - 71 = 185 modulo 256 undoes the raise: a byte 200 was stored as (200 + 71) &
    // 0xFF = 15, and (15 + 185) & 0xFF = 200.
    Shift(bytes, body, 256 - kAddend);
    return true;
}

} // namespace xmlbytes

namespace ViewConst {

void FastEncrypt(fw::Text& text) {
    std::string bytes = text.Bytes();
    xmlbytes::FastEncryptBytes(bytes);
    text = fw::Text::FromBytes(std::move(bytes));
}

bool FastDecrypt(fw::Text& text) {
    std::string bytes = text.Bytes();
    if (!xmlbytes::FastDecryptBytes(bytes)) return false;
    text = fw::Text::FromBytes(std::move(bytes));
    return true;
}

} // namespace ViewConst
