#include "framework/core/PushButton.h"
#include "framework/core/Guard.h"

namespace fw {

void PushButton::SetCaption(const Text& c) {
    caption_ = c;
    Changed(Prop::Content);
}

void PushButton::Push() {
    if (Enabled() && Action) Action(*this);
}

} // namespace fw
