#pragma once
// The blocking HTTP requests and form data of the kit (see KitHttpClient for the status).
#include "framework/core/Text.h"

#include <cstdint>

namespace GlobalsZu {

fw::Text HttpGet(const fw::Text& url, int64_t timeoutSeconds);
fw::Text HttpPost(const fw::Text& url, const fw::Text& formData, int64_t timeoutSeconds);
fw::Text HttpPostNew(const fw::Text& url, const fw::Text& formData, int64_t timeoutSeconds);
// Appends name=value (after "&" unless the form data is empty), both percent-encoded as
// application/x-www-form-urlencoded requires.
void PostDataAppend(fw::Text& formData, const fw::Text& name, const fw::Text& value);

} // namespace GlobalsZu
