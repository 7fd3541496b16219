/*
 * Keeps a backing image the size of the canvas and paints it on request. Deferred repaints queue
 * clipped areas in damage_ for PaintPending to pass to Event_Paint together; immediate ones paint
 * at once and announce Repaint while immediatePending_ is set. Backing() rebuilds the image on any
 * size change and queues the whole canvas. Drags and releases reach handlers only after a press
 * that Event_MouseDown claimed.
 */
#include "framework/core/controls/Canvas.h"
#include "framework/core/Graphics.h"
#include "framework/core/Window.h"
#include <algorithm>
#include <cstring>

namespace fw {

void Canvas::ApplyDesign(const Design& d) {
    RectControl::ApplyDesign(d.rect);
    acceptFocus_ = d.acceptFocus;
}

void Canvas::Event_Open() {
    if (Open) Open(*this);
}

void Canvas::Event_Paint(Graphics& g, const std::vector<Area>& areas) {
    if (Paint) Paint(*this, g, areas);
}

void Canvas::Event_MouseDrag(int x, int y) {
    if (MouseDrag) MouseDrag(*this, x, y);
}

void Canvas::Event_MouseUp(int x, int y) {
    if (MouseUp) MouseUp(*this, x, y);
}

void Canvas::Event_MouseMove(int x, int y) {
    if (MouseMove) MouseMove(*this, x, y);
}

Picture& Canvas::Backing() {
    const int w = std::max(0, Width()), h = std::max(0, Height());
    if (!backing_ || backing_->Width() != w || backing_->Height() != h) {
        auto fresh = Picture::Make(w, h);
        // Keep what was drawn where the old image and the new one overlap.
        if (backing_ && fresh->Data() && backing_->Data()) {
            // Only overlapping rows and row bytes are copied: going from 100x50 to 120x40 copies
            // 40 rows, each as long as the shorter stride.
            const int rows = std::min(h, backing_->Height());
            const int bytes = std::min(fresh->Stride(), backing_->Stride());
            for (int y = 0; y < rows; ++y)
                std::memcpy(fresh->Data() + y * fresh->Stride(), backing_->Data() + y * backing_->Stride(),
                            bytes);
        }
        backing_ = std::move(fresh);
        // Any queued areas give way to one full-size area, so the next paint redraws everything,
        // kept pixels included.
        damage_.assign(1, Area{0, 0, w, h});
    }
    return *backing_;
}

Canvas::Area Canvas::Clip(Area a) const {
    // Right and bottom are taken before left and top rise to 0: left -5 with width 20 keeps
    // columns 0 to 14.
    const int right = std::min(a.left + a.width, Width()), bottom = std::min(a.top + a.height, Height());
    a.left = std::max(0, a.left);
    a.top = std::max(0, a.top);
    a.width = std::max(0, right - a.left);
    a.height = std::max(0, bottom - a.top);
    return a;
}

void Canvas::Damage(const Area& a) {
    Area c = Clip(a);
    if (c.width > 0 && c.height > 0) damage_.push_back(c);
}

void Canvas::Invalidate(bool eraseBackground) {
    damage_.assign(1, Area{0, 0, Width(), Height()});
    // A pending erase survives a later Invalidate(false) until PaintPending takes it.
    erasePending_ = erasePending_ || eraseBackground;
    Changed(Prop::Repaint);
}

void Canvas::Refresh(bool immediately) {
    if (!immediately) {
        Invalidate(false);
        return;
    }
    RefreshRect(0, 0, Width(), Height(), true);
}

void Canvas::RefreshRect(int x, int y, int width, int height, bool immediately) {
    if (!immediately) {
        Damage({x, y, width, height});
        Changed(Prop::Repaint);
        return;
    }
    Area a = Clip({x, y, width, height});
    // Painted without erasing; queued damage_ stays for PaintPending.
    PaintAreas({a}, false);
    immediate_ = a;
    immediatePending_ = true;
    Changed(Prop::Repaint);
    // The flag is true only during this Changed call, so a display handling Repaint can tell an
    // immediate copy of immediate_ apart from an ordinary one.
    immediatePending_ = false;
}

void Canvas::PaintPending() {
    Backing();
    if (damage_.empty()) return;
    std::vector<Area> areas;
    // Swapping empties the queue before painting, so areas damaged during Paint wait for the next
    // pass.
    areas.swap(damage_);
    const bool erase = erasePending_;
    erasePending_ = false;
    PaintAreas(std::move(areas), erase);
}

void Canvas::PaintAreas(std::vector<Area> areas, bool erase) {
    Picture& image = Backing();
    Graphics* g = image.Graphics();
    if (!g || areas.empty()) return;
    g->Save();
    // One clip that covers every area: Graphics intersects clips, so the union's bounds.
    int l = areas[0].left, t = areas[0].top, r = l + areas[0].width, b = t + areas[0].height;
    for (const auto& a : areas) {
        l = std::min(l, a.left);
        t = std::min(t, a.top);
        r = std::max(r, a.left + a.width);
        b = std::max(b, a.top + a.height);
    }
    g->ClipRect(l, t, r - l, b - t);
    if (erase)
        for (const auto& a : areas)
            g->ClearRect(a.left, a.top, a.width, a.height);
    // Runs when the scope ends, whether Event_Paint returns or throws, pairing Save with Restore
    // and then flushing and touching the image.
    struct Restore {
        Graphics* g;
        Picture& image;
        ~Restore() {
            g->Restore();
            g->Flush();
            image.Touch();
        }
    } restore{g, image};
    Event_Paint(*g, areas);
}

void Canvas::Scroll(int dx, int dy, int left, int top, int width, int height, bool scrollControls) {
    // kToEdge reaches from the given corner: left 10 on a 200-wide canvas gives width 190.
    if (width == kToEdge) width = Width() - left;
    if (height == kToEdge) height = Height() - top;
    const Area r = Clip({left, top, width, height});
    Picture& image = Backing();
    if ((dx || dy) && image.Data() && r.width > 0 && r.height > 0) {
        // Copy the rectangle, then write it back moved; what moves out of it is dropped.
        std::vector<uint32_t> copy(size_t(r.width) * r.height);
        auto* px = reinterpret_cast<uint32_t*>(image.Data());
        // Stride is in bytes; divided by 4, it counts the 32-bit pixels that px is indexed by.
        const int stride = image.Stride() / 4;
        for (int y = 0; y < r.height; ++y)
            std::memcpy(&copy[size_t(y) * r.width], px + (r.top + y) * stride + r.left, r.width * 4);
        for (int y = 0; y < r.height; ++y) {
            const int ty = y + dy;
            // Pixels moved out of the rectangle are skipped: dy 3 on height 10 writes rows 0-6
            // into rows 3-9.
            if (ty < 0 || ty >= r.height) continue;
            for (int x = 0; x < r.width; ++x) {
                const int tx = x + dx;
                if (tx >= 0 && tx < r.width)
                    px[(r.top + ty) * stride + r.left + tx] = copy[size_t(y) * r.width + x];
            }
        }
        image.Touch();
        // The uncovered strips are queued: dx 5 damages the 5 leftmost columns, dx -5 the 5
        // rightmost.
        if (dx > 0) Damage({r.left, r.top, dx, r.height});
        if (dx < 0) Damage({r.left + r.width + dx, r.top, -dx, r.height});
        if (dy > 0) Damage({r.left, r.top, r.width, dy});
        if (dy < 0) Damage({r.left, r.top + r.height + dy, r.width, -dy});
    }
    if (scrollControls && (dx || dy)) {
        if (Window* w = ParentWindow()) {
            const int cl = Left() + r.left, ct = Top() + r.top;
            for (const auto& c : w->Controls()) {
                RectControl* rc = c->AsRect();
                if (!rc || rc == this) continue;
                // A control moves when its top-left corner lies in the rectangle; its size is
                // kept.
                if (rc->Left() >= cl && rc->Left() < cl + r.width && rc->Top() >= ct &&
                    rc->Top() < ct + r.height)
                    rc->SetBounds(rc->Left() + dx, rc->Top() + dy, rc->Width(), rc->Height());
            }
        }
    }
    Changed(Prop::Repaint);
}

void Canvas::NativeMouseDown(int x, int y) {
    tracking_ = Event_MouseDown(x, y);
}

void Canvas::NativeMouseMotion(int x, int y, bool buttonDown) {
    if (buttonDown) {
        if (tracking_) Event_MouseDrag(x, y);
    } else {
        Event_MouseMove(x, y);
    }
}

void Canvas::NativeMouseUp(int x, int y) {
    if (!tracking_) return;
    // Cleared before the handler runs, so later drags are dropped until another claimed press.
    tracking_ = false;
    Event_MouseUp(x, y);
}

} // namespace fw
