#include "graphics/QuarterTurn.h"

#include "rtl/Random.h"

#include <gtest/gtest.h>

#include <vector>

using graphics::TColor32;

// Every size class of the vector path (blocks of 4 and the rest), against the mapping itself:
// turned clockwise k times, (x, y) lands where k single quarter turns put it.
TEST(QuarterTurn, EveryTurnMovesEachPixelWhereItBelongs)
{
    rtl::TRandom random(4);
    for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {4, 4}, {7, 9}, {13, 8}, {33, 17}}) {
        std::vector<TColor32> picture(static_cast<size_t>(w * h));
        for (TColor32& p : picture)
            p = static_cast<uint32_t>(random.Next(1 << 30));
        std::vector<TColor32> turned(picture.size());
        for (int k = 0; k < 4; ++k) {
            graphics::CopyRotated(picture.data(), w, h, k, turned.data());
            bool same = true;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int tx = x, ty = y, tw = w, th = h;
                    for (int i = 0; i < k; ++i) { // one clockwise turn: (x, y) -> (th - 1 - y, x)
                        const int nx = th - 1 - ty;
                        ty = tx;
                        tx = nx;
                        std::swap(tw, th);
                    }
                    same = same && turned[static_cast<size_t>(ty * tw + tx)] == picture[static_cast<size_t>(y * w + x)];
                }
            EXPECT_TRUE(same) << w << "x" << h << " turn " << k;
        }
    }
}
