// The blocking HTTP client against a local server.
#include "framework/core/EventLoop.h"
#include "framework/core/Ticks.h"
#include "kit/KitHttp.h"
#include "kit/KitHttpClient.h"
#include "tests/kit/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using fw::Text;

// Each test gets its own local server on a free port. Url builds addresses on it, and Timed
// measures a call in seconds from microsecond ticks.
class KitHttp : public ::testing::Test {
  protected:
    kittest::LocalHttpServer server;
    Text Url(const std::string& path) const { return Text(server.Url(path)); }
    // Seconds a call took.
    template <class F> double Timed(F&& f) {
        const int64_t start = fw::Microseconds();
        f();
        return double(fw::Microseconds() - start) / 1e6;
    }
};

TEST_F(KitHttp, GetsABodyWithTheUserAgent) {
    const KitHttpResult r = KitHttpClient::Request(Url("/echo"), Text(), 10);
    // /echo answers with method, User-Agent, Content-Type and body joined by |, so a GET with no
    // content type or body ends in two bars.
    EXPECT_EQ(r.body.Bytes(), "GET|Ternvale||");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(GlobalsZu::HttpGet(Url("/echo"), 10).Bytes(), "GET|Ternvale||");
    // Empty form data is a GET with no content.
    EXPECT_EQ(GlobalsZu::HttpPost(Url("/echo"), Text(), 10).Bytes(), "GET|Ternvale||");
}

TEST_F(KitHttp, PostsFormDataUnchanged) {
    Text form;
    GlobalsZu::PostDataAppend(form, Text("cmd"), Text("create"));
    GlobalsZu::PostDataAppend(form, Text("text"), Text("a&b=c+d 100% \xC3\xA9"));
    const Text body = GlobalsZu::HttpPost(Url("/echo"), form, 10);
    // PostDataAppend percent-encodes &, =, + and %, writes a blank as +, and turns non-ASCII bytes
    // into percent forms of their UTF-8 bytes.
    EXPECT_EQ(body.Bytes(),
              "POST|Ternvale|application/x-www-form-urlencoded|cmd=create&text=a%26b%3Dc%2Bd+100%25+%C3%A9");
    // Form data that the caller built itself goes out as it is.
    EXPECT_EQ(GlobalsZu::HttpPost(Url("/echo"), Text("raw=a&b"), 10).Bytes(),
              "POST|Ternvale|application/x-www-form-urlencoded|raw=a&b");
}

TEST_F(KitHttp, ReturnsTheBodyOfAnyStatus) {
    // A 404 is still an answer, so its body and status come back. A failed transfer gives status 0
    // instead.
    const KitHttpResult missing = KitHttpClient::Request(Url("/notfound"), Text(), 10);
    EXPECT_EQ(missing.body.Bytes(), "missing page");
    EXPECT_EQ(missing.status, 404);
    const KitHttpResult empty = KitHttpClient::Request(Url("/empty"), Text(), 10);
    EXPECT_TRUE(empty.body.IsEmpty());
    EXPECT_EQ(empty.status, 200);
    const Text bytes = GlobalsZu::HttpGet(Url("/bytes"), 10);
    // The explicit length 8 keeps the NUL byte. The bytes come back unaltered with no encoding
    // set.
    EXPECT_EQ(bytes.Bytes(), std::string("\xFF\xFE\x00"
                                         "abc\r\n",
                                         8));
    EXPECT_EQ(bytes.GetEncoding(), fw::Encoding::None);
}

TEST_F(KitHttp, TheTimeoutEndsAWaitForAServerThatNeverAnswers) {
    KitHttpResult r;
    // /never reads the request and never replies, so only the 3-second timeout ends the wait.
    const double seconds = Timed([&] { r = KitHttpClient::Request(Url("/never"), Text(), 3); });
    EXPECT_TRUE(r.body.IsEmpty());
    EXPECT_EQ(r.status, 0);
    EXPECT_GE(seconds, 2.9);  // ended by the third tick, not before
    EXPECT_LT(seconds, 30.0); // and it did end
}

TEST_F(KitHttp, ARefusedConnectionGivesAnEmptyText) {
    // ClosedPort released the port it bound, so nothing listens there and the connection is
    // refused at once.
    const Text url("http://127.0.0.1:" + std::to_string(kittest::LocalHttpServer::ClosedPort()) + "/x");
    KitHttpResult r;
    const double seconds = Timed([&] { r = KitHttpClient::Request(url, Text(), 20); });
    EXPECT_TRUE(r.body.IsEmpty());
    EXPECT_EQ(r.status, 0);
    EXPECT_LT(seconds, 10.0); // at the first tick after the error, long before the timeout
}

