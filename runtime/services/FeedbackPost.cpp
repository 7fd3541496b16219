/*
 * Turns the feedback form's free text into a single line and builds the form body that the form
 * posts. The order of the line-break replacements decides how mixed breaks are counted.
 */
#include "runtime/services/FeedbackPost.h"

#include "kit/KitHttp.h"
#include "kit/KitText.h"

namespace FeedbackPost {

fw::Text OneLine(const fw::Text& text) {
    const fw::Text bar("|");
    // CR LF first, so that the pair makes one "|" and not two.
    fw::Text line = ViewConst::ReplaceStrWithStr(text, fw::Text("\r\n"), bar);
    // A lone CR is left after the CR LF pass, so "a\r\nb\rc\nd" becomes "a|b|c|d".
    line = ViewConst::ReplaceStrWithStr(line, fw::Text("\r"), bar);
    return ViewConst::ReplaceStrWithStr(line, fw::Text("\n"), bar);
}

fw::Text Body(const fw::Text& action, const fw::Text& email, const fw::Text& fieldValues,
              const fw::Text& feedback, const fw::Text& sn) {
    // Pairs are appended in call order, which sets their order in the body.
    fw::Text body;
    GlobalsZu::PostDataAppend(body, fw::Text("cmd"), fw::Text("create"));
    GlobalsZu::PostDataAppend(body, fw::Text("action"), action);
    GlobalsZu::PostDataAppend(body, fw::Text("email"), email);
    GlobalsZu::PostDataAppend(body, fw::Text("fieldvalues"), fieldValues);
    GlobalsZu::PostDataAppend(body, fw::Text("feedback"), feedback);
    GlobalsZu::PostDataAppend(body, fw::Text("sn"), sn);
    return body;
}

} // namespace FeedbackPost
