// The command-line carrier's text: how arguments become it and how it splits into the
// response path and the request.
#include "runtime/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    const char* path;
    const char* request;
};

TEST(CarrierCommandLine, SplitsPathAndRequest) {
    const ParseCase cases[] = {
        {R"( "/tmp/a b.txt" "ECHO;x y")", "/tmp/a b.txt", "ECHO;x y"},
        {" /tmp/r.txt ECHO;a b  c", "/tmp/r.txt", "ECHO;a b  c"}, // unquoted: the rest, unchanged
        {R"( /tmp/r.txt "ECHO;q" tail)", "/tmp/r.txt", "ECHO;q"}, // cut at the closing quote
        {"    /tmp/r.txt    ECHO;x", "/tmp/r.txt", "ECHO;x"},     // leading blanks skipped
        {" /tmp/r.txt ECHO;#a#", "/tmp/r.txt", "ECHO;$a$"},       // every "#" becomes "$"
        {R"( "/tmp/no end ECHO;x)", "/tmp/no end ECHO;x", ""},    // missing closing quote
        {" /tmp/only-a-path", "/tmp/only-a-path", ""},            // no blank after the path
        {R"( /tmp/r.txt "ECHO;open)", "/tmp/r.txt", "ECHO;open"},
    };
    for (const auto& c : cases) {
        const auto parsed = CommandLine::Parse(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->responsePath, fw::Text(c.path)) << c.text;
        EXPECT_EQ(parsed->request, fw::Text(c.request)) << c.text;
    }
}

TEST(CarrierCommandLine, NeedsElevenCharacters) {
    EXPECT_FALSE(CommandLine::Parse(" r.txt ECH").has_value());
    EXPECT_TRUE(CommandLine::Parse(" r.txt ECHO").has_value());
    // Characters, not bytes: ten characters of which one takes two bytes.
    EXPECT_FALSE(CommandLine::Parse(" r.txt ECé").has_value());
    EXPECT_FALSE(CommandLine::Parse("").has_value());
}

TEST(CarrierCommandLine, ArgumentsBecomeTheText) {
    EXPECT_EQ(CommandLine::ArgumentText({}), fw::Text(""));
    EXPECT_EQ(CommandLine::ArgumentText({"/tmp/r.txt", "ECHO;x"}), fw::Text(" /tmp/r.txt ECHO;x"));
    EXPECT_EQ(CommandLine::ArgumentText({"/tmp/a b", "ECHO;x y", ""}),
              fw::Text(R"( "/tmp/a b" "ECHO;x y" "")"));
    const auto parsed = CommandLine::Parse(CommandLine::ArgumentText({"/tmp/a b", "ECHO;x y", "ignored"}));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->responsePath, fw::Text("/tmp/a b"));
    EXPECT_EQ(parsed->request, fw::Text("ECHO;x y"));
}

} // namespace
