#pragma once
// Where a request's passwords stand in form data and in addresses, and the same texts with
// them replaced by a run of asterisks: for the debug log and the problem reports, and to
// tell which requests carry a password (those keep their redirects to their own host).
// Form fields are secret by name: pswd, password, passwd, pass or pwd, letter case and
// percent-encoding of the name not counting; the name before a "[" and each key in brackets
// count alone ("password[]", "user[password]").
#include "framework/core/Text.h"

namespace SecretFields {

// What stands in place of a secret: a fixed length, so that no one learns how long it was.
extern const fw::Text kMask;

// Form data ("name=value&...") with the value of every secret field masked (an empty value
// stays empty).
fw::Text MaskForm(const fw::Text& form);
// True when a secret field of the form has a value.
bool FormHoldsPassword(const fw::Text& form);

// An address with its password masked: the login that the HTTP library would send for it
// (read with the library's own parser, so in every form of address it takes, one slash or
// three after the scheme among them; the whole login where the user name may hide a password,
// percent-encoded, or stands alone), everything before the last "@" after the scheme of an
// address that the library cannot read, the password of "user:password@host" as the text
// reads, the values of the secret fields of its query, and the password of any further
// "scheme://user:password@" in it.
fw::Text MaskUrl(const fw::Text& url);
// True when the address holds a login in any form, or a password in one of those places.
bool UrlHoldsPassword(const fw::Text& url);
// Any text with the password of every "scheme://user:password@host" in it masked.
fw::Text MaskUrlsIn(const fw::Text& text);

} // namespace SecretFields
