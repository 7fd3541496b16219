/*
 * Maps X11 key presses to one-character texts and answers the current state of the modifier keys,
 * key repeat and the mouse button.
 */
#include "framework/core/Keyboard.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/System.h"

namespace fw {
namespace {

// X11 keysyms of the keys that have a code of their own.
struct KeyCode {
    unsigned keysym;
    uint32_t code;
};
// Several keysyms share one code, so for example two keysyms both give Key::Tab.
constexpr KeyCode kKeys[] = {
    {0xff09, Key::Tab},    {0xfe20, Key::Tab},       {0xff0d, Key::Return},   {0xff8d, Key::Enter},
    {0xff51, Key::Left},   {0xff53, Key::Right},     {0xff52, Key::Up},       {0xff54, Key::Down},
    {0xff96, Key::Left},   {0xff98, Key::Right},     {0xff97, Key::Up},       {0xff99, Key::Down},
    {0xff1b, Key::Escape}, {0xff08, Key::Backspace}, {0xffff, Key::Delete},   {0xff9f, Key::Delete},
    {0xff50, Key::Home},   {0xff95, Key::Home},      {0xff57, Key::End},      {0xff9c, Key::End},
    {0xff55, Key::PageUp}, {0xff9a, Key::PageUp},    {0xff56, Key::PageDown}, {0xff9b, Key::PageDown},
};

} // namespace

Text KeyText(unsigned keysym, uint32_t character) {
    // The table is searched first, so a listed key gives its own code even when the press also
    // carries a character.
    for (const auto& k : kKeys)
        if (k.keysym == keysym) return Text::Chr(k.code);
    // 0 means no character, and values past U+10FFFF are no Unicode code point; either gives the
    // empty text.
    if (character == 0 || character > 0x10FFFF) return Text();
    return Text::Chr(character);
}

bool ShiftKeyDown() {
    // Each modifier counts as down when either of its two keysyms is.
    return KeyIsDown(0xffe1) || KeyIsDown(0xffe2);
}
bool ControlKeyDown() {
    return KeyIsDown(0xffe3) || KeyIsDown(0xffe4);
}
bool OptionKeyDown() {
    return KeyIsDown(0xffe9) || KeyIsDown(0xffea);
}
bool CommandKeyDown() {
    return ControlKeyDown();
}

namespace {
// One process-wide flag, set before each key reaches a control and read while that key is handled.
bool gKeyRepeats = false;
}

bool KeyRepeats() {
    return gKeyRepeats;
}
void SetKeyRepeats(bool repeats) {
    gKeyRepeats = repeats;
}

bool MouseButtonDown() {
    // Without a display backend the button counts as up.
    auto* d = Display();
    return d && d->MouseButtonDown();
}

} // namespace fw
