/*
 * Checks each scheme in turn, comparing only the address's leading characters, with letter case
 * ignored.
 */
#include "runtime/services/WebPageUrl.h"

namespace WebPageUrl {

bool IsWebPage(const fw::Text& url) {
    for (const char* scheme : {"http://", "https://"}) {
        const fw::Text prefix(scheme);
        if (url.Left(prefix.Length()).EqualsIgnoreCase(prefix)) return true;
    }
    return false;
}

} // namespace WebPageUrl
