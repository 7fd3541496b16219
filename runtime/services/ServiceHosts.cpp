/*
 * Reads the service hosts, the time check key and the cloud download limit from the program's
 * settings. Hosts fall back to the vendor default and lose their trailing slashes. The byte limit
 * is checked as plain digits before use, and any other value is reported and replaced by the
 * default.
 */
#include "runtime/services/ServiceHosts.h"

#include "framework/core/Settings.h"
#include "runtime/ProblemReport.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace ServiceHosts {
namespace {

constexpr const char* kVendorHost = "https://www.brackwell.example";
constexpr int64_t kDefaultDownloadBytes = int64_t(1) << 30;

// The setting trimmed, with any trailing "/" dropped so that request paths can follow.
fw::Text HostSetting(const std::string& key) {
    fw::Text host = fw::Settings::Program().Get(key, fw::Text(kVendorHost)).Trim();
    // This loops, so every trailing slash goes: "h//" becomes "h", and a setting of slashes only
    // becomes empty.
    while (host.Right(1) == fw::Text("/"))
        host = host.Left(host.Length() - 1);
    return host;
}

// The value of a text of decimal digits only; none for any other text or a value beyond
// 64 bits.
std::optional<int64_t> PlainByteCount(const std::string& text) {
    // The digit check comes first because from_chars accepts a leading "-" and stops quietly at
    // other characters, so signs and stray characters are refused here.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int64_t value = 0;
    // With digits only, overflow is the one failure left: "9223372036854775808" gives none.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt; // beyond 64 bits
    return value;
}

} // namespace

fw::Text WebServiceHost() {
    return HostSetting("WebServiceHost");
}

fw::Text CloudServiceHost() {
    return HostSetting("CloudServiceHost");
}

fw::Text TimeServiceSecret() {
    return fw::Settings::Program().Get("TimeServiceSecret", fw::Text("Brackwell"));
}

int64_t CloudDownloadMaxBytes() {
    const std::string value =
        fw::Settings::Program().Get("CloudDownloadMaxBytes", fw::Text()).Trim().ToUTF8();
    // An unset or blank setting takes the 1 GiB default without a report, and "0" is accepted as a
    // limit.
    if (value.empty()) return kDefaultDownloadBytes;
    if (const std::optional<int64_t> bytes = PlainByteCount(value)) return *bytes;
    ReportProblem(fw::Text("CloudDownloadMaxBytes: \"" + value +
                           "\" is not a plain decimal byte count; the default of " +
                           std::to_string(kDefaultDownloadBytes) + " bytes is used"));
    return kDefaultDownloadBytes;
}

} // namespace ServiceHosts
