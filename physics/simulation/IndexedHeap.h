// A binary min-heap of the items 0 .. n - 1, ordered by the caller's less(a,
// b), that knows where every item sits: an item whose key changed is put in
// place again, and an item leaves from anywhere, in O(log n). The keys live
// with the caller, who puts an item again after each change of its key,
// before any other key changes: the heap mends one misplaced item at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace physics2d {

template <class Less>
class IndexedHeap {
   public:
    static constexpr std::uint32_t absent = 0xFFFFFFFFu;

    // Empty, for items 0 .. items - 1; keeps its memory.
    void reset(std::size_t items) {
        heap_.clear();
        at_.assign(items, absent);
    }
    // Room for items up to `items` - 1, those already in staying in.
    void grow(std::size_t items) {
        if (at_.size() < items) {
            at_.resize(items, absent);
        }
    }

    bool empty() const { return heap_.empty(); }
    bool contains(std::uint32_t item) const { return at_[item] != absent; }
    std::uint32_t top() const { return heap_.front(); }

    // Inserts item, or moves it to its place for its present key.
    void put(std::uint32_t item, const Less& less) {
        if (at_[item] == absent) {
            at_[item] = static_cast<std::uint32_t>(heap_.size());
            heap_.push_back(item);
        }
        fix(at_[item], less);
    }
    void remove(std::uint32_t item, const Less& less) {
        const std::uint32_t at = at_[item];
        if (at == absent) {
            return;
        }
        at_[item] = absent;
        const std::uint32_t last = heap_.back();
        heap_.pop_back();
        if (last != item) {
            heap_[at] = last;
            at_[last] = at;
            fix(at, less);
        }
    }

   private:
    // Restores the order about position at, whose item may be out of place
    // either way.
    void fix(std::uint32_t at, const Less& less) {
        const std::uint32_t item = heap_[at];
        while (at > 0) {
            const std::uint32_t up = (at - 1) / 2;
            if (!less(item, heap_[up])) {
                break;
            }
            place(at, heap_[up]);
            at = up;
        }
        const auto n = static_cast<std::uint32_t>(heap_.size());
        for (;;) {
            std::uint32_t child = 2 * at + 1;
            if (child >= n) {
                break;
            }
            if (child + 1 < n && less(heap_[child + 1], heap_[child])) {
                ++child;
            }
            if (!less(heap_[child], item)) {
                break;
            }
            place(at, heap_[child]);
            at = child;
        }
        place(at, item);
    }
    void place(std::uint32_t at, std::uint32_t item) {
        heap_[at] = item;
        at_[item] = at;
    }

    std::vector<std::uint32_t> heap_;
    std::vector<std::uint32_t> at_;
};

}  // namespace physics2d
