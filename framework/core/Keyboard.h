#pragma once
// The keyboard as controls see it: a key reaches a KeyDown event as a one-character text,
// and the state of the modifier keys and of the mouse button can be asked at any moment.
#include "framework/core/Text.h"
#include <cstdint>

namespace fw {

// Character codes of the keys that have no printable character.
namespace Key {
constexpr uint32_t Home = 1, Enter = 3, End = 4, Backspace = 8, Tab = 9, PageUp = 11, PageDown = 12,
                   Return = 13, Escape = 27, Left = 28, Right = 29, Up = 30, Down = 31, Delete = 127;
}

// The text a key press gives: an X11 keysym and the character it types (0 for none). Keys
// that give no character (Shift, F1) give the empty text.
Text KeyText(unsigned keysym, uint32_t character);

// The modifier keys and the mouse button, now. Command is the key of menu shortcuts
// (Control); Option is Alt.
bool ShiftKeyDown();
bool ControlKeyDown();
bool OptionKeyDown();
bool CommandKeyDown();
bool MouseButtonDown();

// True while the key being handled is one the keyboard repeats because it is held down (told
// by the backend before each key reaches a control).
bool KeyRepeats();
void SetKeyRepeats(bool repeats);

} // namespace fw
