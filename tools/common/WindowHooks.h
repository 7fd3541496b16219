#pragma once
// Placement rule and hook for the builder tools' modal windows.
#include "framework/core/Window.h"

#include <cstdint>

namespace ViewConst {

// Keeps the window's top edge at 80 or lower; a window moved up to 80 is shortened to the
// main screen's available height less 62 when it is taller. Never moves a window up or
// makes it taller.
void UnderToolbar(fw::Window& window);

// Called by a modal window's mouse-down handler with the click position; does nothing.
void ModalScriptClick(fw::Window& window, int64_t x, int64_t y);

} // namespace ViewConst
