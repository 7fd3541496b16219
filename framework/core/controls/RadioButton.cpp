/*
 * Turning a button on switches off every other radio button of its window before this one
 * announces Value and runs Action.
 */
#include "framework/core/controls/RadioButton.h"
#include "framework/core/Window.h"
#include <cstring>

namespace fw {

void RadioButton::SetValue(bool v) {
    if (v == value_) return;
    value_ = v;
    if (v) ClearOthers();
    Changed(Prop::Value);
    if (v && Action) Action(*this);
}

void RadioButton::ClearOthers() {
    Window* w = ParentWindow();
    if (!w) return;
    for (const auto& c : w->Controls()) {
        RectControl* rc = c->AsRect();
        // Buttons are matched by Kind text; the others are cleared through value_ directly, so
        // their Action does not run.
        if (!rc || rc == this || std::strcmp(rc->Kind(), kKind) != 0) continue;
        auto* other = static_cast<RadioButton*>(rc);
        if (!other->value_) continue;
        other->value_ = false;
        other->Changed(Prop::Value);
    }
}

} // namespace fw
