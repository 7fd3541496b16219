#pragma once
// The channel cipher: a substitution cipher keyed by a list of codes. Each character of the
// plain code list stands for the code in the same place of the key's code list; a code is
// one or more characters. The key travels scrambled, either inside a key-carrying request
// ("Encrypt", three characters giving the scrambled key's length n, the scrambled key, the
// enciphered request) or in the key file "Encryption.data" beside the runtime.
#include "framework/core/Text.h"
#include <cstdint>

namespace ViewConst {

// Empties the key; when the request is enciphered (key-carrying form, or any request while
// the key file exists) replaces it by its plain text and sets the key to the code list it
// was enciphered with. A plain request is left as it is.
void VendorDetectAndProcessEncryption(fw::Text& request, fw::Text& key);
// The descrambled content of the key file at the path (opened read-only), or empty when it
// is missing or cannot be read.
void VendorEncryptionRead(const fw::Text& path, fw::Text& content);
// Undoes the scrambling of a key; keeps the text's length and encoding.
fw::Text VendorEncryptDescramble(const fw::Text& text);
// The plain code list: single characters joined by "|".
fw::Text VendorOriginalCodes();
// Deciphers and consumes the cipher text. A symbol that no code matches ends the
// deciphering: failurePosition is then that symbol's number (else 0), and the text
// deciphered so far is returned.
fw::Text VendorDecrypt(fw::Text& cipherText, int64_t& failurePosition, const fw::Text& plainCodes,
                       const fw::Text& cipherCodes);
// Enciphers; a character off the plain code list is left out, and badPosition is the
// position of the last one left out (else 0).
fw::Text VendorEncrypt(const fw::Text& plainText, int64_t& badPosition, const fw::Text& plainCodes,
                       const fw::Text& cipherCodes);

} // namespace ViewConst
