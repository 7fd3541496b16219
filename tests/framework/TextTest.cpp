/*
 * Checks fw::Text, which is bytes tagged with an encoding. Character functions count characters
 * whatever the encoding, their B forms count bytes, and positions start at 1. Searching, splitting
 * and comparing ignore case. Joining texts with different tags gives UTF-8, and out-of-range
 * arguments clamp or give an empty result. Val and Str read and write numbers.
 */
#include "framework/core/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <utility>

using fw::Encoding;
using fw::Text;

namespace {

Text MacRoman(std::string bytes) {
    return Text(std::move(bytes), Encoding::MacRoman);
}

} // namespace

TEST(TextEncoding, MacRomanRoundTripsAllBytes) {
    std::string all;
    // Every byte value maps to exactly one character, so the UTF-8 form has 256 characters and
    // converts back to the same bytes, either directly or through UTF-16.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const Text mac = MacRoman(all);
    const Text utf8(mac.ToUTF8());
    EXPECT_TRUE(utf8.IsValid());
    EXPECT_EQ(utf8.Length(), 256);
    EXPECT_EQ(utf8.ConvertEncoding(Encoding::MacRoman).Bytes(), all);
    EXPECT_EQ(utf8.ConvertEncoding(Encoding::UTF16).ConvertEncoding(Encoding::MacRoman).Bytes(), all);

    EXPECT_EQ(MacRoman("\x8E").ToUTF8(), "\xC3\xA9");     // é
    EXPECT_EQ(MacRoman("\xDB").ToUTF8(), "\xE2\x82\xAC"); // €
    EXPECT_EQ(fw::macroman::ToUnicode(0xF0), 0xF8FFu);
    EXPECT_EQ(fw::macroman::FromUnicode(0x6F22), -1);
    EXPECT_EQ(Text("a\xE6\xBC\xA2").ConvertEncoding(Encoding::MacRoman).Bytes(), "a?");
}

TEST(TextEncoding, UTF16SurrogatePairIsOneCharacter) {
    const Text utf8("a\xF0\x9F\x98\x80"
                    "b"); // a, U+1F600, b
    const Text utf16 = utf8.ConvertEncoding(Encoding::UTF16);
    // The bytes are UTF-16 big-endian ('a' is 00 61). The character beyond 16 bits becomes two
    // surrogate units, four bytes that Length and Mid treat as one character.
    EXPECT_EQ(utf16.Bytes(), std::string("\x00\x61\xD8\x3D\xDE\x00\x00\x62", 8));
    EXPECT_EQ(utf16.Length(), 3);
    EXPECT_EQ(utf16.Mid(2, 1).Bytes(), std::string("\xD8\x3D\xDE\x00", 4));
    EXPECT_EQ(utf16.Mid(2, 1).Asc(), 0x1F600u);
    EXPECT_EQ(utf16.Right(1).ToUTF8(), "b");
    EXPECT_EQ(utf16.ToUTF8(), utf8.Bytes());
    EXPECT_TRUE(utf16 == utf8);

    // A high surrogate is followed by 'b' instead of a low one, so the text is invalid; the lone
    // unit counts as a character of its own, which gives a length of 2.
    const Text lone(std::string("\xD8\x3D\x00\x62", 4), Encoding::UTF16);
    EXPECT_FALSE(lone.IsValid());
    EXPECT_EQ(lone.Length(), 2);
}

// The UTF-8 view is ToUTF8's bytes, and the text's own bytes (no copy) exactly when those are
// the same bytes.
TEST(TextEncoding, Utf8ViewIsToUtf8AndTheOwnBytesWhenTheyAreThat) {
    const struct {
        Text text;
        bool own;
    } cases[] = {
        {Text("plain"), true},
        {Text("caf\xC3\xA9"), true},
        {Text("stray \x8E byte"), false},
        {MacRoman("ascii"), true},
        {MacRoman("\x8E"), false},
        {Text::FromBytes("raw"), true},
        {Text::FromBytes("raw \xC3\xA9"), false},
        {Text(std::string("a\0b\0", 4), Encoding::UTF16), false},
        {Text(""), true},
    };
    for (const auto& c : cases) {
        std::string scratch;
        // When the text's bytes are not already its UTF-8, the converted bytes go into scratch and
        // the view points there, so scratch must outlive the view. The pointer comparison below
        // tells which case happened.
        const std::string_view view = c.text.Utf8View(scratch);
        EXPECT_EQ(view, c.text.ToUTF8()) << c.text.Bytes();
        EXPECT_EQ(view.data() == c.text.Bytes().data(), c.own) << c.text.Bytes();
        // A text no longer needed gives the same bytes, moved where they are its own.
        Text taken = c.text;
        EXPECT_EQ(std::move(taken).ToUTF8(), c.text.ToUTF8()) << c.text.Bytes();
    }
}

