#pragma once
// The controls that both builder tools' main windows declare, made in the windows' creation
// order. A tool's own controls go in at four places of that order, through the hooks.
#include "framework/core/Picture.h"
#include "framework/core/Window.h"
#include "tools/common/ToolWindowLayout.h"

#include <functional>

namespace tooldesign {

struct ToolControlHooks {
    std::function<void()> afterSourceField;  // the tool's second path field
    std::function<void()> afterSourceSelect; // that field's chooser
    std::function<void()> afterClearRecord;  // the tool's own rows
    std::function<void()> atEnd;             // after "->" and "Videos"
};

struct ArrowPictures {
    fw::PicturePtr up, down;
};

void AddSharedControls(fw::Window& window, const ToolWindowLayout& layout, const ArrowPictures& arrows,
                       const ToolControlHooks& hooks);

} // namespace tooldesign
