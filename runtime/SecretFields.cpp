#include "runtime/SecretFields.h"

#include "framework/core/HttpAddress.h"
#include "kit/KitHex.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SecretFields {

const fw::Text kMask("********");

namespace {

constexpr std::array<const char*, 5> kSecretFormNames{"pswd", "password", "passwd", "pass", "pwd"};
// Where the host part of an address ends (a blank ends an address written inside a text).
constexpr const char* kAuthorityEnd = "/?# \t\r\n";

// A form field's name as the receiver reads it: "+" as a blank, "%XX" as its byte.
std::string DecodedName(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '+') {
            out += ' ';
        } else if (name[i] == '%' && i + 2 < name.size() && ViewConst::HexDigitValue(name[i + 1]) >= 0 &&
                   ViewConst::HexDigitValue(name[i + 2]) >= 0) {
            out += static_cast<char>(ViewConst::HexDigitValue(name[i + 1]) * 16 +
                                     ViewConst::HexDigitValue(name[i + 2]));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

bool SecretName(const std::string& name) {
    const fw::Text text(name);
    return std::any_of(kSecretFormNames.begin(), kSecretFormNames.end(),
                       [&](const char* secret) { return text.EqualsIgnoreCase(fw::Text(secret)); });
}

// A field is secret by its base name, the name before any "[", so that "password[]" and
// "password[0]" (the forms of a list) count as "password"; or by any key in its brackets, so
// that "user[password]" (a field of a record) counts too.
bool SecretFormName(const std::string& name) {
    const std::string decoded = DecodedName(name);
    for (size_t start = 0; start <= decoded.size();) {
        const size_t end = std::min(decoded.find_first_of("[]", start), decoded.size());
        if (SecretName(decoded.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

// The form's bytes with the values of its secret fields masked.
std::string MaskFormBytes(const std::string& form) {
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(form.find('&', start), form.size());
        const std::string pair = form.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos && equals + 1 < pair.size() && SecretFormName(pair.substr(0, equals)))
            out += pair.substr(0, equals + 1) + kMask.Bytes();
        else
            out += pair;
        if (end == form.size()) return out;
        out += '&';
        start = end + 1;
    }
}

// Where the host part that starts at `from` ends.
size_t AuthorityEnd(const std::string& bytes, size_t from) {
    return std::min(bytes.find_first_of(kAuthorityEnd, from), bytes.size());
}

// The password of "user:password@" in the host part from `from` to `end`, as [first, last):
// from after the first ":" to the last "@"; nullopt where it holds none. Only the host part
// is searched, so that each address in a long text costs its own length.
std::optional<std::pair<size_t, size_t>> PasswordSpan(const std::string& bytes, size_t from, size_t end) {
    const std::string_view host(bytes.data() + from, end - from);
    const size_t at = host.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    const size_t colon = host.find(':');
    if (colon >= at || colon + 1 == at) return std::nullopt;
    return std::make_pair(from + colon + 1, from + at);
}

// Masks the password of "user:password@" in the host part that starts at `from`; gives
// where the host part ends.
size_t MaskUserPassword(std::string& bytes, size_t from) {
    const size_t end = AuthorityEnd(bytes, from);
    const auto span = PasswordSpan(bytes, from, end);
    if (!span) return end;
    bytes.replace(span->first, span->second - span->first, kMask.Bytes());
    return end + kMask.Bytes().size() - (span->second - span->first);
}

// The text with the password of every "scheme://user:password@" from `from` on masked, made
// in one pass: a text of a million addresses costs its length, not a million copies of it.
std::string EveryUserPasswordMasked(const std::string& bytes, size_t from) {
    std::string out;
    size_t copied = 0;
    for (size_t mark = bytes.find("://", from); mark != std::string::npos;) {
        const size_t start = mark + 3;
        const size_t end = AuthorityEnd(bytes, start);
        if (const auto span = PasswordSpan(bytes, start, end)) {
            out.append(bytes, copied, span->first - copied);
            out += kMask.Bytes();
            copied = span->second;
        }
        mark = bytes.find("://", end);
    }
    if (copied == 0) return bytes;
    out.append(bytes, copied);
    return out;
}

// Where the scheme's "://" ends when the address starts with a scheme; else 0.
size_t AfterScheme(const std::string& bytes, size_t schemeEnd) {
    return schemeEnd > 0 && bytes.compare(schemeEnd, 2, "//") == 0 ? schemeEnd + 2 : 0;
}

// Where the scheme and the slashes after it end; 0 when the address starts with no scheme.
size_t AfterSchemeAndSlashes(const std::string& bytes, size_t schemeEnd) {
    if (schemeEnd == 0) return 0;
    size_t i = schemeEnd;
    while (i < bytes.size() && bytes[i] == '/')
        ++i;
    return i;
}

void MaskSpan(std::string& bytes, size_t from, size_t to) {
    bytes.replace(from, to - from, kMask.Bytes());
}

// Masks the login that the HTTP library reads in the address where it stands: the password
// after a plain user name, or the whole login where the user name may hide one too (it is
// percent-encoded: "u%3Apw" is sent as the user "u:pw"), or where there is no password.
// Where the text does not hold the login as the library gave it, the whole address is masked.
void MaskLibraryLogin(std::string& bytes, const fw::HttpUrlLogin& login) {
    if (login.user.empty() && login.password.empty()) return;
    std::string written = login.user + ":" + login.password + "@";
    size_t at = bytes.find(written);
    if (at == std::string::npos) at = bytes.find(written = login.user + "@");
    if (at == std::string::npos) {
        bytes = kMask.Bytes();
        return;
    }
    const size_t end = at + written.size() - 1; // the "@"
    if (!login.password.empty() && login.user.find('%') == std::string::npos)
        MaskSpan(bytes, at + login.user.size() + 1, end);
    else
        MaskSpan(bytes, at, end);
}

// For an address the HTTP library cannot read: everything that it or a reader could take
// as a login, from after the scheme up to the last "@".
void MaskAnyLogin(std::string& bytes, size_t schemeEnd) {
    const size_t from = AfterSchemeAndSlashes(bytes, schemeEnd);
    const size_t at = bytes.rfind('@');
    if (at != std::string::npos && at > from) MaskSpan(bytes, from, at);
}

// The address with its passwords masked, its reading by the library being given.
std::string MaskedUrl(const fw::Text& url, const fw::HttpAddressReading& reading) {
    std::string bytes = fw::HttpAddressBytes(url);
    if (reading.login)
        MaskLibraryLogin(bytes, *reading.login);
    else
        MaskAnyLogin(bytes, reading.schemeEnd);
    // Then as the text reads. (A login masked above moves nothing before it: the scheme
    // stands where the library read it.)
    const size_t hostEnd = MaskUserPassword(bytes, AfterScheme(bytes, reading.schemeEnd));
    const size_t query = bytes.find('?', hostEnd);
    if (query != std::string::npos) {
        const size_t fragment = std::min(bytes.find('#', query), bytes.size());
        bytes.replace(query + 1, fragment - query - 1,
                      MaskFormBytes(bytes.substr(query + 1, fragment - query - 1)));
    }
    return EveryUserPasswordMasked(bytes, hostEnd);
}

} // namespace

fw::Text MaskForm(const fw::Text& form) {
    return fw::Text(MaskFormBytes(form.Bytes()), form.GetEncoding());
}

bool FormHoldsPassword(const fw::Text& form) {
    return MaskFormBytes(form.Bytes()) != form.Bytes();
}

// The masked address is in the bytes that a request sends (UTF-8 unless they are raw).
fw::Text MaskUrl(const fw::Text& url) {
    const fw::Encoding sent =
        url.GetEncoding() == fw::Encoding::None ? fw::Encoding::None : fw::Encoding::UTF8;
    return fw::Text(MaskedUrl(url, fw::ReadHttpAddress(url)), sent);
}

bool UrlHoldsPassword(const fw::Text& url) {
    const fw::HttpAddressReading reading = fw::ReadHttpAddress(url);
    if (reading.login && !(reading.login->user.empty() && reading.login->password.empty())) return true;
    return MaskedUrl(url, reading) != fw::HttpAddressBytes(url);
}

fw::Text MaskUrlsIn(const fw::Text& text) {
    return fw::Text(EveryUserPasswordMasked(text.Bytes(), 0), text.GetEncoding());
}

} // namespace SecretFields
