// The channel cipher: descrambling, code lists, enciphering and deciphering, and the
// detection of enciphered requests.
#include "runtime/Cipher.h"
#include "runtime/CipherTables.h"
#include "tests/runtime/CipherTestKeys.h"
#include "tests/runtime/TextPrinting.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using cipher_test::Decipher;
using cipher_test::Encipher;
using cipher_test::KeyCarrying;
using cipher_test::MakeCodes;
using cipher_test::Scramble;

namespace {

// The count is 3 control characters plus the 95 printable characters from blank to "~", less the
// bar, which separates the fields of code lists: 3 + 95 − 1 = 97.
TEST(CipherTables, DefaultPlainCodesAreTabLineEndsAndPrintableAsciiWithoutBar) {
    const std::vector<uint32_t> codes = CipherTables::ParsePlainCodes(CipherTables::kDefaultPlainCodes);
    ASSERT_EQ(codes.size(), 97u);
    EXPECT_EQ(codes[0], 9u);
    EXPECT_EQ(codes[1], 10u);
    EXPECT_EQ(codes[2], 13u);
    EXPECT_EQ(codes[3], 32u);
    EXPECT_EQ(codes.back(), 126u);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), uint32_t{'|'}), 0);
}

TEST(CipherTables, SettingsParseSkipsWhatCannotBeUsed) {
    // Single values and ascending ranges are kept, with blanks allowed around them; a word, 124
    // (the bar), zero, a descending range, 55296 and 1114112 are dropped.
    EXPECT_EQ(CipherTables::ParsePlainCodes(" 65 ,x,124,0,66-67,70-68,55296,1114112,233"),
              (std::vector<uint32_t>{65, 66, 67, 233}));
    // Only positive whole numbers are kept: zero, negatives, words and fractions are skipped.
    EXPECT_EQ(CipherTables::ParseCutTable("3, 0,-2,x,7 ,1.5,4"), (std::vector<int64_t>{3, 7, 4}));
    fw::Settings settings;
    settings.Set("CipherPlainCodes", "97-99");
    settings.Set("CipherCutTable", "2");
    // Values in the settings replace the built-in lists, and the range "97-99" expands to three
    // code points.
    EXPECT_EQ(CipherTables::PlainCodePoints(settings), (std::vector<uint32_t>{97, 98, 99}));
    EXPECT_EQ(CipherTables::CutTable(settings), (std::vector<int64_t>{2}));
}

TEST(Cipher, OriginalCodesJoinTheCharactersWithBars) {
    const fw::Text codes = ViewConst::VendorOriginalCodes();
    // The 97 fields match the 97 default plain code points, and the first fields are tab, line
    // feed and carriage return.
    EXPECT_EQ(codes.CountFields("|"), 97);
    EXPECT_EQ(codes.Left(6), fw::Text("\t|\n|\r|"));
    EXPECT_EQ(codes, ViewConst::VendorOriginalCodes()) << "the same list on every call";
}

TEST(Cipher, DescrambleKeepsLengthAndUndoesTheScramble) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Lengths from 0 to 36 include keys shorter than some cuts, which Scramble clamps to the key
    // length.
    for (size_t length = 0; length <= alphabet.size(); ++length) {
        const fw::Text key(alphabet.substr(0, length));
        const fw::Text scrambled = Scramble(key);
        EXPECT_EQ(scrambled.Length(), key.Length());
        EXPECT_EQ(ViewConst::VendorEncryptDescramble(scrambled), key) << "length " << length;
    }
    // A 26-character key must really change, so the descramble check cannot pass by doing nothing.
    EXPECT_NE(Scramble("abcdefghijklmnopqrstuvwxyz"), fw::Text("abcdefghijklmnopqrstuvwxyz"));
    // Untagged bytes count one character a byte.
    const fw::Text bytes = fw::Text::FromBytes("\xC3\xA9xyz\xE2\x82\xAC!");
    EXPECT_EQ(ViewConst::VendorEncryptDescramble(bytes).LenB(), bytes.LenB());
}

TEST(Cipher, EncipherThenDecipherGivesTheTextBack) {
    const fw::Text codes = MakeCodes();
    for (const char* plain :
         {"ECHO;Hello World", "", "a", "tab\tand\r\nline ends ~{}[]", "HTTPGET;http://h/x?a=1&b=2;5"}) {
        // The round trip covers the empty text, one character, tab and line ends, and brackets and
        // braces.
        EXPECT_EQ(Decipher(Encipher(plain, codes), codes), fw::Text(plain)) << plain;
    }
}

TEST(Cipher, EncipherLeavesOutCharactersOffTheList) {
    int64_t bad = -1;
    // Each plain character takes the code in the same field position, so a, b and c become 1, 22
    // and 333, and the bad position is 0 when every character was enciphered.
    EXPECT_EQ(ViewConst::VendorEncrypt("abc", bad, "a|b|c", "1|22|333"), fw::Text("122333"));
    EXPECT_EQ(bad, 0);
    // In "a|xbé" the bar, "x" and "é" are not on the list; "é" is character 5, so bad is 5 and
    // only a and b appear as "122".
    EXPECT_EQ(ViewConst::VendorEncrypt("a|xb\xC3\xA9", bad, "a|b|c", "1|22|333"), fw::Text("122"));
    EXPECT_EQ(bad, 5) << "the last character left out";
    // With two codes, "c" has no code and is left out.
    EXPECT_EQ(ViewConst::VendorEncrypt("abc", bad, "a|b|c", "1|22"), fw::Text("122")) << "short code list";
}

