// What a picture's transparent edges leave: the kept rectangle of any source rectangle, with its margin.
#include <gtest/gtest.h>

#include "platform/opaque_bounds.h"

namespace {

// A 130 x 6 picture (more than two 64-pixel words a row): transparent but for the listed pixels.
std::shared_ptr<cOpaqueBounds> Picture(std::initializer_list<std::pair<int, int>> opaque, uint32_t alpha = 0xFF) {
    std::vector<uint32_t> pixels(130 * 6, 0x00FFFFFFu);
    for (auto [x, y] : opaque) pixels[size_t(y) * 130 + x] = alpha << 24 | 0x336699u;
    return cOpaqueBounds::Of(pixels.data(), 130, 6);
}

TEST(OpaqueBounds, KeepsTheSmallestRectangleAroundWhatShowsGrownByTheMargin) {
    auto bounds = Picture({{10, 2}, {70, 3}, {127, 1}}, 1);  // alpha 1 still shows
    ASSERT_NE(bounds, nullptr);
    struct sCase {
        sRect source;
        int margin;
        sRect kept;
    } cases[] = {
        {{0, 0, 130, 6}, 0, {10, 1, 128, 4}},
        {{0, 0, 130, 6}, 1, {9, 0, 129, 5}},
        {{0, 0, 130, 6}, 15, {0, 0, 130, 6}},   // the margin stays within the source
        {{11, 0, 127, 6}, 0, {70, 3, 71, 4}},   // across a word's edge, the outer pixels left outside
        {{64, 0, 128, 6}, 2, {68, 0, 128, 6}},  // a whole word
        {{20, 0, 60, 6}, 1, {20, 0, 20, 0}},    // all transparent: empty
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.left << "," << c.source.right << " margin " << c.margin);
        EXPECT_EQ(bounds->Trim(c.source, c.margin), c.kept);
        EXPECT_EQ(bounds->Trim(c.source, c.margin), c.kept) << "remembered";
    }
}

TEST(OpaqueBounds, LeavesRectanglesItCannotJudgeAsTheyAre) {
    auto bounds = Picture({{10, 2}});
    for (const sRect& source : {sRect{-1, 0, 20, 6}, sRect{0, 0, 131, 6}, sRect{0, 0, 20, 7}, sRect{20, 0, 10, 6},
                                sRect{5, 5, 5, 5}})
        EXPECT_EQ(bounds->Trim(source, 1), source);
    EXPECT_EQ(bounds->Trim({0, 0, 130, 6}, 16), (sRect{0, 0, 130, 6})) << "a margin too wide to remember";
    // A picture with no transparent pixel has nothing to leave out.
    std::vector<uint32_t> opaque(4 * 4, 0x01000000u);
    EXPECT_EQ(cOpaqueBounds::Of(opaque.data(), 4, 4), nullptr);
    EXPECT_EQ(cOpaqueBounds::Of(nullptr, 4, 4), nullptr);
}

}  // namespace
