#pragma once
// The builder tools' message boxes: the whole text in one label and one to three buttons,
// shown modally through the kit's presenter; each returns when the user has pressed a button.
#include "framework/core/Text.h"

namespace ViewConst {

// A plain message with an "OK" button.
void ToolMessage(const fw::Text& text);
// A question with two buttons, `choice` left of `cancel`; `cancel` is the default button
// and answers Escape. True when `choice` was pressed.
bool ToolQuestion(const fw::Text& text, const fw::Text& choice, const fw::Text& cancel);
// A question with three buttons, left to right; `cancel` is the default button and answers
// Escape. The caption of the button pressed.
fw::Text ToolChoice(const fw::Text& text, const fw::Text& first, const fw::Text& second,
                    const fw::Text& cancel);

} // namespace ViewConst