TEST_F(KitHttp, ABadUrlEndsTheWaitQuietly) {
    // A URL holding CR LF, a non-URL and an empty text each give an empty body with no error
    // raised.
    EXPECT_TRUE(GlobalsZu::HttpGet(Text("http://127.0.0.1/\r\nX-Injected: 1"), 5).IsEmpty());
    EXPECT_TRUE(GlobalsZu::HttpGet(Text("not a url at all"), 5).IsEmpty());
    EXPECT_TRUE(GlobalsZu::HttpGet(Text(), 5).IsEmpty());
}

TEST_F(KitHttp, ALateAnswerChangesNoResult) {
    EXPECT_TRUE(GlobalsZu::HttpGet(Url("/late"), 0).IsEmpty()); // timeout 0: the first tick
    // Let the late answer arrive while nobody waits for it.
    bool waited = false;
    // 2500 ms is the delay /late waits before answering, so its answer arrives while no request is
    // waiting. The next request must still get its own body.
    fw::RunLater(2500, [&waited] { waited = true; });
    fw::RunLoopUntil([&waited] { return waited; });
    EXPECT_EQ(GlobalsZu::HttpGet(Url("/echo"), 10).Bytes(), "GET|Ternvale||");
}

TEST_F(KitHttp, ABodyOverItsLimitFailsAsATransfer) {
    const std::string body = "GET|Ternvale||"; // what /echo answers
    const auto limited = [&](int64_t limit) {
        // maxBodyBytes caps the accepted body. A limit equal to the body's length passes; one byte
        // less fails the whole transfer with an empty body, status 0 and ended set.
        return KitHttpClient::Request(Url("/echo"), Text(), 10, {.maxBodyBytes = limit});
    };
    const KitHttpResult whole = limited(static_cast<int64_t>(body.size()));
    EXPECT_EQ(whole.body.Bytes(), body);
    EXPECT_EQ(whole.status, 200);
    const KitHttpResult cut = limited(static_cast<int64_t>(body.size()) - 1);
    EXPECT_TRUE(cut.body.IsEmpty());
    EXPECT_EQ(cut.status, 0);
    EXPECT_TRUE(cut.ended);
    // /bytes sends 8 bytes, more than the limit of 3 given as the third argument.
    EXPECT_TRUE(GlobalsZu::HttpGet(Url("/bytes"), 10, 3).IsEmpty());
}

TEST(KitFormData, JoinsPairsWithAmpersands) {
    Text form;
    GlobalsZu::PostDataAppend(form, Text("a"), Text("1"));
    EXPECT_EQ(form.Bytes(), "a=1");
    GlobalsZu::PostDataAppend(form, Text("b c"), Text("x=y"));
    // Pairs after the first are joined by &, names are encoded like values, and an empty pair
    // still adds a bare =.
    EXPECT_EQ(form.Bytes(), "a=1&b+c=x%3Dy");
    GlobalsZu::PostDataAppend(form, Text(), Text());
    EXPECT_EQ(form.Bytes(), "a=1&b+c=x%3Dy&=");
    Text fresh;
    GlobalsZu::PostDataAppend(fresh, Text(), Text());
    EXPECT_EQ(fresh.Bytes(), "=");
}

// Whoever is set to hear of failures learns of every request that got no answer, with its
// address and why; an answer of any status is no failure.
TEST_F(KitHttp, FailedRequestsAreToldWithTheirAddressAndReason) {
    std::vector<std::pair<std::string, std::string>> told;
    // SetFailureReport gives back the previous reporter, which is restored below once the four
    // requests are done.
    const KitHttpFailureReport before = KitHttpClient::SetFailureReport(
        [&](const Text& url, const Text& reason) { told.emplace_back(url.Bytes(), reason.Bytes()); });
    const Text refused("http://127.0.0.1:" + std::to_string(kittest::LocalHttpServer::ClosedPort()) + "/x");
    KitHttpClient::Request(refused, Text(), 10);
    KitHttpClient::Request(Url("/echo"), Text(), 10, {.maxBodyBytes = 3});
    // Three requests get no answer and are told, in order. The 404 is an answer and is not told.
    KitHttpClient::Request(Url("/never"), Text(), 1);
    KitHttpClient::Request(Url("/notfound"), Text(), 10);
    KitHttpClient::SetFailureReport(before);

    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].first, refused.Bytes());
    // Only part of the word is matched, so either case of its first letter passes.
    EXPECT_NE(told[0].second.find("onnect"), std::string::npos) << told[0].second;
    EXPECT_EQ(told[1].first, server.Url("/echo"));
    EXPECT_EQ(told[1].second, "The response body is longer than 3 bytes");
    EXPECT_EQ(told[2].first, server.Url("/never"));
    EXPECT_FALSE(told[2].second.empty());
}
