#pragma once
// Where the runtime's network services live, from the runtime's settings file
// ("TernvaleRT.conf"): the web service host (public IP, internet time, mailbox), the cloud
// host, the time service's shared secret and the largest cloud download.
#include "framework/core/Text.h"

#include <cstdint>

namespace ServiceHosts {

// Scheme and host (with an optional port), without a trailing "/".
fw::Text WebServiceHost();
fw::Text CloudServiceHost();
// The key of the time service's check code.
fw::Text TimeServiceSecret();
// The largest file in bytes that a cloud download writes ("CloudDownloadMaxBytes"; 1 GiB
// when unset). The value must be a plain decimal byte count: digits only (blanks around it
// and leading zeros allowed) that fit in 64 bits. Any other value is reported on standard
// error, with the setting's name and the value, and the default is used.
int64_t CloudDownloadMaxBytes();

} // namespace ServiceHosts
