// Upper and lower case from the core's own tables: the same as GLib's mappings, which the
// tables were made from (scripts/make_case_tables.py), for every code point.
#include "framework/core/CaseMap.h"
#include "framework/core/Text.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <dlfcn.h>

namespace {

using CaseFunction = uint32_t (*)(uint32_t);

TEST(CaseMap, AgreesWithGLibOnEveryCodePoint) {
    void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(glib, nullptr) << dlerror();
    const auto upper = reinterpret_cast<CaseFunction>(dlsym(glib, "g_unichar_toupper"));
    const auto lower = reinterpret_cast<CaseFunction>(dlsym(glib, "g_unichar_tolower"));
    ASSERT_TRUE(upper && lower);
    int differences = 0;
    // Past the last code point too: anything out of range stays as it is.
    for (uint32_t cp = 0; cp <= 0x110010 && differences < 10; ++cp) {
        if (fw::UpperCaseOf(cp) != upper(cp) || fw::LowerCaseOf(cp) != lower(cp)) {
            ++differences;
            ADD_FAILURE() << std::hex << "U+" << cp << ": upper " << fw::UpperCaseOf(cp) << " (GLib "
                          << upper(cp) << "), lower " << fw::LowerCaseOf(cp) << " (GLib " << lower(cp) << ")";
        }
    }
    EXPECT_EQ(fw::UpperCaseOf(0xFFFFFFFF), 0xFFFFFFFFu);
    dlclose(glib);
}

TEST(CaseMap, TextCaseWhereRulesDiffer) {
    const struct {
        const char* text;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E",
         "stra\xC3\x9F"
         "e"},                                                        // ß has no one-letter capital
        {"\xC7\x85", "\xC7\x84", "\xC7\x86"},                         // title-case Dž
        {"\xCE\xA3\xCF\x82", "\xCE\xA3\xCE\xA3", "\xCF\x83\xCF\x82"}, // Σ and final ς
        {"\xC4\xB0\xC4\xB1", "\xC4\xB0I", "i\xC4\xB1"},               // İ and dotless ı: one letter each
        {"\xF0\x90\x90\x80\xF0\x90\x90\xA8", "\xF0\x90\x90\x80\xF0\x90\x90\x80",
         "\xF0\x90\x90\xA8\xF0\x90\x90\xA8"},  // outside the first plane
        {"\xE2\x84\xAA", "\xE2\x84\xAA", "k"}, // Kelvin sign
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::Text(c.text).Upper().Bytes(), c.upper) << c.text;
        EXPECT_EQ(fw::Text(c.text).Lower().Bytes(), c.lower) << c.text;
    }
}

} // namespace
