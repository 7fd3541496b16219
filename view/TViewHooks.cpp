// The view's empty hooks, the scale switch and the parking of the shape list.
#include "framework/core/Timer.h"
#include "framework/core/shapes/Group2D.h"
#include "view/TDocument.h"
#include "view/TView.h"
#include "view/ViewGlobals.h"

// gView is cleared only when it still points at this view, so a different current view stays set.
TView::~TView() {
    if (ViewConst::gView == this) ViewConst::gView = nullptr;
}

void TView::DoIdle() {}
void TView::BumpChangeCount() {}
void TView::EraseScreen() {}
void TView::Draw(bool redraw) {}
void TView::ForceRedraw() {}
void TView::DoMouseCommand(int64_t a, int64_t b) {
    ForceRedraw();
}
void TView::DoMenuCommand(int64_t command) {}

void TView::DoSetupMenus() {
    if (fDocument) fDocument->DoSetupMenus();
}

// This is paired with EnableScaling and must not nest: a second call before EnableScaling saves 1
// over the real scale.
void TView::DisableScaling() {
    fSaveScale = fScale;
    fScale = 1.0f;
    fSaveInverseScale = fInverseScale;
    fInverseScale = 1.0f;
}

void TView::EnableScaling() {
    fScale = fSaveScale;
    fInverseScale = fSaveInverseScale;
}

// CanvasRestore brings the parked list back, and it drops every shape recorded since this call.
void TView::CanvasSave() {
    fSavedObjects = fObjects;
    fObjects = std::make_shared<fw::Group2D>();
}

void TView::CanvasRestore() {
    fObjects = fSavedObjects;
}
