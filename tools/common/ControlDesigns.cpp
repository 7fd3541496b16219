/*
 * Fills one design record per control kind. All but ArrowAt place the control through
 * RectControl::Design::At, which gives buttons a height of 20 and fields a height of 22.
 */
#include "tools/common/ControlDesigns.h"

namespace tooldesign {

fw::Label::Design LabelAt(const fw::Text& text, int left, int top, int width, int height) {
    fw::Label::Design d;
    // Labels take tab number 0 and are kept out of the tab order.
    d.rect = fw::RectControl::Design::At(left, top, width, height, 0);
    d.rect.tabStop = false;
    d.text = text;
    return d;
}

fw::Label::Design LinkLabelAt(const fw::Text& text, int left, int top, int width) {
    fw::Label::Design d = LabelAt(text, left, top, width, 20);
    d.rect.textColor = fw::Color::RGB(0, 128, 255);
    d.alignment = fw::RectControl::Align::Center;
    return d;
}

fw::PushButton::Design ButtonAt(const fw::Text& caption, int left, int top, int width, int tabIndex) {
    fw::PushButton::Design d;
    d.rect = fw::RectControl::Design::At(left, top, width, 20, tabIndex);
    d.caption = caption;
    return d;
}

fw::TextField::Design FieldAt(int left, int top, int width, int tabIndex) {
    fw::TextField::Design d;
    d.rect = fw::RectControl::Design::At(left, top, width, 22, tabIndex);
    return d;
}

fw::BevelButton::Design ArrowAt(int left, fw::PicturePtr picture) {
    fw::BevelButton::Design d;
    // Only left and top are set; the size and tab number keep the design's defaults.
    d.rect.left = left, d.rect.top = 23;
    d.icon = std::move(picture);
    return d;
}

} // namespace tooldesign
