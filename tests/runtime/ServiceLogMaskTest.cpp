// The debug log's view of service replies: mail contents never reach it.
#include "runtime/CommandsLogMask.h"
#include "tests/runtime/TextPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceLogMask, MailRepliesKeepOnlyTheirStatusWord) {
    const struct {
        const char* request;
        const char* reply;
        const char* logged;
    } cases[] = {
        {"EMAILREAD;h;1;u;p;t;s;f;~", "SUCCESS~~Dear Bob~x~~", "SUCCESS********"},
        {"emailread;h;1;u;p;t;s;f;~", "ERROR~bad login for bob~~~~", "ERROR********"},
        {"EMAILREAD;h;1;u;p;t;s;f;~", "FAILED~~~~~", "FAILED********"},
        {"EMAILREAD;h;1;u;p;t;s;f;", "SUCCESSDear Bob", "SUCCESS********"},
        {"EMAILREAD;h;1", "InvalidParameterCount", "********"},
        {"ECHO;Dear Bob", "Dear Bob", "Dear Bob"},
        {"CLOUDSHARING;id;pw", "SUCCESS,1,10,5,a.pdf,WRITE", "SUCCESS,1,10,5,a.pdf,WRITE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Commands::ResponseForLog(fw::Text(c.request), fw::Text(c.reply)), fw::Text(c.logged))
            << c.request;
}

// Masked by parsing the request as the dispatcher splits it, whatever its shape.
TEST(ServiceLogMask, PasswordsAreMaskedInEveryRequestShape) {
    const struct {
        const char* request;
        const char* logged;
    } cases[] = {
        {"EMAILREAD ;h;1;u;secret;t;s;f;~", "EMAILREAD ;h;1;u;********;t;s;f;~"},
        {"DEBUG;DEBUG;EMAILREAD;h;1;u;secret;t;s;f;~", "DEBUG;DEBUG;EMAILREAD;h;1;u;********;t;s;f;~"},
        {"debug; Debug ;eMailRead;h;1;u;secret;t;s;f;~", "debug; Debug ;eMailRead;h;1;u;********;t;s;f;~"},
        {"DEBUG;DEBUG;cloudDownload;id;secret;/f", "DEBUG;DEBUG;cloudDownload;id;********;/f"},
        {" CLOUDSHARING ;id;secret", " CLOUDSHARING ;id;********"},
        {"DEBUG;DEBUG;Encrypt003abcXYZ", "DEBUG;DEBUG;Encrypt003********XYZ"},
        {"HTTPPOST;http://h/x;user=bob&pswd=secret&Password=two;5",
         "HTTPPOST;http://h/x;user=bob&pswd=********&Password=********;5"},
        {"httppost;u;passwd=a&PASS=b&pwd=c&p%61ss=d&keep=e&pwd=;5",
         "httppost;u;passwd=********&PASS=********&pwd=********&p%61ss=********&keep=e&pwd=;5"},
        {"DEBUG;HTTPPOST;u;a=1&password=x", "DEBUG;HTTPPOST;u;a=1&password=********"},
        {"HTTPGET;http://h/?pswd=visible;5", "HTTPGET;http://h/?pswd=visible;5"},
        {"ECHO;DEBUG;EMAILREAD;h;1;u;p", "ECHO;DEBUG;EMAILREAD;h;1;u;p"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Commands::RequestForLog(fw::Text(c.request)), fw::Text(c.logged)) << c.request;
}

} // namespace
