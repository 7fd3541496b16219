// Which addresses the runtime gives to the desktop's browser.
#include "runtime/services/WebPageUrl.h"

#include <gtest/gtest.h>

namespace {

// Each address must get the listed verdict from IsWebPage: scheme letter case is ignored, while
// other schemes, a leading space or dash, a single slash and an empty text are refused.
TEST(WebPageUrl, OnlyHttpAndHttpsInAnyCase) {
    const struct {
        const char* url;
        // Whether IsWebPage must accept the address.
        bool opens;
    } cases[] = {
        {"http://example.test/", true},
        {"https://example.test/a?b=c&d", true},
        {"HTTPS://EXAMPLE.TEST", true},
        {"hTtP://x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.test/", false},
        {"mailto:a@b.test", false},
        {"-http://example.test", false},
        {" http://example.test", false},
        {"http:/example.test", false},
        {"https:", false},
        {"", false},
    };
    // The address is streamed into each failure message to show which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(WebPageUrl::IsWebPage(c.url), c.opens) << c.url;
}

} // namespace
