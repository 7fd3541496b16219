#pragma once
// Where the runtime's network services live, from the runtime's settings file
// ("TernvaleRT.conf"): the web service host (public IP, internet time, mailbox), the cloud
// host and the time service's shared secret.
#include "framework/core/Text.h"

namespace ServiceHosts {

// Scheme and host (with an optional port), without a trailing "/".
fw::Text WebServiceHost();
fw::Text CloudServiceHost();
// The key of the time service's check code.
fw::Text TimeServiceSecret();

} // namespace ServiceHosts
