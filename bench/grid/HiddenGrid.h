#pragma once
// A grid control in a window that is never shown, 800 by 600, with no scroll bars or
// editors, and a picture of the canvas's size to paint its frames into.
#include "framework/core/Picture.h"
#include "framework/core/Window.h"
#include "grid/control/ZuGrid.h"

#include <cstdint>
#include <memory>

struct HiddenGrid {
    std::shared_ptr<fw::Window> window = std::make_shared<fw::Window>();
    ZuGrid* grid = nullptr;
    fw::PicturePtr picture = fw::Picture::Make(800, 600, 32);

    HiddenGrid(int64_t columns, int64_t rows, int64_t columnWidth) {
        window->SetVisible(false);
        fw::Canvas::Design design;
        design.rect.width = 800;
        design.rect.height = 600;
        grid = &window->Add<ZuGrid>("Grid", design);
        window->Build();
        grid->Init(nullptr, nullptr, columns, rows, true, columnWidth, 20, nullptr, nullptr, nullptr);
    }

    // One Draw and paint of the visible cells.
    void Frame() {
        grid->fGrid->Draw(true);
        grid->PaintNow(*picture->Graphics());
    }
};
