#pragma once
// What the feedback form sends: its free text made one line, and the form body it posts.
#include "framework/core/Text.h"

namespace FeedbackPost {

// The free text with every line break (CR LF, CR or LF) written as "|", so that the
// receiver gets the lines in one field.
fw::Text OneLine(const fw::Text& text);

// The form body, its six pairs in the receiver's order: cmd=create, action, email,
// fieldvalues, feedback and sn, each value percent-encoded.
fw::Text Body(const fw::Text& action, const fw::Text& email, const fw::Text& fieldValues,
              const fw::Text& feedback, const fw::Text& sn);

} // namespace FeedbackPost
