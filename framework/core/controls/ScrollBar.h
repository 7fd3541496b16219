#pragma once
// A scroll bar; horizontal when it is wider than high. Value runs from Minimum to Maximum
// (the largest value). ValueChanged fires before the changing call returns, for changes
// made by code as well as by the user, once for each real change.
#include "framework/core/Control.h"
#include <algorithm>
#include <functional>

namespace fw {

class ScrollBar : public RectControl {
  public:
    static constexpr const char* kKind = "ScrollBar";
    struct Design {
        RectControl::Design rect;
        int minimum = 0, maximum = 100, value = 0;
        int lineStep = 1, pageStep = 20;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }
    bool NamedByLabel() const override { return true; }

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Value() const { return value_; }
    int LineStep() const { return lineStep_; }
    int PageStep() const { return pageStep_; }
    // The largest value the bar takes: Maximum, or Minimum when the range is empty.
    int LargestValue() const { return std::max(minimum_, maximum_); }
    // A value outside the range is brought into it; a range that no longer holds the
    // value moves the value (and fires ValueChanged). A maximum below the minimum is kept
    // as set and makes the range empty: the value stays at the minimum. A minimum above
    // the maximum raises the maximum to it.
    void SetMinimum(int m);
    void SetMaximum(int m);
    void SetValue(int v);
    void SetLineStep(int s);
    void SetPageStep(int s);
    std::function<void(ScrollBar&)> ValueChanged;

    // Called by the display when the user moved the bar.
    void NativeValue(int v) { SetValue(v); }

  private:
    void RangeChanged();
    int minimum_ = 0, maximum_ = 100, value_ = 0;
    int lineStep_ = 1, pageStep_ = 20;
};

} // namespace fw
