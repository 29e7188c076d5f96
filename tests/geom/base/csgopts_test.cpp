#include "tqgeom/csgopts.h"
#include "tqgeom/csgparam.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

using vngeom::PairAnalysis;

// Flags 1 to 12 as a text of 0 and 1, and the pair analysis.
std::string flagsOf(const vngeom::CsgOpts& o)
{
    std::string s;
    for (bool f : {o.flag1, o.flag2, o.flag3, o.flag4, o.flag5, o.flag6, o.flag7, o.flag8, o.flag9, o.flag10,
                   o.flag11, o.flag12})
        s += f ? '1' : '0';
    return s + " " + std::to_string(static_cast<int>(o.pairAnalysis));
}

TEST(CsgOptsTest, ConstructorsSetTheTabledSwitches)
{
    const struct {
        const char* name;
        vngeom::CsgOpts opts;
        const char* flags;
        bool box;
    } cases[] = {
        {"canonization", vngeom::CanonizationOpts(), "000000010100 2", false},
        {"boolean", vngeom::BooleanOpts(), "011111111110 2", true},
        {"imprint 1", vngeom::ImprintOpts(1), "010000000110 2", true},
        {"imprint 3", vngeom::ImprintOpts(3), "011111000110 2", true},
        {"imprint 4", vngeom::ImprintOpts(4), "011100000110 2", true},
        {"imprint 0", vngeom::ImprintOpts(0), "010000000110 2", true},
        {"imprint -2", vngeom::ImprintOpts(-2), "010000000110 2", true},
        {"no imprint 0", vngeom::NoImprintOpts(PairAnalysis::BoundingBox), "010000000100 0", true},
        {"no imprint 2", vngeom::NoImprintOpts(PairAnalysis::Standard), "010000000100 2", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flagsOf(c.opts), c.flags) << c.name;
        EXPECT_EQ(c.opts.createBoundingBox(), c.box) << c.name;
    }
    static_assert(offsetof(vngeom::CsgOpts, flag1) == 0);
    static_assert(sizeof(PairAnalysis) == 4);
}

TEST(CsgOptsTest, BoundingBoxFollowsFlagsTwoToSevenAndThePairAnalysis)
{
    vngeom::CsgOpts o = vngeom::CanonizationOpts();
    o.flag1 = o.flag9 = o.flag10 = o.flag11 = o.flag12 = true;
    EXPECT_FALSE(o.createBoundingBox());
    for (bool vngeom::CsgOpts::*flag : {&vngeom::CsgOpts::flag2, &vngeom::CsgOpts::flag5, &vngeom::CsgOpts::flag7}) {
        vngeom::CsgOpts one = o;
        one.*flag = true;
        EXPECT_TRUE(one.createBoundingBox());
    }
    o.pairAnalysis = PairAnalysis::BoundingBox;
    EXPECT_TRUE(o.createBoundingBox());
}

TEST(CsgParamTest, DefaultsAndUncheckedSetters)
{
    vngeom::CsgParam p;
    EXPECT_EQ(p.getGTol(), 1e-10);
    EXPECT_EQ(p.getResTol(), 1e-4);
    EXPECT_EQ(p.getRepairTol(), 1e-4);
    EXPECT_EQ(p.getIterFactor(), 1.0);
    EXPECT_EQ(p.getShootIter(), 5);
    EXPECT_EQ(p.getPolRes(), 50);
    p.setGTol(0.0);
    p.setRepairTol(-3);
    EXPECT_EQ(p.getGTol(), 0.0);
    EXPECT_EQ(p.getRepairTol(), -3);
}

}  // namespace
