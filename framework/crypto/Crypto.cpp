/*
 * Wraps libcrypto for random bytes, PBKDF2-HMAC-SHA-256 key derivation and AES-256-GCM sealing and
 * opening. Every public function checks its sizes first, because libcrypto takes lengths as int.
 * Seal and Open each start a fresh GCM context through StartGcm, feed the additional data before
 * the body and end with the tag. Seal writes the tag after the ciphertext, and Open splits it off
 * again. Open reports a failed check by returning no value, while bad key or nonce sizes throw.
 */
#include "framework/crypto/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace fw::crypto {

namespace {

// Deleter that lets a unique_ptr free the cipher context on every return and throw path.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* Bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

// Wrong key or nonce sizes throw before any libcrypto call is made.
void CheckSizes(const std::string& key, const std::string& nonce) {
    if (key.size() != kKeyBytes) throw std::invalid_argument("AES-256-GCM needs a 32-byte key");
    if (nonce.size() != kNonceBytes) throw std::invalid_argument("AES-256-GCM needs a 12-byte nonce");
}

// libcrypto takes its lengths as int, so larger sizes are refused here rather than truncated by
// the casts.
void CheckLength(size_t n) {
    if (n > static_cast<size_t>(INT_MAX)) throw std::runtime_error("data too large for one cipher call");
}

// The cipher is chosen first, and the key and nonce are given in a second init call. This order is
// needed because the nonce length has to be set between the two calls. Any failing step throws,
// and the context is then freed by its deleter.
CipherContext StartGcm(const std::string& key, const std::string& nonce, bool encrypt) {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::runtime_error("cannot make a cipher context");
    int ok = encrypt ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr)
                     : EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr);
    ok = ok && (encrypt ? EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce))
                        : EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce)));
    if (!ok) throw std::runtime_error("cannot start AES-256-GCM");
    return ctx;
}

} // namespace

// A count of 0 returns an empty string without calling RAND_bytes.
std::string RandomBytes(size_t count) {
    std::string out(count, '\0');
    CheckLength(count);
    if (count > 0 && RAND_bytes(Bytes(out), static_cast<int>(count)) != 1)
        throw std::runtime_error("the random source failed");
    return out;
}

std::string DeriveKey(const std::string& password, const std::string& salt, uint32_t iterations,
                      size_t keyBytes) {
    // The count is passed as int, so values above INT_MAX are rejected along with 0.
    if (iterations < 1 || iterations > static_cast<uint32_t>(INT_MAX))
        throw std::runtime_error("bad iteration count");
    CheckLength(password.size());
    CheckLength(salt.size());
    CheckLength(keyBytes);
    std::string key(keyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Bytes(salt),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(keyBytes), Bytes(key)) != 1)
        throw std::runtime_error("key derivation failed");
    return key;
}

std::string Seal(const std::string& key, const std::string& nonce, const std::string& plaintext,
                 const std::string& additionalData) {
    CheckSizes(key, nonce);
    CheckLength(plaintext.size());
    CheckLength(additionalData.size());
    CipherContext ctx = StartGcm(key, nonce, true);
    int len = 0;
    // Additional data goes in with a null output buffer, which authenticates it without
    // enciphering, and it must come before the plaintext.
    if (!additionalData.empty() && EVP_EncryptUpdate(ctx.get(), nullptr, &len, Bytes(additionalData),
                                                     static_cast<int>(additionalData.size())) != 1)
        throw std::runtime_error("AES-256-GCM failed");
    // GCM enciphers byte for byte, so the ciphertext is as long as the plaintext and the tag
    // follows it, as in 5 bytes giving 21.
    std::string out(plaintext.size() + kTagBytes, '\0');
    int written = 0;
    if (!plaintext.empty() && EVP_EncryptUpdate(ctx.get(), Bytes(out), &written, Bytes(plaintext),
                                                static_cast<int>(plaintext.size())) != 1)
        throw std::runtime_error("AES-256-GCM failed");
    // For GCM, Final normally adds no bytes, and len records whatever it does write.
    if (EVP_EncryptFinal_ex(ctx.get(), Bytes(out) + written, &len) != 1)
        throw std::runtime_error("AES-256-GCM failed");
    written += len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                            Bytes(out) + written) != 1)
        throw std::runtime_error("AES-256-GCM failed");
    // Trims the result to the bytes actually written plus the tag.
    out.resize(static_cast<size_t>(written) + kTagBytes);
    return out;
}

std::optional<std::string> Open(const std::string& key, const std::string& nonce, const std::string& sealed,
                                const std::string& additionalData) {
    CheckSizes(key, nonce);
    // Anything shorter than a tag cannot be valid and is reported as a failed open, not as an
    // error.
    if (sealed.size() < kTagBytes) return std::nullopt;
    CheckLength(sealed.size());
    CheckLength(additionalData.size());
    const size_t bodyLength = sealed.size() - kTagBytes;
    CipherContext ctx = StartGcm(key, nonce, false);
    int len = 0;
    if (!additionalData.empty() && EVP_DecryptUpdate(ctx.get(), nullptr, &len, Bytes(additionalData),
                                                     static_cast<int>(additionalData.size())) != 1)
        return std::nullopt;
    std::string out(bodyLength, '\0');
    int written = 0;
    if (bodyLength > 0 &&
        EVP_DecryptUpdate(ctx.get(), Bytes(out), &written, Bytes(sealed), static_cast<int>(bodyLength)) != 1)
        return std::nullopt;
    // The last 16 bytes are the tag, and it must be set before Final verifies it.
    std::string tag = sealed.substr(bodyLength);
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), Bytes(tag)) != 1)
        return std::nullopt;
    // Final performs the tag check, and out already holds the unverified plaintext, so it is wiped
    // before nothing is returned.
    if (EVP_DecryptFinal_ex(ctx.get(), Bytes(out) + written, &len) != 1) {
        Wipe(out);
        return std::nullopt;
    }
    // Sizes the result from the bytes produced by Update and Final.
    out.resize(static_cast<size_t>(written + len));
    return out;
}

void Wipe(std::string& secret) {
    // OPENSSL_cleanse cannot be optimised away the way a plain memset can, and it is skipped for
    // an empty string.
    if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

} // namespace fw::crypto
