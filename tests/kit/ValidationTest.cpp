// Character classes, number texts and e-mail addresses.
#include "kit/KitValidation.h"

#include <gtest/gtest.h>

using fw::Text;

// Letters and digits are accepted one byte at a time, while "@" and "[" (the bytes just before "A"
// and just after "Z") are rejected along with punctuation, a blank and the empty text.
TEST(KitCharClasses, ClassifiesSingleCharacters) {
    for (const char* yes : {"a", "Q", "7", "z", "Z", "0"})
        EXPECT_TRUE(GlobalsZu::AlphaNumeric(Text(yes))) << yes;
    for (const char* no : {"_", "-", " ", "", "@", "["})
        EXPECT_FALSE(GlobalsZu::AlphaNumeric(Text(no))) << no;
    EXPECT_FALSE(GlobalsZu::Alpha(Text("7")));
    EXPECT_TRUE(GlobalsZu::Alpha(Text("g")));
    // Numeric also accepts a minus sign, but NumericDigits accepts digits only; "+" and the empty
    // text fail Numeric.
    EXPECT_TRUE(XMLModule::Numeric(Text("-")));
    EXPECT_TRUE(XMLModule::Numeric(Text("0")));
    EXPECT_FALSE(XMLModule::Numeric(Text("+")));
    EXPECT_FALSE(XMLModule::Numeric(Text("")));
    EXPECT_TRUE(ViewConst::NumericDigits(Text("9")));
    EXPECT_FALSE(ViewConst::NumericDigits(Text("-")));
    // Longer texts compare as a whole against the range bounds.
    EXPECT_TRUE(GlobalsZu::Alpha(Text("ab")));
    // "za" sorts after "z", so it fails even though both of its characters are letters, while "ab"
    // falls between the bounds.
    EXPECT_FALSE(GlobalsZu::Alpha(Text("za")));
    EXPECT_TRUE(ViewConst::NumericDigits(Text("12")));

    EXPECT_TRUE(ViewConst::Ascii7Bit(Text("\t")));
    EXPECT_TRUE(ViewConst::Ascii7Bit(Text("~")));
    // A two-byte UTF-8 character, the empty text and a lone NUL byte all fail the seven-bit check,
    // while tab and "~" pass.
    EXPECT_FALSE(ViewConst::Ascii7Bit(Text("\xC3\xA9")));
    EXPECT_FALSE(ViewConst::Ascii7Bit(Text("")));
    EXPECT_FALSE(ViewConst::Ascii7Bit(Text(std::string(1, '\0'))));
}

TEST(KitCharClasses, ValidatesNumbersAndCleansText) {
    for (const char* yes : {"0", "42", "-42"})
        EXPECT_TRUE(ViewConst::NumericValue(Text(yes))) << yes;
    // A value is an optional leading minus followed by at least one digit and nothing else, so a
    // lone sign, an inner or doubled minus, a plus, a decimal point or a trailing blank fails.
    for (const char* no : {"", "-", "4-2", "--4", "+4", "4.0", "4 "})
        EXPECT_FALSE(ViewConst::NumericValue(Text(no))) << no;
    // Only ASCII letters and digits survive, so "a-b_c 1!" becomes "abc1" and the bytes of "é" are
    // dropped entirely.
    EXPECT_EQ(ViewConst::CleanAlphaNumeric(Text("a-b_c 1!")).Bytes(), "abc1");
    EXPECT_EQ(ViewConst::CleanAlphaNumeric(Text("\xC3\xA9-")).Bytes(), "");
}

TEST(KitEmailAddress, AcceptsPlausibleAddressesOnly) {
    for (const char* yes : {"x@y.z", "a-b@xy.z", "pic.jpg@host.com.jpg"})
        EXPECT_TRUE(ViewConst::VerifyEmailAddress(Text(yes))) << yes;
    // Each rejected address breaks one rule: an empty part around "@", a host without a dot or
    // with a trailing dot, two "@", repeated hyphens or dots, a blank or a listed symbol, an
    // "image00" name, or a ".jpg" top level in either letter case.
    for (const char* no : {"@xy.z", "x@.yz", "x@yzw", "xy@.z", "x@y.z.", "a@b@c.de", "a-b-c@d.ef",
                           "a.b.c.d@e.f", "a b@c.de", "image00@x.yz", "IMAGE00@x.yz", "x@y.jpg", "x@y.JPG",
                           "x@y", "a=b@c.de", "a/b@c.de", "a$b$c@d.ef", ""})
        EXPECT_FALSE(ViewConst::VerifyEmailAddress(Text(no))) << no;
}
