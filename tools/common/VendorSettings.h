#pragma once
// The vendor's web site and copyright line shown by the builder tools' About box: built-in
// defaults, overridden by the program's settings file.
//   VendorWebSite   scheme and host name, no path (default "https://www.brackwell.example")
//   AboutCopyright  the copyright line (default "Copyright © Brackwell. All rights reserved.")
#include "framework/core/Text.h"

namespace ToolSettings {

// The web site address without a trailing "/".
fw::Text VendorWebSite();
fw::Text CopyrightLine();
// The host name of an address: what lies between "://" (or the start) and the next "/".
fw::Text HostName(const fw::Text& address);

} // namespace ToolSettings
