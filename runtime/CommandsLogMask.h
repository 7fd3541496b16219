#pragma once
// The request as the debug log shows it: secrets replaced by a run of asterisks.
#include "framework/core/Text.h"

namespace Commands {

// Splits the request at ";" as the dispatcher does and finds its keyword behind any number
// of "DEBUG" fields (blanks around a field and letter case do not count), then masks the
// scrambled key of a key-carrying request, the password (field 5) of "EMAILREAD", the
// password (field 3) of the cloud keywords, the values of the form fields named pswd,
// password, passwd, pass or pwd in the form data of "HTTPPOST" (fields counted from the
// keyword) and in the query of the address of "HTTPGET" and "HTTPPOST", and the password
// of "user:password@host" in any address of the request (SecretFields). Everything else
// stays as it came.
fw::Text RequestForLog(const fw::Text& request);
// The request's keyword as RequestForLog's line shows it (its first field, upper-cased),
// found from the request's first fields only: a long request is not copied.
fw::Text KeywordForLog(const fw::Text& request);
// The reply as the debug log shows it: a mailbox reply keeps only its status word, so that
// mail contents stay out of the log; other replies have the password of every
// "scheme://user:password@" in them masked, as the request's line has.
fw::Text ResponseForLog(const fw::Text& request, const fw::Text& reply);
// "RESPONSE:" and the reply as the log shows it, made with a single copy of the reply (a
// second one only where the reply holds an address to mask).
fw::Text ResponseLogLine(const fw::Text& request, const fw::Text& reply);

} // namespace Commands
