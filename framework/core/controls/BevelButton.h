#pragma once
// A small square push button that shows only a picture, centred on its face. It never
// takes the keyboard focus.
#include "framework/core/Control.h"
#include "framework/core/Picture.h"
#include <functional>

namespace fw {

class BevelButton : public RectControl {
  public:
    static constexpr const char* kKind = "BevelButton";
    struct Design {
        RectControl::Design rect{.width = 22, .height = 22, .tabStop = false};
        PicturePtr icon;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }
    bool AcceptsFocus() const override { return false; }

    const PicturePtr& Icon() const { return icon_; }
    void SetIcon(PicturePtr picture); // null shows no picture
    std::function<void(BevelButton&)> Action;
    // Presses the button as the user would (runs Action when enabled).
    void Push();

  private:
    PicturePtr icon_;
};

} // namespace fw
