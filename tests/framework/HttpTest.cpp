// HTTPSocket against a local server: requests as sent, answers of every kind, errors, and
// sockets that go away while their answer is on the way.
#include "framework/core/EventLoop.h"
#include "framework/core/HTTPSocket.h"
#include "framework/core/Thread.h"
#include "tests/framework/HttpTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using fw::HTTPSocket;
using fw::Text;

namespace {

struct Outcome {
    int pages = 0, errors = 0;
    int status = 0, errorCode = 0;
    std::string body, message;
    Text url;
    bool Done() const { return pages + errors > 0; }
};

void Record(HTTPSocket& socket, Outcome& outcome) {
    socket.PageReceived = [&outcome](HTTPSocket&, const Text& url, int status, const std::string& body) {
        ++outcome.pages;
        outcome.url = url;
        outcome.status = status;
        outcome.body = body;
    };
    socket.Error = [&outcome](HTTPSocket&, int code, const Text& message) {
        ++outcome.errors;
        outcome.errorCode = code;
        outcome.message = message.Bytes();
    };
}

// Runs the main loop until done() or until the time is up.
void RunLoop(const std::function<bool()>& done, int milliseconds) {
    auto expired = std::make_shared<bool>(false);
    fw::RunLater(milliseconds, [expired] { *expired = true; });
    fw::RunLoopUntil([&] { return *expired || done(); });
}

class HttpTest : public ::testing::Test {
  protected:
    Outcome Fetch(const Text& method, const std::string& path, int timeout = 10) {
        Outcome outcome;
        Record(socket, outcome);
        socket.Send(method, server.Url(path), timeout);
        EXPECT_TRUE(socket.IsBusy());
        RunLoop([&] { return outcome.Done(); }, 15000);
        EXPECT_FALSE(socket.IsBusy());
        return outcome;
    }
    TestHttpServer server;
    HTTPSocket socket;
};

TEST_F(HttpTest, GetSendsTheHeadersAndGivesTheBody) {
    socket.SetRequestHeader("User-Agent", "Ternvale");
    socket.SetRequestHeader("X-Test", "one");
    socket.SetRequestHeader("x-test", "two"); // same name: replaces
    const Outcome got = Fetch("GET", "/echo");
    EXPECT_EQ(got.pages, 1);
    EXPECT_EQ(got.errors, 0);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "GET ");
    EXPECT_EQ(got.url, Text(server.Url("/echo")));
    EXPECT_EQ(socket.LastStatus(), 200);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].headers.at("user-agent"), "Ternvale");
    EXPECT_EQ(requests[0].headers.at("x-test"), "two");
    EXPECT_EQ(requests[0].body, "");
}

TEST_F(HttpTest, PostSendsTheContentWithItsType) {
    const std::string form = "name=a b&x=%41+\xc3\xa9";
    socket.SetRequestContent(form, "application/x-www-form-urlencoded");
    socket.SetRequestHeader("User-Agent", "Ternvale");
    const Outcome got = Fetch("POST", "/echo");
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "POST " + form);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, form);
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].headers.count("expect"), 0u);
}

TEST_F(HttpTest, EveryStatusGivesItsBody) {
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"/missing", 404, "no such page"},
        {"/empty", 200, ""},
        {"/redirect", 200, "GET "},
        {"/bytes", 200, TestHttpServer::kBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Outcome got = Fetch("GET", c.path);
        EXPECT_EQ(got.pages, 1);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(socket.LastStatus(), c.status);
    }
}

TEST_F(HttpTest, ServerThatNeverAnswersTimesOut) {
    const Outcome got = Fetch("GET", "/silent", 1);
    EXPECT_EQ(got.pages, 0);
    EXPECT_EQ(got.errors, 1);
    EXPECT_GT(got.errorCode, 0);
    EXPECT_FALSE(got.message.empty());
}

TEST_F(HttpTest, RefusedConnectionIsAnError) {
    Outcome got;
    Record(socket, got);
    socket.Send("GET", "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", 5);
    RunLoop([&] { return got.Done(); }, 10000);
    EXPECT_EQ(got.errors, 1);
    EXPECT_GT(got.errorCode, 0);
    EXPECT_FALSE(got.message.empty());
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
    Outcome got;
    Record(socket, got);
    socket.Send("GET", "file:///etc/passwd", 5);
    RunLoop([&] { return got.Done(); }, 10000);
    EXPECT_EQ(got.pages, 0);
    EXPECT_EQ(got.errors, 1);
}

