#include "runtime/services/ServiceHosts.h"

#include "framework/core/Settings.h"

#include <algorithm>
#include <string>

namespace ServiceHosts {
namespace {

constexpr const char* kVendorHost = "https://www.brackwell.example";
constexpr int64_t kDefaultDownloadBytes = int64_t(1) << 30;

// The setting trimmed, with any trailing "/" dropped so that request paths can follow.
fw::Text HostSetting(const std::string& key) {
    fw::Text host = fw::Settings::Program().Get(key, fw::Text(kVendorHost)).Trim();
    while (host.Right(1) == fw::Text("/"))
        host = host.Left(host.Length() - 1);
    return host;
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
    const bool whole = !value.empty() && value.size() <= 18 &&
                       std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    return whole ? std::stoll(value) : kDefaultDownloadBytes;
}

} // namespace ServiceHosts
