#pragma once
// The password envelope of enciphered documents:
//   "StartMessage" CR, the ciphertext in lines of 100 digits joined by CR LF, CR "EndMessage".
// The digits are upper-case hexadecimal of: format version (1 byte), PBKDF2 iteration count
// (4 bytes, big-endian), salt (16), nonce (12), AES-256-GCM ciphertext and tag (16). The key
// is PBKDF2-HMAC-SHA-256 of the password's UTF-8 bytes with the salt; the header is
// authenticated with the text. The password itself is never stored, and letter case counts.
#include "framework/core/Text.h"
#include <string>

namespace ViewConst {
// The text becomes its ciphertext (digit lines, without the envelope words).
void EncryptMessage(fw::Text& text, const fw::Text& password);
// The ciphertext becomes the text; on a wrong password or malformed ciphertext the text
// becomes "Invalid Password" and the result is false.
bool DecryptMessage(fw::Text& text, const fw::Text& password);
} // namespace ViewConst

namespace xmlbytes {

inline constexpr const char* kInvalidPassword = "Invalid Password";
inline constexpr const char* kWrongPasswordMessage = "This file was encrypted with a different password.";

std::string EncryptBytes(const std::string& text, const fw::Text& password);
bool DecryptBytes(const std::string& ciphertext, const fw::Text& password, std::string& text);

// "StartMessage" CR ciphertext CR "EndMessage".
std::string SealEnvelope(const std::string& text, const fw::Text& password);

enum class EnvelopeResult { None, Opened, Refused };
// Opens the first envelope in the text: on success the text becomes what stood before
// "StartMessage" followed by the deciphered text. A text without both envelope words (in
// that order) is left alone (None); on failure the text is left alone too (Refused).
EnvelopeResult OpenEnvelope(std::string& text, const fw::Text& password);

} // namespace xmlbytes
