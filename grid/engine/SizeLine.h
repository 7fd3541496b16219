#pragma once
// The widths of the grid's columns (or the heights of its rows), indexed 0..last like a
// GridLine of sizes, that tells the visible flags of its axis whether each index takes room
// (its size is not 0) through every write and resize. A size is read as a number and
// written by assignment: line(i) = 20.
#include "grid/engine/GridArray.h"
#include "grid/engine/VisibleLine.h"

#include <cstdint>

namespace grid {

class SizeLine {
  public:
    static constexpr int64_t kElementBits = GridLine<int64_t>::kElementBits;

    // The line tells `shown` of its sizes; both are resized together (ResizeStore gives the
    // visible line's new indexes the room of the new size).
    explicit SizeLine(VisibleLine& shown) : shown_(shown) {}
    SizeLine(const SizeLine&) = delete;
    SizeLine& operator=(const SizeLine&) = delete;

    class Size {
      public:
        Size(SizeLine& line, int64_t i) : line_(line), i_(i) {}
        Size(const Size&) = default;
        operator int64_t() const { return line_.sizes_(i_); }
        Size& operator=(int64_t size) {
            line_.Set(i_, size);
            return *this;
        }
        Size& operator=(const Size& other) { return *this = int64_t(other); }

      private:
        SizeLine& line_;
        int64_t i_;
    };

    int64_t Last() const { return sizes_.Last(); }
    bool Holds(int64_t i) const { return sizes_.Holds(i); }
    int64_t operator()(int64_t i) const { return sizes_(i); }
    Size operator()(int64_t i) {
        (void)sizes_(i); // checked here, as a GridLine's index is
        return Size(*this, i);
    }

    using PendingResize = GridLine<int64_t>::PendingResize;
    PendingResize PrepareResize(int64_t last, int64_t first, int64_t size) {
        return sizes_.PrepareResize(last, first, size);
    }
    void CommitResize(PendingResize& p) noexcept { sizes_.CommitResize(p); }

  private:
    void Set(int64_t i, int64_t size) {
        sizes_(i) = size;
        if (shown_.Holds(i)) shown_.SetSized(i, size != 0);
    }

    GridLine<int64_t> sizes_;
    VisibleLine& shown_;
};

} // namespace grid
