/*
 * Changes the value, announces Value, then runs Action; an unchanged value does nothing.
 */
#include "framework/core/controls/CheckBox.h"

namespace fw {

void CheckBox::SetValue(bool v) {
    if (v == value_) return;
    value_ = v;
    Changed(Prop::Value);
    if (Action) Action(*this);
}

} // namespace fw
