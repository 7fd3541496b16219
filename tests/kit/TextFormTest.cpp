// White space, reversal, field lists, comparison and numbers.
#include "kit/KitText.h"

#include <gtest/gtest.h>

#include <limits>

using fw::Text;
using namespace ViewConst;

// IsWhitespace holds for one tab or one line feed, but not for two spaces or the empty text.
TEST(KitTextWhitespace, TestsStripsAndRemovesLineEnds) {
    EXPECT_TRUE(IsWhitespace(Text("\t")));
    EXPECT_TRUE(IsWhitespace(Text("\n")));
    EXPECT_FALSE(IsWhitespace(Text("  ")));
    EXPECT_FALSE(IsWhitespace(Text("")));
    EXPECT_FALSE(IsWhitespace(Text("x")));

    // Stripping takes spaces, tabs, CR and LF off both ends, leaves inner spaces, may give an
    // empty text and keeps the tag.
    EXPECT_EQ(StripLeadingTrailingWhitespace(Text(" \ta b\r\n")).Bytes(), "a b");
    EXPECT_EQ(StripLeadingTrailingWhitespace(Text("    ")).Bytes(), "");
    EXPECT_EQ(StripLeadingTrailingWhitespace(Text(" x ", fw::Encoding::MacRoman)).GetEncoding(),
              fw::Encoding::MacRoman);

    // With the flag true every CR and LF goes, inside as well as at the ends. With false the
    // result comes back in MacRoman form, one byte for the two-byte character.
    EXPECT_EQ(StripLeadingTrailingWhitespaceAllCRLF(Text(" a\r\nb "), true).Bytes(), "ab");
    const Text mac = StripLeadingTrailingWhitespaceAllCRLF(Text(" \xC3\xA9\r\n "), false);
    EXPECT_EQ(mac.GetEncoding(), fw::Encoding::MacRoman);
    EXPECT_EQ(mac.Bytes(), "\x8E");

    // LineEndingEncoding keeps the CR and converts the rest to MacRoman.
    const Text line = LineEndingEncoding(Text("a\r\xC3\xA9"));
    EXPECT_EQ(line.GetEncoding(), fw::Encoding::MacRoman);
    EXPECT_EQ(line.Bytes(), "a\r\x8E");
}

// Reversal keeps each multibyte character whole, and the lowercase form also lowers the letters.
TEST(KitTextReverse, ReversesCharactersNotBytes) {
    EXPECT_EQ(ReverseString(Text("abc")).Bytes(), "cba");
    EXPECT_EQ(ReverseString(Text("a\xC3\xA9z")).Bytes(), "z\xC3\xA9"
                                                         "a");
    EXPECT_EQ(ReverseStringLowercase(Text("AbC")).Bytes(), "cba");
    EXPECT_EQ(ReverseString(Text("")).Bytes(), "");
    EXPECT_EQ(ReverseStringLowercase(Text("")).Bytes(), "");
}

// Fields are numbered from 1, and 0 means not found. FindField ignores case, but a target holding
// the separator is found only by the case-sensitive search. An empty middle field is found, an
// empty list holds no field, and with an empty separator the whole text is field 1.
TEST(KitTextFields, FindsFieldsWithAndWithoutCase) {
    EXPECT_EQ(FindField(Text("a;B;c"), Text(";"), Text("b")), 2);
    EXPECT_EQ(FindFieldCaseSensitive(Text("a;B;c"), Text(";"), Text("b")), 0);
    EXPECT_EQ(FindFieldCaseSensitive(Text("a;b"), Text(";"), Text("a;b")), 1);
    EXPECT_EQ(FindField(Text("a;b"), Text(";"), Text("a;b")), 0);
    EXPECT_EQ(FindField(Text(""), Text(";"), Text("")), 0);
    EXPECT_EQ(FindFieldCaseSensitive(Text(""), Text(";"), Text("")), 0);
    EXPECT_EQ(FindField(Text("a;;c"), Text(";"), Text("")), 2);
    EXPECT_EQ(FindField(Text("abc"), Text(""), Text("ABC")), 1);
}

TEST(KitTextFields, EditsFieldLists) {
    struct Case {
        const char* list;
        int64_t n;
        const char* expected;
    };
    // DeleteNthField drops the field together with one separator, the preceding one when the field
    // is last, so ";b;c" without field 3 is ";b". A number of 0 or past the end changes nothing.
    for (const Case& c : {Case{"a;b;c", 2, "a;c"}, Case{"a;b", 5, "a;b"}, Case{";b;c", 3, ";b"},
                          Case{"a", 1, ""}, Case{"a;b", 0, "a;b"}, Case{"", 1, ""}})
        EXPECT_EQ(DeleteNthField(Text(c.list), Text(";"), c.n).Bytes(), c.expected) << c.list << " " << c.n;

    // AddNthField adds the separator except on an empty list, even when the new field is empty.
    EXPECT_EQ(AddNthField(Text(""), Text(","), Text("x")).Bytes(), "x");
    EXPECT_EQ(AddNthField(Text("a"), Text(","), Text("")).Bytes(), "a,");

    // SetNthField pads with empty fields up to the number asked, so "a;b" with field 4 gains an
    // empty field 3 before x. Field 0 changes nothing, and an empty list takes the value as field
    // 1.
    EXPECT_EQ(SetNthField(Text("a;b"), Text(";"), 4, Text("x")).Bytes(), "a;b;;x");
    EXPECT_EQ(SetNthField(Text("a;b"), Text(";"), 0, Text("x")).Bytes(), "a;b");
    EXPECT_EQ(SetNthField(Text(""), Text(";"), 1, Text("x")).Bytes(), "x");
    EXPECT_EQ(SetNthField(Text("a;b"), Text(";"), 1, Text("z")).Bytes(), "z;b");
    // A field number far past the end leaves the list as it is instead of exhausting memory.
    EXPECT_EQ(SetNthField(Text("a"), Text(";"), std::numeric_limits<int64_t>::max(), Text("x")).Bytes(), "a");
}

// StrSame is case-sensitive but compares characters, so the same character in UTF-8 and in
// MacRoman matches. MyStrToInt64 cuts a fraction toward zero, reads a non-number as 0 and clamps
// values beyond 64 bits to the limits.
TEST(KitTextCompare, ComparesAndReadsNumbers) {
    EXPECT_TRUE(NonCaseMatch(Text("abc"), Text("ABC")));
    EXPECT_FALSE(StrSame(Text("abc"), Text("ABC")));
    EXPECT_TRUE(StrSame(Text("\xC3\xA9"), Text("\x8E", fw::Encoding::MacRoman)));
    EXPECT_EQ(Ord(true), 1);
    EXPECT_EQ(Ord(false), 0);
    EXPECT_EQ(MyStrToInt64(Text("")), 0);
    EXPECT_EQ(MyStrToInt64(Text("42")), 42);
    EXPECT_EQ(MyStrToInt64(Text("-7.9")), -7);
    EXPECT_EQ(MyStrToInt64(Text("abc")), 0);
    EXPECT_EQ(MyStrToInt64(Text("1e300")), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(MyStrToInt64(Text("-1e300")), std::numeric_limits<int64_t>::min());
}