struct DecryptCase {
    const char* cipherText;
    const char* codes;
    const char* plain;
    int64_t failure;
    const char* rest;
};

TEST(Cipher, DecipherMatchesCodesInListOrderAndStopsAtAnUnknownSymbol) {
    // At each point the codes are tried in list order and the first one that starts the rest wins:
    // in "xyx" with "x|xy|y", "x" matches before "xy" can, giving a, c and a; failure is the
    // position of the first symbol that matches nothing, and rest starts there.
    const DecryptCase cases[] = {
        {"122333", "1|22|333", "abc", 0, ""},
        {"xyx", "x|xy|y", "aca", 0, ""}, // the first code in list order wins
        {"xyz", "xy|x|z", "ac", 0, ""},
        {"1229333", "1|22|333", "ab", 3, "9333"}, // third symbol matches no code
        {"9", "1|22", "", 1, "9"},
        {"abc", "", "", 1, "abc"}, // an empty code list deciphers nothing
        {"", "1|22", "", 1, ""},
        {"1||2", "1||2", "a", 2, "||2"},    // an empty code never matches
        {"CASE", "c|a|s|e", "", 1, "CASE"}, // codes compare with letter case
        {"11", "1|22", "aa", 0, ""},
    };
    for (const DecryptCase& c : cases) {
        fw::Text rest(c.cipherText);
        int64_t failure = -1;
        EXPECT_EQ(ViewConst::VendorDecrypt(rest, failure, "a|b|c", c.codes), fw::Text(c.plain))
            << c.cipherText;
        EXPECT_EQ(failure, c.failure) << c.cipherText;
        EXPECT_EQ(rest, fw::Text(c.rest)) << c.cipherText;
    }
    fw::Text beyond("3");
    int64_t failure = 0;
    // Code 3 points at plain field 3, which "a|b" lacks, so nothing is output, yet failure stays
    // 0.
    EXPECT_EQ(ViewConst::VendorDecrypt(beyond, failure, "a|b", "1|2|3"), fw::Text("")) << "no plain field 3";
    EXPECT_EQ(failure, 0);
}

TEST(Cipher, KeyCarryingRequestIsDecipheredWithItsOwnKeyInAnyLetterCase) {
    const fw::Text codes = MakeCodes();
    // The marker is found in any letter case, and the key it carries replaces whatever key held
    // before.
    for (const char* marker : {"Encrypt", "ENCRYPT", "encrypt"}) {
        fw::Text request = KeyCarrying("ECHO;secret text", codes, marker);
        fw::Text key("left over");
        ViewConst::VendorDetectAndProcessEncryption(request, key);
        EXPECT_EQ(request, fw::Text("ECHO;secret text")) << marker;
        EXPECT_EQ(key, codes) << marker;
    }
}

TEST(Cipher, PlainRequestsAndMarkersFurtherInAreLeftAlone) {
    // The unit tests run without a key file beside them.
    for (const char* plain : {"ECHO;x", "ECHO;Encrypt005abcde", " Encrypt005abcde", ""}) {
        fw::Text request(plain);
        fw::Text key("left over");
        ViewConst::VendorDetectAndProcessEncryption(request, key);
        EXPECT_EQ(request, fw::Text(plain));
        EXPECT_TRUE(key.IsEmpty());
    }
}

TEST(Cipher, BrokenKeyCarryingFormsDecipherToShortOrEmptyText) {
    // No number in characters 8 to 10: an empty key, so an empty request.
    fw::Text request("EncryptabcQQQ");
    fw::Text key;
    ViewConst::VendorDetectAndProcessEncryption(request, key);
    EXPECT_TRUE(request.IsEmpty());
    // The key comes out empty as well.
    EXPECT_TRUE(key.IsEmpty());

    // A declared key length running past the end: the key is what is there, nothing to decipher.
    request = fw::Text("Encrypt999a|b");
    ViewConst::VendorDetectAndProcessEncryption(request, key);
    EXPECT_TRUE(request.IsEmpty());
}

TEST(Cipher, KeyFileIsReadDescrambledAndReadOnly) {
    TempFolder folder;
    const fw::Text codes = MakeCodes();
    // The file holds the key scrambled, and reading it returns the descrambled codes.
    const std::string path = folder.Write("Encryption.data", Scramble(codes).Bytes());
    // Only read permission is given, so reading the key needs no write access.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);

    fw::Text content("left over");
    ViewConst::VendorEncryptionRead(fw::Text(path), content);
    EXPECT_EQ(content.Bytes(), codes.Bytes());
    // A missing file empties the content instead of leaving the old value.
    ViewConst::VendorEncryptionRead(fw::Text(path + ".missing"), content);
    EXPECT_TRUE(content.IsEmpty());
}

} // namespace