TEST(TextPositions, CharactersVersusBytes) {
    // The characters take 1, 2, 1, 3 and 1 bytes, so Length is 5 and LenB is 8. The € is character
    // 4 but starts at byte 5, which is why InStr and InStrB differ.
    const Text t("a\xC3\xA9"
                 "b\xE2\x82\xAC"
                 "c"); // a é b € c
    EXPECT_EQ(t.Length(), 5);
    EXPECT_EQ(t.LenB(), 8);
    EXPECT_EQ(t.Mid(2, 1).Bytes(), "\xC3\xA9");
    EXPECT_EQ(t.Mid(4).Bytes(), "\xE2\x82\xAC"
                                "c");
    EXPECT_EQ(t.Right(2).Bytes(), "\xE2\x82\xAC"
                                  "c");
    EXPECT_EQ(t.Left(3).Bytes(), "a\xC3\xA9"
                                 "b");
    EXPECT_EQ(t.InStr("\xE2\x82\xAC"), 4);
    EXPECT_EQ(t.InStrB("\xE2\x82\xAC"), 5);
    EXPECT_EQ(t.MidB(2, 2).Bytes(), "\xC3\xA9");
    EXPECT_EQ(t.Asc(), 'a');
    EXPECT_EQ(t.Mid(2).Asc(), 0xE9u);

    // A byte that is not valid UTF-8 is one character of its own.
    const Text broken("a\xFF"
                      "b");
    EXPECT_EQ(broken.Length(), 3);
    EXPECT_EQ(broken.Mid(2, 1).Bytes(), "\xFF");
    EXPECT_FALSE(broken.IsValid());
}

// Mid(0, 2) reads from the first character, and a negative start reads from the start. A length of
// INT64_MAX or a start of INT64_MIN does not overflow the end position. InStr with a start past
// the end gives 0.
TEST(TextPositions, OutOfRangeClampsOrGivesEmpty) {
    const Text t("abc");
    EXPECT_EQ(t.Mid(0, 2).Bytes(), "ab");
    EXPECT_EQ(t.Mid(-5).Bytes(), "abc");
    EXPECT_EQ(t.Mid(9).Bytes(), "");
    EXPECT_EQ(t.Mid(2, -1).Bytes(), "");
    EXPECT_EQ(t.Mid(2, INT64_MAX).Bytes(), "bc");
    EXPECT_EQ(t.Left(99).Bytes(), "abc");
    EXPECT_EQ(t.Right(-1).Bytes(), "");
    EXPECT_EQ(t.RightB(99).Bytes(), "abc");
    EXPECT_EQ(t.MidB(INT64_MIN, INT64_MAX).Bytes(), "abc");
    EXPECT_EQ(t.MidB(4, 1).Bytes(), "");
    EXPECT_EQ(t.InStr("a", 99), 0);
    EXPECT_EQ(t.InStrB("c", -3), 3);
    EXPECT_EQ(Text().Asc(), 0u);
}

TEST(TextSearch, IgnoresCaseUnderOneFoldingRule) {
    // Character positions are: Straße 1-6, Été 8-10, ABC 12-14 and abc 16-18.
    const Text t("Stra\xC3\x9F"
                 "e \xC3\x89t\xC3\xA9 ABC abc"); // Straße Été ABC abc
    EXPECT_EQ(t.InStr("\xC3\xA9T\xC3\x89"), 8);  // éTÉ
    EXPECT_EQ(t.InStr("abc"), 12);
    // A start of 13 skips ABC at 12 and finds abc at 16. InStrRev gives the last match and also
    // ignores case.
    EXPECT_EQ(t.InStr("abc", 13), 16);
    EXPECT_EQ(t.InStr(""), 0);
    EXPECT_EQ(t.InStrRev("abc"), 16);
    EXPECT_EQ(t.InStrRev("ABC"), 12);
    EXPECT_EQ(Text("aaaa").InStrRev("aa"), 3);
    // The same characters in another encoding are found at character positions.
    EXPECT_EQ(MacRoman("x\x8E"
                       "y")
                  .InStr("\xC3\x89Y"),
              2);
    EXPECT_EQ(Text::Compare("\xC3\xA9T\xC3\xA9", "\xC3\x89t\xC3\x89"), 0);
    EXPECT_LT(Text::Compare("abc", "ABD"), 0);
    EXPECT_GT(Text::Compare("abcd", "ABC"), 0);
    EXPECT_EQ(fw::FoldCase(0x212A), 'k'); // Kelvin sign
    EXPECT_EQ(Text("\xC3\xA9t\xC3\xA9").Upper().Bytes(), "\xC3\x89T\xC3\x89");
    EXPECT_EQ(MacRoman("\x8E").Upper().Bytes(), "\x83"); // É in MacRoman
}

