// An address read once, as a request sends it and as the HTTP library reads it: where its
// scheme ends and which login a request to it would send.
#include "framework/core/HttpAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HttpAddress, ReadsTheSchemeAndLoginAsTheLibraryDoes) {
    const struct {
        std::string address;
        size_t schemeEnd;
        bool readable;
        const char* user;
        const char* password;
    } cases[] = {
        {"http://bob:pw@h/x", 5, true, "bob", "pw"},
        {"HTTPS://h:8443/", 6, true, "", ""},
        {"http:/bob:pw@h/", 5, true, "bob", "pw"},
        {"http:///bob:pw@h/", 5, true, "bob", "pw"},
        {"bob:pw@h/x", 0, true, "bob", "pw"},          // no scheme: one is guessed
        {"http:bob:pw@h/", 0, true, "http", "bob:pw"}, // no slash after the colon: no scheme
        {"ftp.example:21/x", 0, true, "", ""},
        {"my+sch.e-1://u@h/", 11, true, "u", ""},
        // Not readable as a whole: the scheme is still read from the start alone.
        {"http:////u:PW@h/", 5, false, "", ""},
        {"http://u:P?W@h/", 5, false, "", ""},
        {"bob:PW word@h/", 0, false, "", ""},
        {"http:8080/x", 0, true, "", ""},                    // the host "http"
        {std::string("http://h/\0x", 11), 0, false, "", ""}, // no request sends a NUL
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const fw::HttpAddressReading reading = fw::ReadHttpAddress(fw::Text::FromBytes(c.address));
        EXPECT_EQ(reading.schemeEnd, c.schemeEnd);
        ASSERT_EQ(reading.login.has_value(), c.readable);
        if (!reading.login) continue;
        EXPECT_EQ(reading.login->user, c.user);
        EXPECT_EQ(reading.login->password, c.password);
    }
}

// The reading reads the bytes that a request sends: a UTF-8 text as its bytes stand (invalid
// ones too), any other encoding converted to UTF-8.
TEST(HttpAddress, ReadsTheBytesThatARequestSends) {
    const fw::Text invalid(std::string("http://bob:p\xffw@h/"), fw::Encoding::UTF8);
    EXPECT_EQ(fw::HttpAddressBytes(invalid), invalid.Bytes());
    EXPECT_EQ(fw::ReadHttpAddress(invalid).login->password, "p\xffw");

    const fw::Text macRoman(std::string("http://bob:p\x8aw@h/"), fw::Encoding::MacRoman); // "ä"
    EXPECT_EQ(fw::HttpAddressBytes(macRoman), "http://bob:p\xc3\xa4w@h/");
    EXPECT_EQ(fw::ReadHttpAddress(macRoman).login->password, "p\xc3\xa4w");
}

} // namespace
