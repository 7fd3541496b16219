/*
 * Deciphers channel requests and enciphers replies with a code-list substitution. Both directions
 * split the plain list and the key list at "|" and pair codes by their place. Deciphering takes,
 * at each offset, the first key code in list order that begins the remaining bytes; enciphering
 * looks up the place of each UTF-8 character. A key is descrambled through the cut table before
 * use, and the plain list is built from the configured code points.
 * VendorDetectAndProcessEncryption ties these together: it gets the key from the request or from
 * the key file, then deciphers the request with it.
 */
#include "runtime/Cipher.h"

#include "framework/core/TextCodec.h"
#include "framework/core/Thread.h"
#include "framework/core/Utf8.h"
#include "kit/KitFiles.h"
#include "kit/KitText.h"
#include "runtime/CipherTables.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace ViewConst {
namespace {

constexpr char kCodeSeparator = '|';
const fw::Text kMarker("Encrypt");
const fw::Text kKeyFileName("Encryption.data");

// The bytes compared exactly: UTF-8 and untagged texts as they are, others as UTF-8.
std::string ExactBytes(const fw::Text& text) {
    const fw::Encoding enc = text.GetEncoding();
    return enc == fw::Encoding::UTF8 || enc == fw::Encoding::None ? text.Bytes() : text.ToUTF8();
}

// The characters of a text as UTF-8; untagged bytes that form valid UTF-8 are taken so.
std::string CharactersAsUTF8(const fw::Text& text) {
    return text.GetEncoding() == fw::Encoding::None ? fw::utf8::AsUtf8(text.Bytes()) : text.ToUTF8();
}

// Empty pieces are kept so that every code stays at its place: "a||b" gives "a", "" and "b", and
// an empty list gives one empty code.
std::vector<std::string> SplitCodes(const std::string& list) {
    std::vector<std::string> codes;
    size_t start = 0;
    for (;;) {
        const size_t bar = list.find(kCodeSeparator, start);
        codes.push_back(list.substr(start, bar - start));
        if (bar == std::string::npos) return codes;
        start = bar + 1;
    }
}

// Place (from 0) of the first non-empty code that begins the text at offset, or npos.
// Empty codes never match, so every pass consumes at least one byte.
size_t MatchingCode(const std::vector<std::string>& codes, const std::string& text, size_t offset) {
    for (size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i];
        if (!code.empty() && text.compare(offset, code.size(), code) == 0) return i;
    }
    return std::string::npos;
}

} // namespace

void VendorDetectAndProcessEncryption(fw::Text& request, fw::Text& key) {
    key = fw::Text();
    int64_t failurePosition = 0;
    if (request.Left(kMarker.Length()).EqualsIgnoreCase(kMarker)) {
        // A negative length is clamped to 0. The scrambled key and the enciphered part are
        // adjacent slices, so the enciphered part starts where the n characters of the key end.
        const int64_t n = std::max<int64_t>(0, MyStrToInt64(request.Mid(8, 3)));
        key = VendorEncryptDescramble(request.Mid(11, n));
        fw::Text enciphered = request.Mid(11 + n);
        request = VendorDecrypt(enciphered, failurePosition, VendorOriginalCodes(), key);
        return;
    }
    // Without the marker, only the key file's existence decides. When the file is missing, the
    // request is left as it is and the key stays empty; when it is present, the whole request is
    // taken as cipher text.
    const fw::Text keyFile = GetApplicationPath() + kKeyFileName;
    if (!FileExists(keyFile)) return;
    VendorEncryptionRead(keyFile, key);
    fw::Text enciphered = request;
    request = VendorDecrypt(enciphered, failurePosition, VendorOriginalCodes(), key);
}

void VendorEncryptionRead(const fw::Text& path, fw::Text& content) {
    content = fw::Text();
    if (!FileExists(path)) return;
    fw::Text scrambled;
    DataFileRead(path, scrambled); // read-only, exact bytes without an encoding
    content = VendorEncryptDescramble(scrambled);
}

