// The dispatcher: trimming, the "DEBUG;" prefix, keyword case, field counts, the cipher
// round trip and the request as the debug log shows it.
#include "kit/KitGlobals.h"
#include "runtime/Commands.h"
#include "runtime/CommandsLogMask.h"
#include "runtime/CommandsRequest.h"
#include "tests/kit/LogCapture.h"
#include "tests/runtime/CipherTestKeys.h"
#include "tests/runtime/TextPrinting.h"

#include <gtest/gtest.h>

namespace {

const char* const kInvalid = "InvalidParameterCount";

struct ReplyCase {
    const char* request;
    const char* reply;
};

void ExpectReplies(const std::vector<ReplyCase>& cases) {
    for (const ReplyCase& c : cases)
        EXPECT_EQ(Commands::DoValidation(fw::Text(c.request)), fw::Text(c.reply)) << '"' << c.request << '"';
}

TEST(Dispatch, TrimsPrefixAndKeywordCase) {
    ExpectReplies({
        {"  echo;hello  ", "hello"},
        {"\t\r\nECHO;x y\r\n", "x y"},
        {"EcHo;mixed", "mixed"},
        {"debug;ECHO;after prefix", "after prefix"},
        {"DeBuG;echo;x", "x"},
        {"DEBUG; ECHO;x", kInvalid},      // the keyword field keeps its blank
        {"DEBUG;DEBUG;ECHO;x", kInvalid}, // only one prefix is removed
        {"ECHO ;x", kInvalid},
        {" ECHO;x", "x"},
        {"ECHO;", ""},
        {"ECHO; lead", " lead"},
        {"ECHO;a b ; c", kInvalid},
    });
}

TEST(Dispatch, EmptyAndUnknownRequestsAreInvalid) {
    ExpectReplies({
        {"", kInvalid},
        {"   \t ", kInvalid},
        {";", kInvalid},
        {"NOSUCHKEYWORD", kInvalid},
        {"NOSUCHKEYWORD;1;2;3;4;5;6;7;8;9", kInvalid},
        {"DEBUG;", kInvalid},
        {"ECH", kInvalid},
        {"ECHOX;x", kInvalid},
    });
}

struct CountCase {
    const char* keyword;
    std::vector<int> accepted; // empty: any count
};

fw::Text RequestWithFields(const char* keyword, int count) {
    fw::Text request(keyword);
    for (int i = 2; i <= count; ++i)
        request += fw::Text(";");
    return request;
}

// Keywords whose accepted counts run without touching the desktop, the web or the windows.
TEST(Dispatch, FieldCountRulesOfEveryKeyword) {
    const CountCase cases[] = {
        {"ECHO", {2}},
        {"RUN", {2}},
        {"PROCESSOR", {1}},
        {"OS", {1}},
        {"SHOWURL", {2}},
        {"HTTPGET", {3}},
        {"HTTPPOST", {4}},
        {"PUBLICIP", {1, 2}},
        {"INTERNETTIMEGMT", {1, 2}},
        {"INTERNETTIMELOCAL", {1, 2}},
        {"EMAILREAD", {9}},
        {"FEEDBACK", {7}},
        {"CLOUDSHARING", {3}},
        {"CLOUDDOWNLOAD", {4}},
        {"CLOUDUPLOAD", {4}},
        {"CLOUDDELETE", {4}},
    };
    for (const CountCase& c : cases) {
        for (int count = 1; count <= 10; ++count) {
            const bool accepted = std::find(c.accepted.begin(), c.accepted.end(), count) != c.accepted.end();
            if (accepted) continue; // accepted counts are exercised by their own tests
            EXPECT_EQ(Commands::DoValidation(RequestWithFields(c.keyword, count)), fw::Text(kInvalid))
                << c.keyword << " with " << count << " fields";
        }
    }
}

TEST(Dispatch, KeywordsOfAnyCountIgnoreExtraFields) {
    ExpectReplies({
        {"QUIT;a;b;c", "Done"},
        {"RUNTIMEBUILD", "20231224"},
        {"runtimebuild;x;y", "20231224"},
        {"SHAREDTICKETFOLDERPATH;whatever", "/var/ticket"},
        {"SHAREDTICKETPATHCLEAR", "NOLINUXSUPPORT"},
        {"SHAREDTICKETPATHSET;/tmp/x", "NOLINUXSUPPORT"},
        {"SHAREDTICKETPATHGET;1;2", "NOLINUXSUPPORT"},
        {"OS", "Linux"},
    });
}

// FEEDBACK answers SUCCESS whatever the form did ("None" shows nothing). Settings fields
// answer the empty text while no document path is known. (The network services are
// driven against stand-in services by the end-to-end tests.)
TEST(Dispatch, FeedbackSucceedsAndSettingsFieldsNeedADocument) {
    ExpectReplies({
        {"FEEDBACK;t;None;http://x;a@b.c;f1;sn", "SUCCESS"},
        {"SETTINGSFIELDS", ""},
        {"SETTINGSFIELDS;a;b", ""},
    });
}

TEST(Dispatch, RunAnswersFailedForAPathThatNamesNothing) {
    ExpectReplies({
        {"RUN;/nonexistent/runtime-test/program", "FAILED"},
        {"RUN;", "FAILED"},
    });
}

TEST(Dispatch, EncipheredRequestGetsAnEncipheredReplyWithoutMarkerOrKey) {
    const fw::Text codes = cipher_test::MakeCodes();
    const fw::Text reply = Commands::DoValidation(cipher_test::KeyCarrying("ECHO;the answer", codes));
    EXPECT_EQ(reply, cipher_test::Encipher("the answer", codes));
    EXPECT_EQ(cipher_test::Decipher(reply, codes), fw::Text("the answer"));

    const fw::Text invalid =
        Commands::DoValidation(fw::Text("DEBUG;") + cipher_test::KeyCarrying("ECHO", codes));
    EXPECT_EQ(cipher_test::Decipher(invalid, codes), fw::Text(kInvalid));
}

// The request's two log lines are made only while the log is on, so that a long reply is
// not copied for a log that nobody writes.
TEST(Dispatch, LogLinesShowTheRequestAndReplyOnlyWhileTheLogIsOn) {
    ViewConst::gDebugStr = fw::Text("before");
    Commands::DoValidation(fw::Text("ECHO;unlogged"));
    EXPECT_EQ(ViewConst::gDebugStr, fw::Text("before"));
    kittest::LogCapture log;
    Commands::DoValidation(fw::Text("ECHO;logged"));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"REQUEST:ECHO;logged", "RESPONSE:logged"}));
}

