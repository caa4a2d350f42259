// The indexed heap must always give an item of least key on top, while items
// come, go from anywhere and have their keys changed (each put again at
// once), over long random runs with many equal keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "physics/simulation/IndexedHeap.h"
#include "tests/support/Draws.h"

namespace {

TEST(IndexedHeap, TopIsAlwaysALeastKey) {
    testbits::Draws make(1234u);
    std::vector<int> key;
    struct Less {
        const std::vector<int>* key;
        bool operator()(std::uint32_t a, std::uint32_t b) const { return (*key)[a] < (*key)[b]; }
    };
    physics2d::IndexedHeap<Less> heap;
    for (int run = 0; run < 200; ++run) {
        const std::uint32_t n = 1 + make.below(64);
        key.assign(n, 0);
        heap.reset(n);
        std::vector<bool> in(n, false);
        const Less less{&key};
        for (int op = 0; op < 500; ++op) {
            const std::uint32_t item = make.below(n);
            switch (make.below(3)) {
                case 0:  // in, or its key changed in place
                    key[item] = static_cast<int>(make.below(20));
                    heap.put(item, less);
                    in[item] = true;
                    break;
                case 1:  // its key changed while it waits, then put again
                    if (in[item]) {
                        key[item] = static_cast<int>(make.below(20));
                        heap.put(item, less);
                    }
                    break;
                default:
                    heap.remove(item, less);
                    in[item] = false;
                    break;
            }
            int least = 1 << 30;
            bool any = false;
            for (std::uint32_t k = 0; k < n; ++k) {
                ASSERT_EQ(heap.contains(k), in[k]) << "run " << run << ", op " << op;
                if (in[k]) {
                    any = true;
                    least = std::min(least, key[k]);
                }
            }
            ASSERT_EQ(heap.empty(), !any);
            if (any) {
                ASSERT_EQ(key[heap.top()], least) << "run " << run << ", op " << op;
            }
        }
    }
}

}  // namespace
