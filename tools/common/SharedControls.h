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

// The record row, the path rows and the buttons up to "Clear Record", with the tool's
// controls at the first three hooks.
void AddRecordAndPathControls(fw::Window& window, const ToolWindowLayout& layout, const ArrowPictures& arrows,
                              const ToolControlHooks& hooks);
// "->" and "Videos", then the tool's last controls.
void AddLinkControls(fw::Window& window, const ToolWindowLayout& layout, const ToolControlHooks& hooks);

} // namespace tooldesign
