// The debug log's view of service requests and replies: passwords and mail contents never
// reach it.
#include "runtime/CommandsLogMask.h"
#include "runtime/SecretFields.h"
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
        // A login in any reply is masked as in the request's line.
        {"ECHO;http://bob:pw@h/", "http://bob:pw@h/", "http://bob:********@h/"},
        {"DEBUG;ECHO;see ftp://a:b@c and https://d:e@f", "see ftp://a:b@c and https://d:e@f",
         "see ftp://a:********@c and https://d:********@f"},
        {"HTTPGET;http://h/;5", "go to http://ann:s3cret@i/", "go to http://ann:********@i/"},
        {"CLOUDSHARING;id;pw", "SUCCESS,1,10,5,a.pdf,WRITE", "SUCCESS,1,10,5,a.pdf,WRITE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Commands::ResponseForLog(fw::Text(c.request), fw::Text(c.reply)), fw::Text(c.logged))
            << c.request;
        EXPECT_EQ(Commands::ResponseLogLine(fw::Text(c.request), fw::Text(c.reply)),
                  fw::Text("RESPONSE:") + fw::Text(c.logged))
            << c.request;
    }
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
        {"HTTPGET;http://h/?pswd=hidden;5", "HTTPGET;http://h/?pswd=********;5"},
        {"HTTPPOST;https://bob:pw@h:8443/p?a=1&Password=x#top;q=1&pass=y;5",
         "HTTPPOST;https://bob:********@h:8443/p?a=1&Password=********#top;q=1&pass=********;5"},
        {"DEBUG;httpget;bob:pw@h/?pwd=x;5", "DEBUG;httpget;bob:********@h/?pwd=********;5"},
        {"ECHO;see ftp://ann:s3cret@files.example/x and http://h/?pswd=kept",
         "ECHO;see ftp://ann:********@files.example/x and http://h/?pswd=kept"},
        {"ECHO;DEBUG;EMAILREAD;h;1;u;p", "ECHO;DEBUG;EMAILREAD;h;1;u;p"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Commands::RequestForLog(fw::Text(c.request)), fw::Text(c.logged)) << c.request;
}

