// The grid of moving boxes must give exactly the filed boxes that meet a
// query box, each once, whatever their sizes: many small boxes and a few huge
// ones (several size classes and the list beyond them), boxes filed, moved
// and unfiled again, and queries from a point up to one larger than the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "physics/simulation/BoxGrid.h"
#include "tests/support/Draws.h"

namespace {

struct Filed {
    bool in = false;
    double x = 0, y = 0, ex = 0, ey = 0;
};

TEST(BoxGrid, GivesEveryMeetingBoxOnce) {
    testbits::Draws make(4711u);
    physics2d::BoxGrid grid;
    for (int world = 0; world < 60; ++world) {
        const std::uint32_t n = 1 + make.below(300);
        const double typical = static_cast<double>(make.uniform(0.01f, 2.0f));
        grid.reset(n, typical);
        std::vector<Filed> boxes(n);
        const auto draw = [&](Filed& b) {
            // Mostly of the typical size; now and then far larger or smaller.
            const double scale = make.chance(10)   ? static_cast<double>(make.uniform(10, 5000))
                                 : make.chance(10) ? 1e-3
                                                   : 1.0;
            b.x = static_cast<double>(make.uniform(-100, 100));
            b.y = static_cast<double>(make.uniform(-100, 100));
            b.ex = typical * scale * static_cast<double>(make.uniform(0, 3));
            b.ey = typical * scale * static_cast<double>(make.uniform(0, 3));
        };
        for (int change = 0; change < 400; ++change) {
            const std::uint32_t k = make.below(n);
            Filed& b = boxes[k];
            if (b.in) {
                grid.unfile(k);
                b.in = false;
            }
            if (make.chance(80)) {
                draw(b);
                grid.file(k, b.x, b.y, b.ex, b.ey);
                b.in = true;
            }
            if (change % 20 != 0) {
                continue;
            }
            Filed q;
            draw(q);
            std::vector<std::uint32_t> got;
            grid.for_each_meeting(q.x, q.y, q.ex, q.ey, [&](std::size_t j) {
                got.push_back(static_cast<std::uint32_t>(j));
            });
            std::sort(got.begin(), got.end());
            std::vector<std::uint32_t> want;
            for (std::uint32_t j = 0; j < n; ++j) {
                const Filed& o = boxes[j];
                if (o.in && std::fabs(q.x - o.x) <= q.ex + o.ex &&
                    std::fabs(q.y - o.y) <= q.ey + o.ey) {
                    want.push_back(j);
                }
            }
            ASSERT_EQ(got, want) << "world " << world << ", change " << change << ", query at ("
                                 << q.x << ", " << q.y << ") half (" << q.ex << ", " << q.ey << ")";
        }
    }
}

}  // namespace
