/*
 * Applies a label's design and lets a focusable link open on Return, Enter or Space.
 */
#include "framework/core/controls/Label.h"

#include "framework/core/Keyboard.h"

namespace fw {

void Label::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    Multiline = d.multiline;
    Selectable = d.selectable;
    Transparent = d.transparent;
    Link = d.link;
    SetText(d.text);
    SetAlignment(d.alignment);
}

void Label::SetText(const Text& t) {
    text_ = t;
    Changed(Prop::Content);
}

void Label::SetAlignment(Align a) {
    align_ = a;
    Changed(Prop::Style);
}

bool Label::Event_KeyDown(const Text& key) {
    // Keys the base class handles come first; after that, only a link claims its three keys.
    if (RectControl::Event_KeyDown(key)) return true;
    if (!Link || (key != Text::Chr(Key::Return) && key != Text::Chr(Key::Enter) && key != Text(" ")))
        return false;
    // A repeat is still claimed but opens nothing, so holding the key opens the link once.
    if (Open && !KeyRepeats()) Open(*this);
    return true;
}

} // namespace fw