TEST(DispatchLog, SecretsAreMaskedAndEverythingElseStays) {
    const ReplyCase cases[] = {
        {"ECHO;pw", "ECHO;pw"},
        {"EMAILREAD;host;993;user;secret;imap;1;text;|", "EMAILREAD;host;993;user;********;imap;1;text;|"},
        {"debug;emailread;h;p;u;secret;t;s;f;|", "debug;emailread;h;p;u;********;t;s;f;|"},
        {"EMAILREAD;h;p;u", "EMAILREAD;h;p;u"},
        {"CLOUDSHARING;id;secret", "CLOUDSHARING;id;********"},
        {"CLOUDDOWNLOAD;id;secret;/f", "CLOUDDOWNLOAD;id;********;/f"},
        {"CLOUDUPLOAD;id;secret;/f;extra", "CLOUDUPLOAD;id;********;/f;extra"},
        {"CLOUDDELETE;id;;f", "CLOUDDELETE;id;;f"},
        {"Encrypt005abcdeXYZ", "Encrypt005********XYZ"},
        {"DEBUG;encrypt003abcXYZ", "DEBUG;encrypt003********XYZ"},
        {"EncryptabcXYZ", "EncryptabcXYZ"},
    };
    for (const ReplyCase& c : cases)
        EXPECT_EQ(Commands::RequestForLog(fw::Text(c.request)), fw::Text(c.reply)) << c.request;
}

// The keyword that a failure before deciphering names is the first field of the request's
// masked line, found without masking (or copying) the whole request.
TEST(DispatchLog, TheKeywordForTheLogIsTheMaskedLinesFirstField) {
    const std::string longKey = "Encrypt999" + std::string(999, 'k') + ";after";
    const std::vector<std::string> requests = {
        "ECHO;x",
        "echo;" + std::string(20000, 'b'),
        "NOSEMICOLON",
        "  debug ;ECHO;x",
        "DEBUG",
        "DEBUG;DEBUG;emailread;h;p;u;secret",
        "http://user:pw@host/;x",
        "Encrypt005abcdeXYZ;tail",
        "Encrypt005ab;deXYZ;tail",      // the key runs past the first ";"
        "Encrypt010ab;de;fg;hXYZ;tail", // and past several
        longKey,                        // a key of 999 characters
        "Encrypt999" + std::string(5000, 'k') + ";" + std::string(5000, 'z') + ";end",
        "Encrypt005\xC3\xA9\xC3\xA9;\xC3\xA9\xC3\xA9\xC3\xA9XYZ;t", // characters of two bytes
        "EncryptabcXYZ;x",
        "DEBUG;Encrypt003abcXYZ;x",
    };
    for (const std::string& r : requests) {
        const fw::Text request(r);
        EXPECT_EQ(Commands::KeywordForLog(request),
                  Commands::RequestFields(Commands::RequestForLog(request)).Keyword())
            << r.substr(0, 40);
    }
}

} // namespace
