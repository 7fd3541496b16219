// The redirect rule: a request over https stays on https, and a request that keeps its
// redirects at home goes only to its own scheme, host and port.
#include "framework/core/HttpRedirectRule.h"

#include <gtest/gtest.h>

namespace {

using fw::HttpOrigin;
using fw::HttpRedirects;

TEST(HttpRedirectRule, HttpsNeverGoesToHttpAndSameOriginStaysHome) {
    const HttpOrigin https{"https", "cloud.example", "443"};
    const HttpOrigin http{"http", "127.0.0.1", "8080"};
    const struct {
        HttpOrigin request, target;
        bool followed, followedSameOrigin;
    } cases[] = {
        {https, {"https", "cloud.example", "443"}, true, true},
        {https, {"HTTPS", "Cloud.Example", "443"}, true, true}, // letter case does not count
        {https, {"http", "cloud.example", "80"}, false, false},
        {https, {"http", "cloud.example", "443"}, false, false},
        {https, {"https", "other.example", "443"}, true, false},
        {https, {"https", "cloud.example", "8443"}, true, false},
        {http, {"http", "127.0.0.1", "8080"}, true, true},
        {http, {"http", "127.0.0.1", "8081"}, true, false},
        {http, {"https", "127.0.0.1", "8080"}, true, false},
        {http, {"http", "localhost", "8080"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.scheme + "://" + c.request.host + ":" + c.request.port + " -> " +
                     c.target.scheme + "://" + c.target.host + ":" + c.target.port);
        EXPECT_EQ(fw::RedirectRefusal(HttpRedirects::Follow, c.request, c.target).empty(), c.followed);
        EXPECT_EQ(fw::RedirectRefusal(HttpRedirects::SameOrigin, c.request, c.target).empty(),
                  c.followedSameOrigin);
    }
    EXPECT_EQ(fw::RedirectRefusal(HttpRedirects::Follow, https, http),
              "refused to follow a redirect from https to http");
}

} // namespace
