#include "testassembly.h"

#include "exception.h"
#include "geomassembly.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;
using Lists = std::vector<std::vector<int>>;

template <class Assembly>
class TwoParts : public ::testing::Test {};
using Assemblies = ::testing::Types<TestAssembly2, TestAssembly3>;
TYPED_TEST_SUITE(TwoParts, Assemblies);

// The example of two parts, one with a finite void and two domains and one with a domain, in
// both dimensions: voids first, the shared exterior naming the last part, domains part after
// part; the per-entity queries start at the exterior and leave the void out.
TYPED_TEST(TwoParts, NumberVoidsExteriorAndDomainsPartAfterPart)
{
    const auto a = testassembly::twoParts<TypeParam>();
    constexpr int s = TypeParam::SDIM;
    EXPECT_EQ(a->getNumFiniteVoids(), 1);
    EXPECT_EQ(a->getNumDom(), 3);
    EXPECT_EQ(a->part2assIx[s], (Lists{{-1, 0, 1, 2}, {0, 3}}));
    EXPECT_EQ(a->ass2partIx[s], (Pairs{{0, -1}, {1, 0}, {0, 1}, {0, 2}, {1, 1}}));
    std::vector<int> out;
    a->getEntityPartID(s, out);
    EXPECT_EQ(out, (std::vector<int>{1, 0, 0, 1}));
    a->getEntityIndicesInPart(s, out);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 1}));
    Lists maps;
    a->extractAss2PartIxMapping(0, maps);
    EXPECT_EQ(maps[s], (std::vector<int>{1, 2, -1}));
    maps.clear();
    a->extractAss2PartIxMapping(1, maps);
    EXPECT_EQ(maps[s], (std::vector<int>{-1, -1, 1}));
}

}  // namespace
