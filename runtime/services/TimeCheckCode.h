#pragma once
// The check code of the time service's reply: the first three characters of the
// upper-case hexadecimal HMAC-SHA-256 of "<key>:<last three characters of the seconds
// text>", keyed with the shared secret. It shows that the reply comes from a service that
// knows the secret and that it answers this very key.
#include "framework/core/Text.h"

namespace TicketModule {

// key: the three digits as sent; secondsText: the reply from its fourth character on (a
// text shorter than three characters is taken whole).
fw::Text TimeCheckCode(const fw::Text& secret, const fw::Text& key, const fw::Text& secondsText);

} // namespace TicketModule
