#pragma once
// Helpers that make keys and key-carrying requests as an application would.
#include "runtime/Cipher.h"
#include "runtime/CipherTables.h"
#include "kit/KitText.h"
#include "framework/core/Text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace cipher_test {

// The inverse of ViewConst::VendorEncryptDescramble for the program's cut table.
inline fw::Text Scramble(const fw::Text& plainKey) {
    const int64_t length = plainKey.Length();
    fw::Text text = plainKey;
    for (int64_t cut : CipherTables::CutTable()) {
        const int64_t c = std::min(cut, length);
        if (c == 0) continue;
        text = text.Right(length - c) + ViewConst::ReverseString(text.Left(c));
    }
    return text;
}

// A code list with one distinct three-character code per plain character: "q00|q01|...".
inline fw::Text MakeCodes() {
    std::vector<fw::Text> codes;
    const int64_t count = ViewConst::VendorOriginalCodes().CountFields("|");
    for (int64_t i = 0; i < count; ++i) {
        codes.push_back(fw::Text((i < 10 ? "q0" : "q") + std::to_string(i)));
    }
    return fw::Text::Join(codes, "|");
}

inline fw::Text Encipher(const fw::Text& plain, const fw::Text& codes) {
    int64_t bad = 0;
    return ViewConst::VendorEncrypt(plain, bad, ViewConst::VendorOriginalCodes(), codes);
}

inline fw::Text Decipher(const fw::Text& enciphered, const fw::Text& codes) {
    fw::Text rest = enciphered;
    int64_t failure = 0;
    return ViewConst::VendorDecrypt(rest, failure, ViewConst::VendorOriginalCodes(), codes);
}

// "Encrypt", the scrambled key's length in three digits, the scrambled key, the request.
inline fw::Text KeyCarrying(const fw::Text& plainRequest, const fw::Text& codes,
                            const char* marker = "Encrypt") {
    const fw::Text scrambled = Scramble(codes);
    char length[24];
    std::snprintf(length, sizeof length, "%03lld", static_cast<long long>(scrambled.Length()));
    return fw::Text(marker) + fw::Text(length) + scrambled + Encipher(plainRequest, codes);
}

} // namespace cipher_test
