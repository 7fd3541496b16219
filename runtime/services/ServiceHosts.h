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
// The largest file in bytes that a cloud download writes ("CloudDownloadMaxBytes", a whole
// number; 1 GiB when unset or not a whole number).
int64_t CloudDownloadMaxBytes();

} // namespace ServiceHosts
