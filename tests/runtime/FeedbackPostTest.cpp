// The feedback form's post body and its free text made one line.
#include "runtime/services/FeedbackPost.h"
#include "tests/runtime/TextPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(FeedbackPost, BodyHoldsTheSixPairsInOrderPercentEncoded) {
    EXPECT_EQ(FeedbackPost::Body("Report", "", "Topic!Login page|Version!2.1", "Works well|Thanks", ""),
              fw::Text("cmd=create&action=Report&email=&fieldvalues=Topic%21Login+page%7CVersion%212.1"
                       "&feedback=Works+well%7CThanks&sn="));
    EXPECT_EQ(FeedbackPost::Body("", "a+b@c.d", "", "", "x=1&y=%"),
              fw::Text("cmd=create&action=&email=a%2Bb%40c.d&fieldvalues=&feedback=&sn=x%3D1%26y%3D%25"));
    EXPECT_EQ(FeedbackPost::Body("\xC3\xA9", "", "", "*-._~", "\"'"),
              fw::Text("cmd=create&action=%C3%A9&email=&fieldvalues=&feedback=*-._%7E&sn=%22%27"));
}

TEST(FeedbackPost, EveryKindOfLineBreakBecomesOneBar) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"Works well\rThanks", "Works well|Thanks"},
        {"Works well\nThanks", "Works well|Thanks"},
        {"Works well\r\nThanks", "Works well|Thanks"},
        {"a\n\nb", "a||b"},
        {"a\r\n\r\nb\r", "a||b|"},
        {"\n\ra", "||a"}, // LF CR is two breaks
        {"a|b", "a|b"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeedbackPost::OneLine(c.text), fw::Text(c.line)) << c.text;
}

} // namespace
