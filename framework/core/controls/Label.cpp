#include "framework/core/Label.h"

namespace fw {

void Label::SetText(const Text& t) {
    text_ = t;
    Changed(Prop::Content);
}

void Label::SetAlignment(Align a) {
    align_ = a;
    Changed(Prop::Style);
}

} // namespace fw
