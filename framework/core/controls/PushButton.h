#pragma once
#include "framework/core/Control.h"
#include <functional>

namespace fw {

class PushButton : public RectControl {
  public:
    static constexpr const char* kKind = "PushButton";
    struct Design {
        RectControl::Design rect;
        Text caption;
        bool isDefault = false;
        bool isCancel = false;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }

    const Text& Caption() const { return caption_; }
    void SetCaption(const Text& c);
    // Default answers Return, Cancel answers Escape, anywhere in the window.
    bool Default = false;
    bool Cancel = false;
    std::function<void(PushButton&)> Action;
    // Presses the button as the user would (runs Action when enabled).
    void Push();

  private:
    Text caption_;
};

} // namespace fw
