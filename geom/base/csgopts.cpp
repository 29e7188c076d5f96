#include "tqgeom/csgopts.h"

namespace vngeom {

namespace {

// A record of flags 1 to 8, the pair analysis and flags 9 to 12.
CsgOpts switches(const bool (&first)[8], PairAnalysis pairAnalysis, const bool (&last)[4])
{
    return {first[0], first[1], first[2], first[3], first[4], first[5], first[6], first[7],
            pairAnalysis, last[0],  last[1],  last[2],  last[3]};
}

}  // namespace

bool CsgOpts::createBoundingBox() const
{
    return flag2 || flag3 || flag4 || flag5 || flag6 || flag7 || pairAnalysis == PairAnalysis::BoundingBox;
}

CanonizationOpts::CanonizationOpts()
    : CsgOpts(switches({false, false, false, false, false, false, false, true}, PairAnalysis::Standard,
                       {false, true, false, false}))
{
}

BooleanOpts::BooleanOpts()
    : CsgOpts(switches({false, true, true, true, true, true, true, true}, PairAnalysis::Standard,
                       {true, true, true, false}))
{
}

ImprintOpts::ImprintOpts(int n)
    : CsgOpts(switches({false, true, n > 1, n > 1, n == 3, n == 3, false, false}, PairAnalysis::Standard,
                       {false, true, true, false}))
{
}

NoImprintOpts::NoImprintOpts(PairAnalysis pairAnalysis)
    : CsgOpts(switches({false, true, false, false, false, false, false, false}, pairAnalysis,
                       {false, true, false, false}))
{
}

}  // namespace vngeom
