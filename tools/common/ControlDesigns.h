#pragma once
// Design records of the builder tools' controls: place and tab number, with each kind's
// own settings; everything else keeps the kind's defaults (system font, black text).
#include "framework/core/Picture.h"
#include "framework/core/controls/BevelButton.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextField.h"

namespace tooldesign {

// A label never takes the focus.
fw::Label::Design LabelAt(const fw::Text& text, int left, int top, int width, int height);
// The blue, centred label of a "?" help text or the "->" shortcut.
fw::Label::Design LinkLabelAt(const fw::Text& text, int left, int top, int width);
fw::PushButton::Design ButtonAt(const fw::Text& caption, int left, int top, int width, int tabIndex);
fw::TextField::Design FieldAt(int left, int top, int width, int tabIndex);
// The 22 by 22 arrow buttons of the record row (top 23).
fw::BevelButton::Design ArrowAt(int left, fw::PicturePtr picture);

} // namespace tooldesign
