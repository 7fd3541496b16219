#pragma once
// The builder tools' About handler: a new About box titled "About <tool>", its name label
// "<tool> <version>", shown modally between the dialog hooks.
#include "framework/core/Text.h"

namespace toolhandlers {

bool ShowAbout(const fw::Text& toolName, const fw::Text& version);

} // namespace toolhandlers
