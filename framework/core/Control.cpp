#include "framework/core/Control.h"
#include "framework/core/DisplayBackend.h"

namespace fw {

void RectControl::Changed(Prop p) {
    if (native) {
        if (auto* d = DisplayIfOpen()) d->UpdateControl(*this, p);
    }
}

void RectControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(Prop::Geometry);
}

void RectControl::SetVisible(bool v) {
    visible_ = v;
    Changed(Prop::Visible);
}

void RectControl::SetEnabled(bool e) {
    enabled_ = e;
    Changed(Prop::Enabled);
}

void RectControl::SetFont(const Text& name, double size, bool bold, bool italic, bool underline) {
    font_ = name;
    size_ = size;
    bold_ = bold;
    italic_ = italic;
    underline_ = underline;
    Changed(Prop::Font);
}

void RectControl::SetTextColor(Color c) {
    color_ = c;
    Changed(Prop::TextColor);
}

void RectControl::SetFocus() {
    if (native)
        Changed(Prop::Focus);
    else
        focusPending = true;
}

} // namespace fw
