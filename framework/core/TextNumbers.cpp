// Numbers to and from text, and the suite's case-folding rule.
#include "framework/core/Text.h"

#include "framework/core/CaseMap.h"

#include <clocale>
#include <cstdlib>

#include <charconv>
#include <string>

namespace fw {

uint32_t FoldCase(uint32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + ('a' - 'A') : cp;
    // Dotted capital I and dotless small i keep their identity (no Turkish rule).
    if (cp == 0x0130 || cp == 0x0131) return cp;
    return LowerCaseOf(UpperCaseOf(cp));
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest leading decimal number of s from i: sign, digits, point, digits, exponent.
std::string LeadingNumber(const std::string& s, size_t i) {
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && IsDigit(s[i]); ++i)
            ++digits;
    if (digits == 0) return std::string();
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return s.substr(start, i - start);
}

// Reads the number when no "C" locale could be made (out of memory): the same value, except
// that a number out of a double's range reads as 0.
double ReadWithoutLocale(const std::string& number) {
    double value = 0;
    const char* first = number.c_str();
    if (*first == '+') ++first;
    std::from_chars(first, number.c_str() + number.size(), value);
    return value;
}

} // namespace

double Val(const Text& text) {
    const std::string s = text.ToUTF8();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const std::string number = LeadingNumber(s, i);
    // The number text holds only sign, digits, point and exponent; it is read in the "C"
    // locale, whatever the process's locale says the decimal point is.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (number.empty()) return 0;
    return cLocale ? strtod_l(number.c_str(), nullptr, cLocale) : ReadWithoutLocale(number);
}

Text Str(int64_t value) {
    return Text(std::to_string(value));
}

Text StrDouble(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? Text(std::string(buf, end)) : Text("0");
}

} // namespace fw
