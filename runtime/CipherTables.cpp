/*
 * Turns the two cipher settings into tables. Each comma-separated entry is trimmed of spaces and
 * tabs and read as a whole decimal number, or, for plain codes, as an inclusive range. Malformed
 * entries are skipped rather than failing the whole setting. Plain code points pass through
 * Usable, which drops NUL, "|", surrogates and values past Unicode, and cut lengths below 1 are
 * dropped. The built-in defaults are what Settings::Get is given when a key holds no value.
 */
#include "runtime/CipherTables.h"

#include <charconv>
#include <string>
#include <string_view>

namespace CipherTables {
namespace {

constexpr uint32_t kFieldSeparator = '|';
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A whole decimal number filling the whole text, or -1.
int64_t WholeNumber(std::string_view s) {
    s = Trimmed(s);
    int64_t value = -1;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars rejects a leading "+" and any trailing text. A leading "-" parses, and the
    // negative value it gives is rejected by both callers.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return -1;
    return value;
}

std::vector<std::string_view> Entries(const std::string& list) {
    std::vector<std::string_view> entries;
    std::string_view rest(list);
    for (;;) {
        const auto comma = rest.find(',');
        entries.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) return entries;
        rest.remove_prefix(comma + 1);
    }
}

bool Usable(int64_t cp) {
    return cp > 0 && cp <= kMaxCodePoint && cp != kFieldSeparator && !(cp >= 0xD800 && cp <= 0xDFFF);
}

void AddRange(std::vector<uint32_t>& out, std::string_view entry) {
    const auto dash = entry.find('-');
    const int64_t first = WholeNumber(entry.substr(0, dash));
    const int64_t last = dash == std::string_view::npos ? first : WholeNumber(entry.substr(dash + 1));
    // A reversed range, a missing bound or an end past 0x10FFFF skips the whole entry, so "70-65"
    // and "100-" add nothing, while "65-67" adds 65, 66 and 67.
    if (first < 0 || last < first || last > kMaxCodePoint) return;
    for (int64_t cp = first; cp <= last; ++cp)
        if (Usable(cp)) out.push_back(static_cast<uint32_t>(cp));
}

} // namespace

std::vector<uint32_t> ParsePlainCodes(const fw::Text& setting) {
    std::vector<uint32_t> codes;
    const std::string list = setting.ToUTF8();
    for (std::string_view entry : Entries(list))
        AddRange(codes, entry);
    return codes;
}

std::vector<int64_t> ParseCutTable(const fw::Text& setting) {
    std::vector<int64_t> cuts;
    const std::string list = setting.ToUTF8();
    for (std::string_view entry : Entries(list)) {
        const int64_t cut = WholeNumber(entry);
        // For example, "3, 0,x,5" gives 3 and 5: " 0" trims to 0, which is below 1, and "x" reads
        // as -1.
        if (cut >= 1) cuts.push_back(cut);
    }
    return cuts;
}

std::vector<uint32_t> PlainCodePoints(const fw::Settings& settings) {
    return ParsePlainCodes(settings.Get("CipherPlainCodes", kDefaultPlainCodes));
}

std::vector<int64_t> CutTable(const fw::Settings& settings) {
    return ParseCutTable(settings.Get("CipherCutTable", kDefaultCutTable));
}

} // namespace CipherTables
