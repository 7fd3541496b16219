#pragma once
// A view whose text metrics do not depend on fonts: every character is charWidth pixels
// wide and every line lineHeight pixels high. Shape lists are read back by type.
#include "framework/core/shapes/Group2D.h"
#include "view/TView.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class FixedMetricsView : public TView {
  public:
    int64_t charWidth = 10;
    int64_t lineHeight = 15;

    int64_t StringWidth(const fw::Text& text) override { return charWidth * text.Length(); }
    int64_t StringHeight(const fw::Text& text) override { return lineHeight; }

    // A view in use without canvas or scroll bars.
    static std::shared_ptr<FixedMetricsView> Make(int64_t width = 300, int64_t height = 200) {
        auto view = std::make_shared<FixedMetricsView>();
        view->IView(nullptr, nullptr, nullptr, width, height);
        return view;
    }

    size_t ShapeCount() const { return fObjects->Count(); }

    // The shape at index, which must be of type S.
    template <class S> std::shared_ptr<S> ShapeAt(size_t index) const {
        auto shape = std::dynamic_pointer_cast<S>(fObjects->Item(index));
        EXPECT_TRUE(shape) << "shape " << index << " has another type";
        return shape;
    }

    // Every shape of type S, in list order.
    template <class S> std::vector<std::shared_ptr<S>> ShapesOf() const {
        std::vector<std::shared_ptr<S>> found;
        for (const auto& item : fObjects->Items())
            if (auto shape = std::dynamic_pointer_cast<S>(item)) found.push_back(shape);
        return found;
    }
};
