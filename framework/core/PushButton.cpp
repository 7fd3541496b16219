/*
 * Updates the button's caption with a content change notice, and runs Action on a push only while
 * enabled.
 */
#include "PushButton.h"
#include "Guard.h"

namespace fw {

void PushButton::SetCaption(const Text& c) {
    caption_ = c;
    Changed(Prop::Content);
}

void PushButton::Push() {
    if (Enabled() && Action) Action(*this);
}

} // namespace fw