fw::Text VendorEncryptDescramble(const fw::Text& text) {
    const int64_t length = text.Length();
    fw::Text result = text;
    const std::vector<int64_t> cuts = CipherTables::CutTable();
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        fw::YieldToNextThread();
        // A cut longer than the text reverses the whole text.
        const int64_t cut = std::min(*it, length);
        if (cut == 0) continue;
        // Each pass moves the last cut characters, reversed, to the front, so "abcdef" with a cut
        // of 2 becomes "feabcd" and the length never changes.
        result = ReverseString(result.Right(cut)) + result.Left(length - cut);
    }
    return result;
}

fw::Text VendorOriginalCodes() {
    std::string list;
    for (uint32_t codePoint : CipherTables::PlainCodePoints()) {
        fw::YieldToNextThread();
        if (!list.empty()) list += kCodeSeparator;
        // Each place of the list holds the bytes of one character, in the order of the configured
        // code points, so it lines up with the key's codes by place.
        list += fw::Text::Chr(codePoint).Bytes();
    }
    return fw::Text(list);
}

fw::Text VendorDecrypt(fw::Text& cipherText, int64_t& failurePosition, const fw::Text& plainCodes,
                       const fw::Text& cipherCodes) {
    const std::vector<std::string> codes = SplitCodes(ExactBytes(cipherCodes));
    const std::vector<std::string> plain = SplitCodes(ExactBytes(plainCodes));
    const std::string text = ExactBytes(cipherText);
    failurePosition = 0;
    std::string result;
    size_t offset = 0;
    for (int64_t symbol = 1;; ++symbol) {
        fw::YieldToNextThread();
        // The first code in list order wins, so an earlier short code shadows any later code that
        // shares its prefix.
        const size_t place = MatchingCode(codes, text, offset);
        if (place == std::string::npos) {
            failurePosition = symbol;
            break;
        }
        offset += codes[place].size();
        // A key code placed beyond the plain list consumes its bytes but adds nothing to the
        // result. For example, key "x|yz", plain "a|b" and text "yzxq" give "b" and then "a".
        // Matching then fails on "q" at symbol 3, so "ba" is returned and "q" is left in
        // cipherText.
        if (place < plain.size()) result += plain[place];
        if (offset >= text.size()) break;
    }
    // The undeciphered rest is written back, untagged when the input was untagged and UTF-8
    // otherwise; it is empty when every symbol matched.
    cipherText =
        fw::Text(text.substr(offset),
                 cipherText.GetEncoding() == fw::Encoding::None ? fw::Encoding::None : fw::Encoding::UTF8);
    return fw::Text(result);
}

fw::Text VendorEncrypt(const fw::Text& plainText, int64_t& badPosition, const fw::Text& plainCodes,
                       const fw::Text& cipherCodes) {
    const std::vector<std::string> plain = SplitCodes(ExactBytes(plainCodes));
    const std::vector<std::string> codes = SplitCodes(ExactBytes(cipherCodes));
    std::unordered_map<std::string, size_t> placeOf;
    for (size_t i = 0; i < plain.size(); ++i)
        placeOf.emplace(plain[i], i); // first place wins

    const std::string text = CharactersAsUTF8(plainText);
    badPosition = 0;
    std::string result;
    int64_t position = 0;
    for (size_t i = 0; i < text.size(); ++position) {
        fw::YieldToNextThread();
        // Each step takes one UTF-8 character as Decode measures it, and position counts
        // characters, so badPosition is 1-based by character, not by byte.
        const size_t length = fw::codec::Decode(text, i, fw::Encoding::UTF8).length;
        const auto found = placeOf.find(text.substr(i, length));
        i += length;
        if (found == placeOf.end()) {
            badPosition = position + 1;
        } else if (found->second < codes.size()) {
            result += codes[found->second];
        }
    }
    // Codes from the key file are bytes: the reply is UTF-8 when they form it, else raw bytes.
    const fw::Text utf8(result);
    return utf8.IsValid() ? utf8 : fw::Text::FromBytes(result);
}

} // namespace ViewConst