TEST_F(HttpTest, HeaderWithLineBreakIsRefusedBeforeSending) {
    socket.SetRequestHeader("X-Test", "a\r\nX-Injected: yes");
    const Outcome got = Fetch("GET", "/echo");
    EXPECT_EQ(got.errors, 1);
    EXPECT_EQ(got.errorCode, -2);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTest, SocketDestroyedMidRequestDropsTheAnswer) {
    Outcome dropped;
    {
        auto doomed = std::make_unique<HTTPSocket>();
        Record(*doomed, dropped);
        doomed->Send("GET", server.Url("/slow"), 10);
    }
    // The server answers after 500 ms; the answer must go nowhere.
    RunLoop([] { return false; }, 1200);
    EXPECT_FALSE(dropped.Done());
    const Outcome after = Fetch("GET", "/echo"); // the process goes on working
    EXPECT_EQ(after.status, 200);
}

TEST_F(HttpTest, NewSendReplacesTheRequestOnItsWay) {
    Outcome got;
    Record(socket, got);
    socket.Send("GET", server.Url("/slow"), 10);
    socket.Send("POST", server.Url("/echo"), 10);
    RunLoop([] { return false; }, 1200);
    EXPECT_EQ(got.pages, 1);
    EXPECT_EQ(got.body, "POST ");
}

TEST_F(HttpTest, YieldPointDoesNotDeliverAnswers) {
    Outcome got;
    Record(socket, got);
    socket.Send("GET", server.Url("/echo"), 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the answer is waiting now
    fw::YieldToNextThread();
    EXPECT_FALSE(got.Done());
    RunLoop([&] { return got.Done(); }, 10000);
    EXPECT_EQ(got.pages, 1);
}

// A request that keeps its redirects at home (it carries a password): a redirect to another
// port is refused before anything reaches the other server, whatever the status; one to
// its own address is followed, its body going along on a 307 or 308.
TEST_F(HttpTest, SameOriginRequestFollowsNoRedirectToAnotherPort) {
    TestHttpServer elsewhere;
    socket.SetRedirects(fw::HttpRedirects::SameOrigin);
    socket.SetRequestContent("user=bob&pswd=secret", "application/x-www-form-urlencoded");
    for (const std::string status : {"307", "308", "302", "301"}) {
        SCOPED_TRACE(status);
        const Outcome got = Fetch("POST", "/moved/" + status + "?" + elsewhere.Url("/echo"));
        EXPECT_EQ(got.pages, 0);
        EXPECT_EQ(got.errors, 1);
        EXPECT_EQ(got.message, "refused to follow a redirect to another scheme, host or port");
    }
    EXPECT_TRUE(elsewhere.Requests().empty()) << "the other server gets nothing";

    for (const std::string& location : {std::string("/echo"), server.Url("/echo")}) {
        SCOPED_TRACE(location);
        const Outcome got = Fetch("POST", "/moved/307?" + location);
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.body, "POST user=bob&pswd=secret");
    }
}

// The transfer follows each redirect itself, as the library's own follow would: a 301, 302
// or 303 turns a POST into a GET without its body, a 307 or 308 keeps both, and a chain of
// redirects is followed to its end.
TEST_F(HttpTest, RedirectsKeepOrDropTheMethodAsTheLibraryWould) {
    socket.SetRequestContent("a=1", "application/x-www-form-urlencoded");
    const struct {
        const char* status;
        const char* body;
    } cases[] = {{"301", "GET "}, {"302", "GET "}, {"303", "GET "}, {"307", "POST a=1"}, {"308", "POST a=1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const Outcome got = Fetch("POST", std::string("/moved/") + c.status + "?/moved/307?/echo");
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.body, c.body);
    }
}

TEST_F(HttpTest, OrdinaryRequestFollowsARedirectToAnotherPort) {
    TestHttpServer elsewhere;
    socket.SetRequestContent("a=1", "application/x-www-form-urlencoded");
    const Outcome got = Fetch("POST", "/moved/308?" + elsewhere.Url("/echo"));
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "POST a=1");
    EXPECT_EQ(elsewhere.Requests().size(), 1u);
}

} // namespace

