// Hexadecimal and UTF-16 hexadecimal encodings.
#include "kit/KitHex.h"

#include <gtest/gtest.h>

using fw::Text;
using namespace ViewConst;

TEST(KitHex, WritesAndReadsDigitPairs) {
    EXPECT_EQ(ByteToHex(0).Bytes(), "00");
    EXPECT_EQ(ByteToHex(10).Bytes(), "0A");
    EXPECT_EQ(ByteToHex(171).Bytes(), "AB");
    EXPECT_EQ(ByteToHex(255).Bytes(), "FF");
    // Digit values go on past F by letter, so 16 is G and 256 becomes G0 rather than being
    // clipped. Values far out of range give ?.
    EXPECT_EQ(NibbleToChar(16).Bytes(), "G");
    EXPECT_EQ(ByteToHex(256).Bytes(), "G0");
    EXPECT_EQ(NibbleToChar(std::numeric_limits<int64_t>::max()).Bytes(), "?");
    EXPECT_EQ(NibbleToChar(std::numeric_limits<int64_t>::min()).Bytes(), "?");

    // The results fit a digit worth its character code minus 55 for any letter, with no case
    // folding. So a is 42 and b is 43, giving ab = 42 x 16 + 43 = 715, and ZZ = 35 x 16 + 35 =
    // 595.
    EXPECT_EQ(HexToByte(Text("AB")), 171);
    EXPECT_EQ(HexToByte(Text("ab")), 715);
    EXPECT_EQ(HexToByte(Text("0G")), 16);
    EXPECT_EQ(HexToByte(Text("ZZ")), 595);
    EXPECT_EQ(HexToByte(Text("G0")), 256);
    // Fewer than two digits read as 0.
    EXPECT_EQ(HexToByte(Text("A")), 0);
    EXPECT_EQ(HexToByte(Text("")), 0);
}

TEST(KitHex, EncodesTextBytesAndBack) {
    EXPECT_EQ(StringToHexString(Text("abc")).Bytes(), "616263");
    EXPECT_EQ(StringToHexString(Text("")).Bytes(), "");
    EXPECT_EQ(StringToHexString(Text("\xC3\xA9")).Bytes(), "8E"); // the MacRoman form
    EXPECT_EQ(StringFromHexString(Text("616263")).Bytes(), "abc");
    // A trailing odd digit is dropped.
    EXPECT_EQ(StringFromHexString(Text("6162636")).Bytes(), "abc");
    EXPECT_EQ(StringFromHexString(Text("6a")).Bytes(), "\x8A"); // 6 x 16 + 42 = 138
    EXPECT_EQ(StringFromHexString(Text("616263")).GetEncoding(), fw::Encoding::MacRoman);
    EXPECT_EQ(StringFromHexString(Text("")).Bytes(), "");

    // Raw bytes, every value included, come back byte for byte.
    std::string all;
    // Every byte value gives exactly two digits, 512 for all 256, and decoding returns the same
    // bytes.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const Text digits = StringToHexString(Text::FromBytes(all));
    EXPECT_EQ(digits.Bytes().size(), 512u);
    EXPECT_EQ(StringFromHexString(digits).Bytes(), all);
}

TEST(KitHex, MovesBytesBetweenBuffersWithinTheirSize) {
    // The digit buffer holds two characters per source byte, so 3 bytes need 6.
    fw::MemoryBlock source(std::string("\x01\xAB\xFF", 3)), digits(6), back(3);
    MemoryBlockByteToHex(source, digits, 3);
    EXPECT_EQ(digits.Bytes(), "01ABFF");
    MemoryBlockHexToByte(digits, back, 3);
    EXPECT_EQ(back.Bytes(), source.Bytes());
    fw::MemoryBlock small(2);
    MemoryBlockByteToHex(source, small, 100); // limited to one byte's digits
    EXPECT_EQ(small.Bytes(), "01");
    MemoryBlockByteSwitchPPC(digits, 6); // little-endian host: unchanged
    EXPECT_EQ(digits.Bytes(), "01ABFF");
}

TEST(KitUtf16Hex, EncodesCodeUnitsLowByteFirst) {
    struct Case {
        const char *text, *hex;
    };
    // Each case runs both ways, from UTF-8 text to digits and back through both decoders. A
    // character beyond 16 bits takes two code units, hence eight digits.
    for (const Case& c : {Case{"A", "4100"}, Case{"abc", "610062006300"}, Case{"\xC3\xA9", "E900"},
                          Case{"\xE2\x82\xAC", "AC20"}, Case{"\xF0\x9F\x98\x80", "3DD800DE"}, Case{"", ""}}) {
        EXPECT_EQ(UnicodeToHex(Text(c.text)).Bytes(), c.hex) << c.text;
        EXPECT_EQ(UnicodeFromHex(Text(c.hex), true).Bytes(), c.text) << c.hex;
        EXPECT_EQ(HexToUnicode(Text(c.hex)).Bytes(), c.text) << c.hex;
    }
    EXPECT_EQ(UnicodeToHex(Text("A")).GetEncoding(), fw::Encoding::MacRoman);
    EXPECT_EQ(UnicodeFromHex(Text("4100"), true).GetEncoding(), fw::Encoding::UTF8);
}

TEST(KitUtf16Hex, DecodesOddAndMalformedInputSafely) {
    // A trailing partial unit is dropped. With false as the second argument, the digits come back
    // unchanged.
    EXPECT_EQ(UnicodeFromHex(Text("41005"), true).Bytes(), "A");
    EXPECT_EQ(UnicodeFromHex(Text("4100"), false).Bytes(), "4100");
    EXPECT_EQ(UnicodeFromHex(Text("4a00"), true).Bytes(), "j");            // lower case is not hexadecimal
    EXPECT_EQ(UnicodeFromHex(Text("3DD8"), true).Bytes(), "\xEF\xBF\xBD"); // a lone surrogate
    // A lone low unit gets the same substitute as a lone high one, and decoding goes on with the
    // next unit.
    EXPECT_EQ(UnicodeFromHex(Text("00DC4100"), true).Bytes(), "\xEF\xBF\xBD"
                                                              "A");
    EXPECT_EQ(UnicodeFromHex(Text("ZZZZ!!"), true).Bytes().empty(), false);
    // Bytes that are not UTF-8 are read as MacRoman characters (0x8E is é).
    EXPECT_EQ(UnicodeToHex(Text::FromBytes("\x8E")).Bytes(), "E900");
}
