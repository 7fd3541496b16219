// The redirect rule: a request that went over https on any hop stays on https, and a request
// that keeps its redirects at home goes only to its own scheme, host and port.
#include "framework/core/HttpRedirectRule.h"

#include <gtest/gtest.h>

namespace {

using fw::HttpOrigin;
using fw::HttpRedirects;

TEST(HttpRedirectRule, HttpsNeverGoesToHttpAndSameOriginStaysHome) {
    const HttpOrigin https{"https", "cloud.example", "443"};
    const HttpOrigin http{"http", "127.0.0.1", "8080"};
    const struct {
        HttpOrigin request;
        bool encrypted; // an earlier hop went over https
        HttpOrigin target;
        bool followed, followedSameOrigin;
    } cases[] = {
        {https, false, {"https", "cloud.example", "443"}, true, true},
        {https, false, {"HTTPS", "Cloud.Example", "443"}, true, true}, // letter case does not count
        {https, false, {"http", "cloud.example", "80"}, false, false},
        {https, false, {"http", "cloud.example", "443"}, false, false},
        {https, false, {"https", "other.example", "443"}, true, false},
        {https, false, {"https", "cloud.example", "8443"}, true, false},
        {http, false, {"http", "127.0.0.1", "8080"}, true, true},
        {http, false, {"http", "127.0.0.1", "8081"}, true, false},
        {http, false, {"https", "127.0.0.1", "8080"}, true, false},
        {http, false, {"http", "localhost", "8080"}, true, false},
        {http, true, {"http", "127.0.0.1", "8080"}, false, false}, // http -> https -> http
        {http, true, {"https", "127.0.0.1", "8443"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.scheme + "://" + c.request.host + ":" + c.request.port + " -> " +
                     c.target.scheme + "://" + c.target.host + ":" + c.target.port);
        EXPECT_EQ(fw::RedirectRefusal(HttpRedirects::Follow, c.request, c.encrypted, c.target).empty(),
                  c.followed);
        EXPECT_EQ(fw::RedirectRefusal(HttpRedirects::SameOrigin, c.request, c.encrypted, c.target).empty(),
                  c.followedSameOrigin);
    }
    EXPECT_EQ(fw::RedirectRefusal(HttpRedirects::Follow, https, false, http),
              "refused to follow a redirect from https to http");
}

} // namespace
