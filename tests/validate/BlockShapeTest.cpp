// BlockShape: silence, whole designs of either symmetry, and the blocks that are neither.
#include "hostapp/validate/BlockShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Feeds coefficient blocks to ClassifyBlock and checks whether each is silence, a whole symmetric
// or antisymmetric design, or neither. Each table row holds a block with its expected result;
// separate tests cover non-finite values and the ZerosFrom helper.
struct ShapeCase {
    const char* name;
    std::vector<double> block;
    bool silence;
    bool whole;
    size_t taps;
    Symmetry symmetry;
};

class BlockShapeTable : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BlockShapeTable, Classifies) {
    const ShapeCase& c = GetParam();
    const BlockShape shape = ClassifyBlock(c.block);
    EXPECT_EQ(shape.silence, c.silence);
    EXPECT_EQ(shape.wholeDesign, c.whole) << shape.why;
    // Taps and symmetry are compared only for whole designs; the 0 and None in other rows are
    // placeholders. A block that is neither silent nor whole must give a reason.
    if (c.whole) {
        EXPECT_EQ(shape.taps, c.taps);
        EXPECT_EQ(shape.symmetry, c.symmetry);
    } else if (!c.silence) {
        EXPECT_FALSE(shape.why.empty());
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Zeros can belong to a design: in {0, 1, 5, 1, 0, 0, 0} the ones mirror around index 2, so the
// outer zeros count and there are 5 taps. A mismatch of 1e-7 already breaks symmetry.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockShapeTable,
    ::testing::Values(
        ShapeCase{"empty", {}, true, false, 0, Symmetry::None},
        ShapeCase{"zeros", {0, 0, 0, 0}, true, false, 0, Symmetry::None},
        ShapeCase{"symmetric_with_zeros_after", {1, 2, 1, 0, 0}, false, true, 3, Symmetry::Even},
        ShapeCase{"antisymmetric", {-1, 0, 1, 0}, false, true, 3, Symmetry::Odd},
        ShapeCase{"outer_taps_zero", {0, 1, 5, 1, 0, 0, 0}, false, true, 5, Symmetry::Even},
        ShapeCase{"single_tap", {3, 0}, false, true, 1, Symmetry::Even},
        ShapeCase{"even_length", {1, 1, 0}, false, false, 0, Symmetry::None},
        ShapeCase{"torn_half", {1, 2, 3, 2, 7, 0}, false, false, 0, Symmetry::None},
        ShapeCase{"one_tap_off", {0.5, 1, 2, 1, 0.5000001}, false, false, 0, Symmetry::None},
        ShapeCase{"antisymmetric_centre_not_zero", {-1, 1e-3, 1}, false, false, 0, Symmetry::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockShape, NonFiniteIsNamed) {
    // The outer values match, so a mirror comparison alone would miss the NaN at the centre. The
    // index in the message counts from zero.
    const BlockShape shape = ClassifyBlock(std::vector<double>{1, kNaN, 1});
    EXPECT_FALSE(shape.finite);
    EXPECT_FALSE(shape.wholeDesign);
    EXPECT_NE(shape.why.find("element 1"), std::string::npos);
    EXPECT_FALSE(ClassifyBlock(std::vector<double>{INFINITY}).finite);
}

TEST(BlockShape, ZerosFrom) {
    const std::vector<double> block{1, 2, 0, 0};
    EXPECT_TRUE(ZerosFrom(block, 2));
    EXPECT_FALSE(ZerosFrom(block, 1));
    // A start beyond the four elements leaves nothing to check, which counts as all zeros.
    EXPECT_TRUE(ZerosFrom(block, 9));
}

}  // namespace
