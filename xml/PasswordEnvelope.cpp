/*
 * Enciphers a text with a key derived from a password and writes the sealed bytes as hexadecimal
 * digit lines; it also reads them back and wraps them in, or takes them out of, the
 * StartMessage/EndMessage envelope. EncryptBytes builds the header and seals the text with that
 * header as authenticated data. It then turns the header and sealed bytes into digits.
 * DecryptBytes reverses this, checks the header's version and iteration count, and turns every
 * failure, thrown ones included, into false. OpenEnvelope finds the two words, deciphers the span
 * between them and splices the plain text in.
 */
#include "xml/PasswordEnvelope.h"

#include "framework/crypto/Crypto.h"
#include "xml/XmlBytes.h"

#include <stdexcept>

namespace xmlbytes {

namespace {

constexpr unsigned char kFormatVersion = 1;
constexpr uint32_t kIterations = 600000;
constexpr uint32_t kMinIterations = 100000;
constexpr uint32_t kMaxIterations = 2000000;
constexpr size_t kSaltBytes = 16;
// The header is also the authenticated data, so a changed version, count, salt or nonce makes Open
// fail.
constexpr size_t kHeaderBytes = 1 + 4 + kSaltBytes + fw::crypto::kNonceBytes;
constexpr size_t kLineDigits = 100;
constexpr std::string_view kStart = "StartMessage";
constexpr std::string_view kEnd = "EndMessage";

std::string Header(uint32_t iterations, const std::string& salt, const std::string& nonce) {
    std::string h(1, static_cast<char>(kFormatVersion));
    // Big-endian: 600000 is 0x000927C0, stored as the bytes 00 09 27 C0, which ReadIterations
    // reads back in the same order.
    for (int shift = 24; shift >= 0; shift -= 8)
        h += static_cast<char>((iterations >> shift) & 0xFF);
    return h + salt + nonce;
}

std::string ToDigitLines(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const size_t digits = bytes.size() * 2;
    std::string out;
    // Two digits per byte, with CR LF after each full line of 100 digits: a 60-byte blob gives 120
    // digits with one break after the 100th, and a 50-byte blob ends with CR LF.
    out.reserve(digits + 2 * (digits / kLineDigits));
    size_t inLine = 0;
    for (unsigned char b : bytes) {
        for (unsigned char d : {static_cast<unsigned char>(b >> 4), static_cast<unsigned char>(b & 15)}) {
            out += kDigits[d];
            if (++inLine == kLineDigits) {
                out += "\r\n";
                inLine = 0;
            }
        }
    }
    return out;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Digits to bytes; CR and LF are ignored. False on any other character or an odd count.
bool FromDigitLines(const std::string& text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size() / 2);
    int high = -1;
    for (char c : text) {
        if (c == '\r' || c == '\n') continue;
        int v = DigitValue(c);
        if (v < 0) return false;
        if (high < 0) {
            high = v;
        } else {
            bytes += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return high < 0;
}

uint32_t ReadIterations(const std::string& blob) {
    uint32_t n = 0;
    for (size_t i = 1; i <= 4; ++i)
        n = (n << 8) | static_cast<unsigned char>(blob[i]);
    return n;
}

bool DecryptChecked(const std::string& ciphertext, const fw::Text& password, std::string& text) {
    std::string blob;
    if (!FromDigitLines(ciphertext, blob)) return false;
    // A blob shorter than the header plus tag cannot hold a sealed text; the check also keeps the
    // fixed reads of count, salt and nonce within the blob.
    if (blob.size() < kHeaderBytes + fw::crypto::kTagBytes) return false;
    if (static_cast<unsigned char>(blob[0]) != kFormatVersion) return false;
    const uint32_t iterations = ReadIterations(blob);
    // Counts outside 100000 to 2000000 are refused before any key derivation runs.
    if (iterations < kMinIterations || iterations > kMaxIterations) return false;
    const std::string salt = blob.substr(5, kSaltBytes);
    const std::string nonce = blob.substr(5 + kSaltBytes, fw::crypto::kNonceBytes);
    std::string secret = ToUtf8(password);
    std::string key = fw::crypto::DeriveKey(secret, salt, iterations);
    // The password bytes and the key are wiped as soon as each is no longer needed.
    fw::crypto::Wipe(secret);
    auto opened = fw::crypto::Open(key, nonce, blob.substr(kHeaderBytes), blob.substr(0, kHeaderBytes));
    fw::crypto::Wipe(key);
    if (!opened) return false;
    text = std::move(*opened);
    return true;
}

} // namespace

std::string EncryptBytes(const std::string& text, const fw::Text& password) {
    std::string salt = fw::crypto::RandomBytes(kSaltBytes);
    std::string nonce = fw::crypto::RandomBytes(fw::crypto::kNonceBytes);
    std::string secret = ToUtf8(password);
    std::string key = fw::crypto::DeriveKey(secret, salt, kIterations);
    fw::crypto::Wipe(secret);
    const std::string header = Header(kIterations, salt, nonce);
    std::string sealed = fw::crypto::Seal(key, nonce, text, header);
    fw::crypto::Wipe(key);
    return ToDigitLines(header + sealed);
}

bool DecryptBytes(const std::string& ciphertext, const fw::Text& password, std::string& text) {
    try {
        // Any std::exception from decoding or the crypto calls becomes a plain false.
        return DecryptChecked(ciphertext, password, text);
    } catch (const std::exception&) {
        return false;
    }
}

std::string SealEnvelope(const std::string& text, const fw::Text& password) {
    return std::string(kStart) + "\r" + EncryptBytes(text, password) + "\r" + std::string(kEnd);
}

EnvelopeResult OpenEnvelope(std::string& text, const fw::Text& password) {
    const size_t start = FindIgnoreCase(text, kStart);
    if (start == npos) return EnvelopeResult::None;
    const size_t body = start + kStart.size();
    // The end word is searched for only after the start word. Whatever follows EndMessage is
    // dropped by the resize and append below.
    const size_t end = FindIgnoreCase(text, kEnd, body);
    if (end == npos) return EnvelopeResult::None;
    std::string plain;
    if (!DecryptBytes(text.substr(body, end - body), password, plain)) return EnvelopeResult::Refused;
    text.resize(start);
    text += plain;
    return EnvelopeResult::Opened;
}

} // namespace xmlbytes

namespace ViewConst {

void EncryptMessage(fw::Text& text, const fw::Text& password) {
    text = fw::Text(xmlbytes::EncryptBytes(xmlbytes::ContentBytes(text), password), fw::Encoding::UTF8);
}

bool DecryptMessage(fw::Text& text, const fw::Text& password) {
    std::string plain;
    if (!xmlbytes::DecryptBytes(text.Bytes(), password, plain)) {
        text = fw::Text(xmlbytes::kInvalidPassword);
        return false;
    }
    text = fw::Text(std::move(plain), fw::Encoding::UTF8);
    return true;
}

} // namespace ViewConst
