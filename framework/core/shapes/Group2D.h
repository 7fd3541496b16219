#pragma once
// An ordered list of shapes drawn first to last (later over earlier), moved by the
// group's own X and Y.
#include "framework/core/shapes/Object2D.h"
#include <cstddef>
#include <memory>
#include <vector>

namespace fw {

class Group2D : public Object2D {
  public:
    void Append(Object2DPtr shape);
    // Shapes by position from 0; Item gives null outside 0 .. Count() - 1.
    size_t Count() const { return items_.size(); }
    Object2DPtr Item(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    const std::vector<Object2DPtr>& Items() const { return items_; }
    void Clear() { items_.clear(); }

    void Draw(Graphics& g, double dx, double dy) const override;

  private:
    std::vector<Object2DPtr> items_;
};

using Group2DPtr = std::shared_ptr<Group2D>;

} // namespace fw