// The shapes an address can hide a password in, and those that hold none.
TEST(ServiceLogMask, AddressesHaveTheirPasswordsMasked) {
    const struct {
        const char* url;
        const char* masked;
    } cases[] = {
        {"http://h/x?password=a", "http://h/x?password=********"},
        {"http://h/x?a=1&pswd=a&PASSWD=b&p%61ss=c&pwd=d&keep=e",
         "http://h/x?a=1&pswd=********&PASSWD=********"
         "&p%61ss=********&pwd=********&keep=e"},
        {"http://h/x?pswd=&a=1", "http://h/x?pswd=&a=1"}, // nothing to hide
        {"http://h/x?a=1#pswd=frag", "http://h/x?a=1#pswd=frag"},
        {"http://bob:secret@h:81/x", "http://bob:********@h:81/x"},
        {"HTTPS://bob:se:cr@et@h/", "HTTPS://********@h/"},
        {"http://bob@h/x", "http://********@h/x"}, // any login counts
        {"http://bob:@h/x", "http://********@h/x"},
        {"http://u%3APW@h/", "http://********@h/"},                // sent as the user "u:PW"
        {"bob:secret@h/x?pwd=1", "bob:********@h/x?pwd=********"}, // no scheme: still an address
        {"http://h:8080/a@b?x=1", "http://h:8080/a@b?x=1"},
        {"http://h/go?to=http://ann:pw@i/", "http://h/go?to=http://ann:********@i/"},
        {"http://h/plain", "http://h/plain"},
        // Forms that the HTTP library reads as a login too: one slash, three slashes, none
        // (then "http" is the user name and the rest before "@" the password).
        {"http:/bob:secret@h/x", "http:/bob:********@h/x"},
        {"http:///bob:secret@h:81/x", "http:///bob:********@h:81/x"},
        {"HTTP:/bob:p%40ss@h", "HTTP:/bob:********@h"},
        {"http:bob:secret@h/", "http:********@h/"},
        // Forms that the library cannot read: all that could be taken as a login is masked.
        {"http:////u:PW@h/", "http:////********@h/"},
        {"http://u:P?W@h/", "http://********@h/"},
        {"http://u:PW#x@h/", "http://********@h/"},
        {"http://u:a/PW@h/", "http://********@h/"},
        {"http://bob:PW word@h/", "http://********@h/"},
        {"bob:PW word@h/", "********@h/"}, // no scheme stands before the login
        // The bytes that a request sends, read as they stand (the library gets them so).
        {"http://bob:p\xffw@h/", "http://bob:********@h/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecretFields::MaskUrl(fw::Text(c.url)), fw::Text(c.masked)) << c.url;
        EXPECT_EQ(SecretFields::UrlHoldsPassword(fw::Text(c.url)), std::string(c.url) != c.masked) << c.url;
    }
}

TEST(ServiceLogMask, FormsHoldAPasswordOnlyInAFieldOfAPasswordsName) {
    EXPECT_TRUE(SecretFields::FormHoldsPassword(fw::Text("user=bob&pswd=x")));
    EXPECT_TRUE(SecretFields::FormHoldsPassword(fw::Text("P%41SS=x")));
    EXPECT_FALSE(SecretFields::FormHoldsPassword(fw::Text("user=bob&pswd=")));
    EXPECT_FALSE(SecretFields::FormHoldsPassword(fw::Text("user=bob&note=password")));
    EXPECT_FALSE(SecretFields::FormHoldsPassword(fw::Text()));
}

// A reply of the channel's size full of addresses is masked in one pass (a pass per address
// over the whole text would take hours): every login masked, every address without one kept.
TEST(ServiceLogMask, LongRepliesOfManyAddressesAreMaskedWhole) {
    std::string reply, masked;
    for (int i = 0; i < (1 << 19); ++i) {
        reply += i % 2 ? "x://a:b@" : "x://h/";
        masked += i % 2 ? "x://a:********@" : "x://h/";
    }
    reply += std::string(1 << 20, 'q') + "://";
    masked += std::string(1 << 20, 'q') + "://";
    EXPECT_TRUE(Commands::ResponseLogLine(fw::Text("ECHO;x"), fw::Text(reply)) ==
                fw::Text("RESPONSE:" + masked));
}

// A field's secrecy is judged by its base name, the name before any "[", and by the keys in
// its brackets.
TEST(ServiceLogMask, FormFieldsAreJudgedByTheirBaseNameAndKeys) {
    const struct {
        const char* form;
        const char* masked;
    } cases[] = {
        {"password[]=x", "password[]=********"},
        {"a=1&PSWD[0]=x&pwd%5B%5D=y&pass[a][b]=z",
         "a=1&PSWD[0]=********&pwd%5B%5D=********&pass[a][b]=********"},
        {"user[password]=x&passwords[]=y&[password]=z&u%5BPWD%5D=w&a[b][pass]=v&user[name]=bob",
         "user[password]=********&passwords[]=y&[password]=********&u%5BPWD%5D=********"
         "&a[b][pass]=********&user[name]=bob"},
        {"user[passwords]=x&user[]=y&[]=z", "user[passwords]=x&user[]=y&[]=z"},
        {"password[]=", "password[]="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecretFields::MaskForm(fw::Text(c.form)), fw::Text(c.masked)) << c.form;
        EXPECT_EQ(SecretFields::FormHoldsPassword(fw::Text(c.form)), std::string(c.form) != c.masked)
            << c.form;
    }
    EXPECT_EQ(SecretFields::MaskUrl(fw::Text("http://h/?password[]=x")),
              fw::Text("http://h/?password[]=********"));
}

} // namespace
