// The dispatcher's failure boundary: a handler that throws is answered "FAILED" and
// reported once, "<keyword>: <what>", on standard error and in the debug log.
#include "runtime/Commands.h"
#include "runtime/KeywordTable.h"
#include "runtime/ProblemReport.h"
#include "tests/kit/LocalHttpServer.h"
#include "tests/kit/LogCapture.h"
#include "tests/runtime/TextPrinting.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

fw::Text ThrowsStandard(const Commands::RequestFields&) {
    throw std::runtime_error("the disk is full");
}

fw::Text ThrowsOther(const Commands::RequestFields&) {
    throw 42;
}

const std::vector<Keywords::Keyword> kFailingTable = {
    {"BOOM", Keywords::FieldRule::Any(), ThrowsStandard},
    {"ODD", Keywords::FieldRule::Any(), ThrowsOther},
    // A keyword whose request carries a password (field 5), as the mail keyword's does.
    {"EMAILREAD", Keywords::FieldRule::Exactly(9), ThrowsStandard},
};

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct FailureCase {
    const char* request;
    const char* report; // the line as the debug log holds it
};

TEST(FailureReport, ThrowingHandlerAnswersFailedAndIsReportedOnce) {
    const FailureCase cases[] = {
        {"BOOM;x", "BOOM: the disk is full"},
        {"debug;boom", "BOOM: the disk is full"},
        {"ODD", "ODD: unknown failure"},
        {"EMAILREAD;host;993;user;secret-pw;imap;1;text;|", "EMAILREAD: the disk is full"},
    };
    for (const FailureCase& c : cases) {
        kittest::LogCapture log;
        testing::internal::CaptureStderr();
        const fw::Text reply = Commands::DoValidation(fw::Text(c.request), kFailingTable);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(reply, fw::Text("FAILED")) << c.request;
        EXPECT_EQ(err, std::string("TernvaleRT: ") + c.report + "\n") << c.request;
        const std::vector<std::string> lines = log.Lines();
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        EXPECT_EQ(Occurrences(all, c.report), 1u) << all;
        ASSERT_EQ(lines.size(), 3u) << all;
        EXPECT_EQ(lines[1], c.report);
        EXPECT_EQ(lines[2], "RESPONSE:FAILED");
        EXPECT_EQ(all.find("secret-pw"), std::string::npos) << "the password stays masked";
        EXPECT_EQ(err.find("secret-pw"), std::string::npos);
    }
}

TEST(FailureReport, NothingIsReportedWithoutAFailureOrWithTheLogOff) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Commands::DoValidation(fw::Text("ECHO;fine")), fw::Text("fine"));
    EXPECT_EQ(Commands::DoValidation(fw::Text("NOSUCHKEYWORD"), kFailingTable),
              fw::Text("InvalidParameterCount"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // With the debug log off the report still reaches standard error.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Commands::DoValidation(fw::Text("BOOM"), kFailingTable), fw::Text("FAILED"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TernvaleRT: BOOM: the disk is full\n");
}

// A web request of a keyword that gets no answer says so in one line, with the address as
// the log would show it; the keyword's reply stays the one it gives.
TEST(FailureReport, AFailedTransferNamesTheKeywordTheMaskedAddressAndTheReason) {
    const std::string port = std::to_string(kittest::LocalHttpServer::ClosedPort());
    const std::string shown = "http://bob:********@127.0.0.1:" + port + "/p?pswd=********";
    kittest::LogCapture log;
    testing::internal::CaptureStderr();
    const fw::Text reply =
        Commands::DoValidation(fw::Text("HTTPGET;http://bob:secret@127.0.0.1:" + port + "/p?pswd=hush;5"));
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(reply, fw::Text());
    const std::string start = "TernvaleRT: HTTPGET: " + shown + ": ";
    EXPECT_EQ(err.rfind(start, 0), 0u) << err;
    EXPECT_GT(err.size(), start.size() + 1) << "a reason follows";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.find("secret"), std::string::npos);
    EXPECT_EQ(err.find("hush"), std::string::npos);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1] + "\n", err.substr(std::string("TernvaleRT: ").size()));
}

} // namespace

// Problems met at every scan while their causes last: two of them met by turns are each said
// once on standard error, not at every scan.
TEST(FailureReport, ProblemsMetAtEveryScanAreSaidOnceEachWhenTheyOverlap) {
    testing::internal::CaptureStderr();
    for (int scan = 0; scan < 5; ++scan) {
        ReportProblemOnce("/tmp/a: the request is left in place: out of memory");
        ReportProblemOnce("The clipboard's content is left with its owner: out of memory");
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "TernvaleRT: /tmp/a: the request is left in place: out of memory\n"
                    "TernvaleRT: The clipboard's content is left with its owner: out of memory\n");
}
