#include "tools/common/WindowHooks.h"

#include "framework/core/System.h"

namespace ViewConst {

void UnderToolbar(fw::Window& window) {
    constexpr int kLowestTop = 80;
    constexpr int kScreenMargin = 62;
    if (window.Top() >= kLowestTop) return;
    window.SetPosition(window.Left(), kLowestTop);
    // Without a display the available height is unknown (0): the height stays.
    const int limit = fw::ScreenAvailableHeight() - kScreenMargin;
    if (limit > 0 && window.Height() > limit) window.SetSize(window.Width(), limit);
}

void ModalScriptClick(fw::Window&, int64_t, int64_t) {}

} // namespace ViewConst