TEST(TextSearch, ReplaceIgnoresCaseAndDoesNotRescan) {
    // Both B and b match, and the inserted xb is not searched again. In aaa, the match at 1 covers
    // 1-2 and the scan goes on from 3, which leaves aa.
    EXPECT_EQ(Text("a-B-b-c").ReplaceAll("b", "xb").Bytes(), "a-xb-xb-c");
    EXPECT_EQ(Text("aaa").ReplaceAll("aa", "a").Bytes(), "aa");
    EXPECT_EQ(Text("One one").Replace("ONE", "1").Bytes(), "1 one");
    EXPECT_EQ(Text("abc").ReplaceAll("", "x").Bytes(), "abc");
    // The B form compares bytes as they are, so only the lower-case a bytes are removed.
    EXPECT_EQ(Text("aAa").ReplaceAllB("a", "").Bytes(), "A");
    // Mixed tags join as UTF-8.
    const Text mixed = MacRoman("\x8E-").ReplaceAll("-", "\xE2\x82\xAC");
    EXPECT_EQ(mixed.GetEncoding(), Encoding::UTF8);
    EXPECT_EQ(mixed.Bytes(), "\xC3\xA9\xE2\x82\xAC");
}

TEST(TextJoining, ConcatenationFollowsTags) {
    // A MacRoman é joined to UTF-8 is converted to UTF-8. Texts with the same tag keep it, raw
    // bytes joined to UTF-8 stay unconverted, and an empty text takes the other text's tag.
    const Text sum = MacRoman("\x8E") + Text("\xE2\x82\xAC");
    EXPECT_EQ(sum.GetEncoding(), Encoding::UTF8);
    EXPECT_EQ(sum.Bytes(), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ((MacRoman("a") + MacRoman("\x8E")).GetEncoding(), Encoding::MacRoman);
    const Text raw = Text::FromBytes("\xFF") + Text("x");
    EXPECT_EQ(raw.Bytes(), "\xFFx");
    EXPECT_EQ(raw.GetEncoding(), Encoding::UTF8);
    EXPECT_EQ((Text() + MacRoman("a")).GetEncoding(), Encoding::MacRoman);
    EXPECT_TRUE(MacRoman("\x8E") == Text("\xC3\xA9"));
}

// Val reads leading blanks, a sign, digits, a fraction and an exponent, and stops at the first
// byte that cannot continue the number. So 1e reads 1 and 1,5 reads 1, hex and inf are not read,
// and anything not numeric gives 0.
TEST(TextNumbers, ValReadsLeadingDecimalNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"7.9", 7.9},      {"", 0},       {"abc", 0},  {"  42abc", 42},
        {"\t-3e2x", -300}, {"+.5", 0.5},  {"1e", 1},   {"2.5E-1", 0.25},
        {"-", 0},          {".", 0},      {"0x1A", 0}, {"1,5", 1},
        {"inf", 0},        {"12 34", 12}, {"5.", 5},   {"1e400", HUGE_VAL},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(fw::Val(c.text), c.value) << c.text;
    EXPECT_EQ(fw::Val(Text("7.9").ConvertEncoding(Encoding::UTF16)), 7.9);
    // Out of a double's range: infinite, or zero; the smallest number still reads.
    EXPECT_EQ(fw::Val("-1e400"), -HUGE_VAL);
    EXPECT_EQ(fw::Val("1e-400"), 0);
    EXPECT_EQ(fw::Val("4.9e-324"), 4.9e-324);
}

