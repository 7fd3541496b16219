#include "runtime/services/ServiceHosts.h"

#include "framework/core/Settings.h"

namespace ServiceHosts {
namespace {

constexpr const char* kVendorHost = "https://www.brackwell.example";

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

} // namespace ServiceHosts
