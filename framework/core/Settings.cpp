// Settings: key=value overrides read from a file beside the program.
#include "framework/core/Settings.h"

#include <fstream>
#include <unistd.h>

namespace fw {
namespace {

// All-blank input gives an empty string; otherwise spaces, tabs, CR and LF go from both ends, so
// CRLF files read like LF ones.
std::string Trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// "<folder>/<program>.conf" for the running executable, empty when it cannot be told.
std::string ProgramSettingsPath() {
    // readlink adds no NUL and truncates silently, so a result filling the buffer is treated like
    // a failure and gives an empty path.
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0 || static_cast<size_t>(n) >= exe.size()) return std::string();
    exe.resize(static_cast<size_t>(n));
    // ".conf" is appended to the full executable path: "/opt/app/run" gives "/opt/app/run.conf".
    return exe + ".conf";
}

} // namespace

Settings::Settings(const Text& filePath) {
    const bool raw = filePath.GetEncoding() == Encoding::UTF8 || filePath.GetEncoding() == Encoding::None;
    std::ifstream in(raw ? filePath.Bytes() : filePath.ToUTF8(), std::ios::binary);
    if (!in) return;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // Only the first line may start with a UTF-8 byte-order mark.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3); // byte-order mark
        first = false;
        const std::string trimmed = Trimmed(line);
        const auto equals = trimmed.find('=');
        if (trimmed.empty() || trimmed[0] == '#' || equals == std::string::npos) continue;
        const std::string key = Trimmed(trimmed.substr(0, equals));
        // The key ends at the first '=', so a value may hold further '=' signs; a later line with
        // the same key replaces an earlier one.
        if (!key.empty()) values_[key] = Text(Trimmed(trimmed.substr(equals + 1)));
    }
}

Settings& Settings::Program() {
    // An empty path, when the executable cannot be told, opens nothing and gives no overrides.
    static Settings settings{Text(ProgramSettingsPath())};
    return settings;
}

Text Settings::Get(const std::string& key, const Text& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

} // namespace fw
