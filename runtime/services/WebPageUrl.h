#pragma once
// Which addresses the runtime hands to the desktop's browser on a packaged application's
// behalf: web pages only, so that a request cannot make the desktop open a local file or
// run another handler.
#include "framework/core/Text.h"

namespace WebPageUrl {

// True for an address that starts "http://" or "https://", letters in any case.
bool IsWebPage(const fw::Text& url);

} // namespace WebPageUrl
