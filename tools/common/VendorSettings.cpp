/*
 * Reads the vendor settings, falling back to built-in defaults, and cuts an address down to its
 * host name.
 */
#include "tools/common/VendorSettings.h"

#include "framework/core/Settings.h"

namespace ToolSettings {

fw::Text VendorWebSite() {
    fw::Text site = fw::Settings::Program().Get("VendorWebSite", "https://www.brackwell.example").Trim();
    while (site.Right(1) == fw::Text("/"))
        site = site.Left(site.Length() - 1);
    return site;
}

fw::Text CopyrightLine() {
    return fw::Settings::Program().Get("AboutCopyright", "Copyright \u00a9 Brackwell. All rights reserved.");
}

fw::Text HostName(const fw::Text& address) {
    const int64_t scheme = address.InStrB("://");
    const fw::Text rest = scheme > 0 ? address.MidB(scheme + 3) : address;
    const int64_t slash = rest.InStrB("/");
    return slash > 0 ? rest.LeftB(slash - 1) : rest;
}

} // namespace ToolSettings
