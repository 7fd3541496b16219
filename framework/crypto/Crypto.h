#pragma once
// Small cryptography toolkit over libcrypto: random bytes, password-based key derivation
// (PBKDF2-HMAC-SHA-256) and authenticated encryption (AES-256-GCM).
// Code outside the framework uses these functions and never includes OpenSSL headers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace fw::crypto {

constexpr size_t kKeyBytes = 32;   // AES-256 key
constexpr size_t kNonceBytes = 12; // GCM nonce
constexpr size_t kTagBytes = 16;   // GCM authentication tag

// Bytes from the system's cryptographic random source; throws std::runtime_error when
// the source fails (never returns weak bytes).
std::string RandomBytes(size_t count);

// PBKDF2-HMAC-SHA-256 of the password bytes with the salt; keyBytes long.
// Throws std::runtime_error when libcrypto fails or iterations is below 1.
std::string DeriveKey(const std::string& password, const std::string& salt, uint32_t iterations,
                      size_t keyBytes = kKeyBytes);

// AES-256-GCM: the ciphertext followed by the 16-byte tag. The additional data is
// authenticated but not enciphered. Throws std::invalid_argument for a key or nonce of
// the wrong size and std::runtime_error when libcrypto fails.
std::string Seal(const std::string& key, const std::string& nonce, const std::string& plaintext,
                 const std::string& additionalData = {});

// Opens what Seal made. Empty optional when the tag does not verify (wrong key, altered
// data) or the input is too short to hold a tag.
std::optional<std::string> Open(const std::string& key, const std::string& nonce, const std::string& sealed,
                                const std::string& additionalData = {});

// Overwrites the string's bytes with zeros in a way the compiler cannot drop, then clears it.
void Wipe(std::string& secret);

} // namespace fw::crypto
