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

} // namespace