// On each hop, the caller's Authorization and Cookie go only to the request's own scheme,
// host and port, and a POST turned into a GET sends none of its body's headers.
TEST_F(HttpTest, RedirectsDropCredentialsElsewhereAndBodyHeadersWithTheBody) {
    TestHttpServer elsewhere;
    socket.SetRequestHeader("Authorization", "Basic c2VjcmV0");
    socket.SetRequestHeader("Cookie", "session=secret");
    socket.SetRequestHeader("Content-Language", "en");
    socket.SetRequestContent("a=1", "application/x-www-form-urlencoded");
    const struct {
        std::string location;
        const char* status;
        TestHttpServer* target;
        bool credentials, bodyHeaders;
    } cases[] = {
        {"/echo", "307", &server, true, true},
        {"/echo", "303", &server, true, false},
        {elsewhere.Url("/echo"), "307", &elsewhere, false, true},
        {elsewhere.Url("/echo"), "302", &elsewhere, false, false},
        // Back home through another port: the first address is what counts.
        {elsewhere.Url("/moved/308?" + server.Url("/echo")), "308", &server, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location + " after " + c.status);
        const Outcome got = Fetch("POST", std::string("/moved/") + c.status + "?" + c.location);
        EXPECT_EQ(got.status, 200);
        const RecordedRequest last = c.target->Requests().back();
        EXPECT_EQ(last.path, "/echo");
        EXPECT_EQ(last.headers.count("authorization"), c.credentials ? 1u : 0u);
        EXPECT_EQ(last.headers.count("cookie"), c.credentials ? 1u : 0u);
        EXPECT_EQ(last.headers.count("content-type"), c.bodyHeaders ? 1u : 0u);
        EXPECT_EQ(last.headers.count("content-language"), c.bodyHeaders ? 1u : 0u);
    }
}

// A head line over the HTTP library's limit (100 KiB), such as a long Location, is said as such.
TEST_F(HttpTest, OverlongHeadLineIsNamed) {
    const Outcome got = Fetch("GET", "/moved/302?/" + std::string(200 * 1024, 'a'));
    EXPECT_EQ(got.errors, 1);
    EXPECT_EQ(got.message, "a line of the answer's head is longer than the HTTP library reads");
}

// The body limit counts the body that is kept: a redirect is followed whatever length its
// head announces, while the final answer's announced length or its true length beyond the
// limit fails as before, before any of the body is kept. A HEAD answer brings no body,
// whatever length it announces.
TEST_F(HttpTest, BodyLimitCountsOnlyTheKeptBody) {
    socket.SetMaxContentLength(65536);
    const struct {
        std::string path;
        std::optional<std::string> body; // nullopt: fails as too long
        const char* method = "GET";
    } cases[] = {
        {"/claim/302/70000?/echo", "GET "},
        {"/claim/302/999999999?/echo", "GET "},
        {"/claim/307/999999999?/claim/301/65537?/echo", "GET "},
        {"/claim/200/999999999", std::nullopt},
        {"/claim/302/65537?/claim/200/65537", std::nullopt},
        {"/claim/302/7?/claim/200/7", "claimed"},
        // The final answer's length is what libcurl reads of it: less than it sends, or none.
        {"/claim/302/70000?/claim/200/3", "cla"},
        {"/unsized/65536", std::string(65536, 'x')},
        {"/unsized/65537", std::nullopt},
        {"/claim/302/999999999?/unsized/65537", std::nullopt},
        // A length past any number libcurl holds is read as none: the body ends with the
        // connection, and what arrives counts.
        {"/claim/200/99999999999999999999999", "claimed"},
        // No Location: the 3xx is the answer, and its announced length counts.
        {"/claim/302/65537", std::nullopt},
        // An answer that has no body by its status announces none that counts.
        {"/claim/304/999999999", ""},
        {"/claim/204/999999999", ""},
        {"/claim/200/999999999", "", "HEAD"},
        {"/claim/302/999999999?/claim/200/999999999", "", "HEAD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const Outcome got = Fetch(c.method, c.path);
        if (c.body) {
            EXPECT_EQ(got.pages, 1);
            EXPECT_EQ(got.body, *c.body);
        } else {
            EXPECT_EQ(got.errors, 1);
            EXPECT_EQ(got.errorCode, fw::HttpBodyTooLarge);
            EXPECT_EQ(got.message, "The response body is longer than 65536 bytes");
        }
    }
}
