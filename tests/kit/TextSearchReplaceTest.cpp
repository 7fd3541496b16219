// Searching, replacing and removing text.
#include "kit/KitText.h"

#include <gtest/gtest.h>

#include <random>

using fw::Text;
using namespace ViewConst;

// Pos ignores case and counts characters, so b after a two-byte character is at 3. PosAfter with
// true matches case exactly and counts bytes, giving 4. With false, a start below 1 is taken as 1
// and a start past the end finds nothing. An empty search or an empty text gives 0.
TEST(KitTextSearch, PositionsCountCharactersAndBytes) {
    EXPECT_EQ(Pos(Text("b"), Text("a\xC3\xA9"
                                  "b")),
              3);
    EXPECT_EQ(PosAfter(Text("b"),
                       Text("a\xC3\xA9"
                            "b"),
                       1, true),
              4);
    EXPECT_EQ(Pos(Text("ABC"), Text("xabc")), 2);
    EXPECT_EQ(PosAfter(Text("ABC"), Text("xabc"), 1, true), 0);
    EXPECT_EQ(PosAfter(Text("a"), Text("abca"), 2, false), 4);
    EXPECT_EQ(PosAfter(Text("a"), Text("abca"), -5, false), 1);
    EXPECT_EQ(PosAfter(Text("a"), Text("abca"), 99, false), 0);
    EXPECT_EQ(Pos(Text(""), Text("abc")), 0);
    EXPECT_EQ(PosAfter(Text(""), Text("abc"), 1, true), 0);
    EXPECT_EQ(Pos(Text("a"), Text("")), 0);
}

// The byte-search shortcut for one ASCII character relies on this: outside ASCII only the
// Kelvin sign and the long s fold onto ASCII characters.
TEST(KitTextSearch, OnlyTwoCharactersOutsideAsciiFoldOntoAscii) {
    // Every code point above ASCII is folded, over a million calls, to collect those landing below
    // 0x80.
    std::vector<uint32_t> onto;
    for (uint32_t cp = 0x80; cp <= 0x10FFFF; ++cp)
        if (fw::FoldCase(cp) < 0x80) onto.push_back(cp);
    EXPECT_EQ(onto, (std::vector<uint32_t>{0x017F, 0x212A}));
    // A search for K or s must still find these two characters, and one ASCII letter matches its
    // other case.
    EXPECT_EQ(Pos(Text("K"), Text("x\xE2\x84\xAA")), 2);
    EXPECT_EQ(ReplaceStrWithStr(Text("\xC5\xBFs"), Text("S"), Text("z")).Bytes(), "zz");
    EXPECT_EQ(ReplaceStrWithStr(Text("aEe"), Text("e"), Text("x")).Bytes(), "axx");
}

// Matches may overlap: aa in aaaa starts at 1, 2 and 3.
TEST(KitTextSearch, CountsOverlappingMatchesIgnoringCase) {
    EXPECT_EQ(CountStrInStr(Text("aa"), Text("aaaa")), 3);
    EXPECT_EQ(CountStrInStr(Text("."), Text("a.b.c")), 2);
    EXPECT_EQ(CountStrInStr(Text("AbA"), Text("abababa")), 3);
    EXPECT_EQ(CountStrInStr(Text(""), Text("abc")), 0);
    EXPECT_EQ(CountStrInStr(Text("x"), Text("")), 0);
}

