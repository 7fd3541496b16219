#pragma once
// Modal shows and the small operations around the kit's modal windows.
#include "framework/core/Text.h"
#include "framework/core/Window.h"

class MessageModal;

namespace ViewConst {

// Show the window modally (through the current ModalPresenter); return once it is hidden.
void DoShowModal(fw::Window& window);
void ModalScriptShow(fw::Window& window);

// Packs the visible buttons to the right end of the row (the text is not used).
void MessageModalStartSize(MessageModal& window, const fw::Text& text);
// Sizes the window and its controls by the text's length, then puts the buttons back in
// their design slots. The kit applies it only to a hidden window that it then drops.
void MessageModalEndSize(MessageModal& window, const fw::Text& text);

// Hooks around the kit's and the tools' modal dialogs; they do nothing.
void DialogStart(const fw::Text& name);
void DialogEnd(fw::Window* window);

} // namespace ViewConst
