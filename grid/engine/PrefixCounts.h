#pragma once
// Counts over positions 0..n-1 with their prefix sums (a Fenwick tree): adding to one
// position, the sum before a position and the position of the k-th count take O(log n).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace grid {

class PrefixCounts {
  public:
    explicit PrefixCounts(size_t n = 0) : tree_(n + 1, 0) {}
    // Positions 0..counts.size()-1 holding the counts, built in O(n).
    template <class Count> void Assign(const std::vector<Count>& counts) {
        const size_t n = counts.size();
        tree_.assign(n + 1, 0);
        for (size_t i = 1; i <= n; ++i) {
            tree_[i] += static_cast<int64_t>(counts[i - 1]);
            const size_t parent = i + (i & (~i + 1));
            if (parent <= n) tree_[parent] += tree_[i];
        }
    }
    void Add(size_t position, int64_t amount) {
        for (size_t i = position + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += amount;
    }
    // Sum over positions 0..position-1.
    int64_t Before(size_t position) const {
        int64_t sum = 0;
        for (size_t i = position; i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }
    // The position holding the k-th count (k from 1), for counts of zeros and ones; the
    // size when fewer are counted.
    size_t FindKth(int64_t k) const {
        size_t position = 0, step = 1;
        while (step * 2 < tree_.size())
            step *= 2;
        for (; step > 0; step /= 2)
            if (position + step < tree_.size() && tree_[position + step] < k) {
                position += step;
                k -= tree_[position];
            }
        return position;
    }

  private:
    std::vector<int64_t> tree_; // 1-based
};

} // namespace grid