// After each replacement the search resumes m−1 characters before the end of the inserted text,
// where m is the length of find. For aaa with aa to aaa, the first replacement gives aaaa, and the
// search from 3 finds aa again, giving aaaaa. From 5 nothing more matches. With an empty
// replacement the restart falls at or before the replaced spot, so text joined by a removal is
// matched.
TEST(KitTextReplace, ReplacesWithTheRescanRule) {
    struct Case {
        const char *text, *find, *with, *expected;
    };
    const Case cases[] = {
        {"a#b#", "#", "$", "a$b$"},          {"HELLO", "l", "x", "HExxO"},    {"aaa", "aa", "aaa", "aaaaa"},
        {"ababcc", "abc", "", ""},           {"abc", "", "x", "abc"},         {"", "a", "b", ""},
        {"no match", "zz", "y", "no match"}, {"aaaa", "a", "aa", "aaaaaaaa"}, // inserted text is never
                                                                              // searched again
        {"xAbAbx", "ab", "", "xx"}, // removal joins "Ab" again, found again
        {"abab", "ab", "b", "bb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceStrWithStr(Text(c.text), Text(c.find), Text(c.with)).Bytes(), c.expected)
            << c.text << " / " << c.find << " / " << c.with;
}

// The replacement done step by step with the framework's text operations: what the kit must give.
Text LiteralReplace(Text text, const Text& find, const Text& with) {
    if (find.IsEmpty()) return text;
    const int64_t m = find.Length(), r = with.Length();
    int64_t p = Pos(find, text);
    while (p > 0) {
        text = text.Left(p - 1) + with + text.Mid(p + m);
        // The inserted text ends just before p + r, and the search starts m − 1 characters before
        // that position; PosAfter takes a start below 1 as 1. For a one-character find the search
        // starts right after the insertion.
        p = PosAfter(find, text, p + r - m + 1, false);
    }
    return text;
}

// The removal done step by step: search from the beginning, remove one character, again.
Text LiteralRemove(Text text, const Text& ch) {
    // Only the first character of each match goes, and the search restarts from the beginning. For
    // aabb with ab, the second a goes, then the first, leaving bb.
    if (ch.IsEmpty()) return text;
    int64_t p = Pos(ch, text);
    while (p > 0) {
        text = text.Left(p - 1) + text.Mid(p + 1);
        p = Pos(ch, text);
    }
    return text;
}

TEST(KitTextReplace, AgreesWithTheStepByStepFormOnRandomTexts) {
    // The fixed seed makes every run draw the same 4000 cases. The alphabet mixes ASCII letters in
    // both cases, two two-byte characters and #, and empty texts can be drawn.
    std::mt19937 rng(7);
    const std::vector<std::string> alphabet = {"a", "A", "b", "B", "\xC3\xA9", "\xC3\x89", "#"};
    auto randomText = [&](int maxLength) {
        std::string s;
        const int n = std::uniform_int_distribution<int>(0, maxLength)(rng);
        for (int i = 0; i < n; ++i)
            s += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
        return Text(s);
    };
    for (int round = 0; round < 4000; ++round) {
        const Text text = randomText(14), find = randomText(4), with = randomText(5);
        ASSERT_EQ(ReplaceStrWithStr(text, find, with).Bytes(), LiteralReplace(text, find, with).Bytes())
            << text.Bytes() << " / " << find.Bytes() << " / " << with.Bytes();
        ASSERT_EQ(RemoveCharacterStr(text, find).Bytes(), LiteralRemove(text, find).Bytes())
            << text.Bytes() << " / " << find.Bytes();
        // The UTF-16 forms check that a UTF-8 find is matched against UTF-16 text in agreement
        // with the step-by-step form.
        const Text wide = text.ConvertEncoding(fw::Encoding::UTF16);
        const Text wideWith = with.ConvertEncoding(fw::Encoding::UTF16);
        ASSERT_EQ(ReplaceStrWithStr(wide, find, wideWith).Bytes(), LiteralReplace(wide, find, wideWith).Bytes());
        ASSERT_EQ(RemoveCharacterStr(wide, find).Bytes(), LiteralRemove(wide, find).Bytes());
    }
}

TEST(KitTextReplace, KeepsRawBytesAndJoinsEncodingsLikeConcatenation) {
    // Untagged bytes, 0xFF and zero included, are kept byte for byte, and the result stays
    // untagged. A MacRoman text with a UTF-8 replacement reads as their concatenation would.
    const Text raw = Text::FromBytes(std::string("a\xFF#\x00z", 5));
    const Text replaced = ReplaceStrWithStr(raw, Text("#"), Text::FromBytes("$"));
    EXPECT_EQ(replaced.Bytes(), std::string("a\xFF$\x00z", 5));
    EXPECT_EQ(replaced.GetEncoding(), fw::Encoding::None);
    const Text mac = ReplaceStrWithStr(Text("x#", fw::Encoding::MacRoman), Text("#"), Text("\xC3\xA9"));
    EXPECT_EQ(mac.ToUTF8(), "x\xC3\xA9");
}

TEST(KitTextReplace, ReplacesAndRemovesSingleCharacters) {
    // ReplaceCharInStr counts characters from 1 and swaps one whole character, multibyte included,
    // for any text, even an empty one. Position 0 or one past the end leaves the text as it is.
    EXPECT_EQ(ReplaceCharInStr(Text("abc"), 2, Text("XYZ")).Bytes(), "aXYZc");
    EXPECT_EQ(ReplaceCharInStr(Text("abc"), 2, Text("")).Bytes(), "ac");
    EXPECT_EQ(ReplaceCharInStr(Text("a\xC3\xA9z"), 2, Text("e")).Bytes(), "aez");
    EXPECT_EQ(ReplaceCharInStr(Text("abc"), 0, Text("X")).Bytes(), "abc");
    EXPECT_EQ(ReplaceCharInStr(Text("abc"), 4, Text("X")).Bytes(), "abc");

    // RemoveCharacterStr ignores case, so b also removes the capital B.
    EXPECT_EQ(RemoveCharacterStr(Text("Banana"), Text("a")).Bytes(), "Bnn");
    EXPECT_EQ(RemoveCharacterStr(Text("Banana"), Text("b")).Bytes(), "anana");
    EXPECT_EQ(RemoveCharacterStr(Text("aabb"), Text("ab")).Bytes(), "bb");
    EXPECT_EQ(RemoveCharacterStr(Text("abc"), Text("")).Bytes(), "abc");

    // RemoveCharacter edits its argument in place, and the result comes back untagged.
    Text t("a-b-c");
    RemoveCharacter(t, Text("-"));
    EXPECT_EQ(t.Bytes(), "abc");
    EXPECT_EQ(t.GetEncoding(), fw::Encoding::None);
    Text empty;
    RemoveCharacter(empty, Text("-"));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(KitTextReplace, ReplacesBytesInTheMacRomanForm) {
    // ReplaceCh1WithCh2 swaps one character for one, ignoring case. A longer find or an empty
    // replacement changes nothing.
    EXPECT_EQ(ReplaceCh1WithCh2(Text("a\nb\n\r"), Text("\n"), Text("\r")).Bytes(), "a\rb\r\r");
    EXPECT_EQ(ReplaceCh1WithCh2(Text("Aha"), Text("a"), Text("e")).Bytes(), "ehe");
    EXPECT_EQ(ReplaceCh1WithCh2(Text("Aha"), Text("ah"), Text("e")).Bytes(), "Aha");
    EXPECT_EQ(ReplaceCh1WithCh2(Text(""), Text("a"), Text("e")).Bytes(), "");
    // The result is the MacRoman form (é is byte 0x8E) without a tag; zero bytes stay.
    const Text r = ReplaceCh1WithCh2(Text(std::string("\xC3\xA9x\0x", 5)), Text("x"), Text("y"));
    EXPECT_EQ(r.Bytes(), std::string("\x8Ey\0y", 4));
    EXPECT_EQ(r.GetEncoding(), fw::Encoding::None);
    EXPECT_EQ(ReplaceCh1WithCh2(Text("abc"), Text("b"), Text("")).Bytes(), "abc");
}
