#pragma once
// The builder tools' plain message box: the whole text in one label and an "OK" button,
// shown modally through the kit's presenter; returns when the user has pressed "OK".
#include "framework/core/Text.h"

namespace ViewConst {

void ToolMessage(const fw::Text& text);

} // namespace ViewConst