TEST(TextNumbers, StrGivesPlainDigits) {
    EXPECT_EQ(fw::Str(0).Bytes(), "0");
    EXPECT_EQ(fw::Str(-42).Bytes(), "-42");
    EXPECT_EQ(fw::Str(INT64_MIN).Bytes(), "-9223372036854775808");
    EXPECT_EQ(fw::Str(3040000000LL).Bytes(), "3040000000");
    EXPECT_EQ(fw::StrDouble(0.1).Bytes(), "0.1");
    // StrDouble writes enough digits for Val to give back the same double.
    EXPECT_EQ(fw::Val(fw::StrDouble(1.0 / 3)), 1.0 / 3);
}

TEST(TextFields, SplitJoinAndFields) {
    using V = std::vector<std::string>;
    auto bytes = [](const std::vector<Text>& parts) {
        V out;
        for (const Text& p : parts)
            out.push_back(p.Bytes());
        return out;
    };
    // Empty fields are kept, and a trailing separator gives a final empty field. The separator x
    // also matches X, and an empty separator splits the text into characters.
    EXPECT_EQ(bytes(Text("a,,b,").Split(",")), (V{"a", "", "b", ""}));
    EXPECT_EQ(bytes(Text("").Split(",")), (V{""}));
    EXPECT_EQ(bytes(Text("1x2X3").Split("x")), (V{"1", "2", "3"}));
    EXPECT_EQ(bytes(Text("a\xC3\xA9").Split("")), (V{"a", "\xC3\xA9"}));
    EXPECT_EQ(bytes(Text("a|&!b").Split("|&!")), (V{"a", "b"}));

    const Text list("a;b;;d");
    EXPECT_EQ(list.CountFields(";"), 4);
    EXPECT_EQ(list.NthField(";", 1).Bytes(), "a");
    EXPECT_EQ(list.NthField(";", 3).Bytes(), "");
    EXPECT_EQ(list.NthField(";", 4).Bytes(), "d");
    EXPECT_EQ(list.NthField(";", 5).Bytes(), "");
    EXPECT_EQ(list.NthField(";", 0).Bytes(), "");
    EXPECT_EQ(Text("abc").CountFields(";"), 1);

    EXPECT_EQ(Text::Join(list.Split(";"), ";").Bytes(), "a;b;;d");
    EXPECT_EQ(Text::Join({}, ";").Bytes(), "");
    // Raw bytes joined with a MacRoman part and separator keep the MacRoman tag. With a UTF-8
    // separator, the MacRoman é becomes UTF-8.
    const Text joined = Text::Join({MacRoman("\x8E"), Text::FromBytes("x")}, MacRoman("\x8E"));
    EXPECT_EQ(joined.GetEncoding(), Encoding::MacRoman);
    EXPECT_EQ(joined.Bytes(), "\x8E\x8Ex");
    EXPECT_EQ(Text::Join({MacRoman("\x8E"), Text("x")}, ";").Bytes(), "\xC3\xA9;x");
}

TEST(TextTrim, BlanksTabsAndLineEnds) {
    // Spaces, tabs, CR and LF are removed from both ends, but the blank inside stays.
    EXPECT_EQ(Text(" \t\r\nab c\n ").Trim().Bytes(), "ab c");
    EXPECT_EQ(Text("  a ").LTrim().Bytes(), "a ");
    EXPECT_EQ(Text("  a ").RTrim().Bytes(), "  a");
    EXPECT_EQ(Text(" \n").Trim().Bytes(), "");
    EXPECT_EQ(Text(" a ").ConvertEncoding(Encoding::UTF16).Trim().ToUTF8(), "a");
}

// The in-place forms give what the copying forms give.
TEST(Text, TrimAndMidInPlaceMatchTheirCopies) {
    const fw::Text texts[] = {fw::Text(""),
                              fw::Text("   "),
                              fw::Text(" \t a b \r\n"),
                              fw::Text("abc"),
                              fw::Text("\xC3\xA9 x \xC3\xA9 "),
                              fw::Text("\x8E x ", fw::Encoding::MacRoman)};
    for (const fw::Text& t : texts) {
        fw::Text copy = t;
        EXPECT_EQ(std::move(copy).Trim(), t.Trim()) << t.Bytes();
        for (int64_t start : {-1, 0, 1, 2, 3, 100}) {
            fw::Text other = t;
            EXPECT_EQ(std::move(other).Mid(start), t.Mid(start)) << t.Bytes() << " " << start;
        }
    }
}
