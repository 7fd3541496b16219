#pragma once
// The HTTP backend module ("libfwhttp.so"), loaded the first time a request or an address
// needs it.
#include "framework/core/HttpBackend.h"

namespace fw {

// The process-wide backend; null when the module cannot be loaded.
HttpBackend* LoadedHttpBackend();

} // namespace fw
