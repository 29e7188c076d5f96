/*
 * Joins two stacked domains into one by removing the face between them, then checks the counts,
 * the composed history and the record left in the render cache. The join is reached in two ways,
 * by selecting domains or by flagging the face directly, and both must give the same result. An
 * empty selection must leave everything untouched, and a composite kept for meshing must be
 * refused when a render cache is present. Each case builds its own geometry, because the join
 * changes it in place.
 */
#include "tqgeom/geom3virtual.h"

#include "tqgeom/assochistory.h"
#include "blocktables.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "geom3virtualtesting.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/geomvirtualsubop.h"
#include "tqarray/sparse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using geom3virtualtesting::expectFailure;
using geom3virtualtesting::virtualOver;
using G3cdInts = std::vector<int>;
using G3cdPairs = std::vector<std::pair<int, int>>;

// The stacked blocks (domains 1 and 2 across face 1) in virtual geometry with a render cache.
std::shared_ptr<Geom3Virtual> g3cdStacked()
{
    // The stack has 12 vertices, 20 edges, 11 faces and 2 domains, which fixes the lengths of the
    // flag lists in the tests.
    const auto v = virtualOver(blocktesting::stackedBlocks());
    v->setRenderCache(std::make_shared<vngeom::Geom3VirtualRenderCache>(
        dynamic_cast<const Geom3Real&>(v->geomRealConstRef().geomReal())));
    // This sets the history that the join is composed onto, so the maps read later lead from the
    // untouched stack.
    v->setIdentityAssocHistory(false);
    v->useFullMeshGeometry(true);
    return v;
}

// (column, signed row) of maps[d][d] of the history's one map.
G3cdPairs g3cdEntries(const Geom3Virtual& v, int d)
{
    const auto history = v.getAssocHistory();
    EXPECT_EQ(history->getNParents(), 1);
    const Sparse& map = history->getParentMap(0)->maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)];
    G3cdPairs entries;
    map.getSignedEntries(entries);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The histories are attributes, whose kind the geometry's initialisation registers.
class Geom3VirtualCompositeDomains : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

G3cdPairs g3cdIdentity(int n)
{
    G3cdPairs pairs;
    for (int i = 0; i < n; ++i)
        pairs.emplace_back(i, i);
    return pairs;
}

TEST_F(Geom3VirtualCompositeDomains, NothingSelectedChangesNothing)
{
    const auto v = g3cdStacked();
    const auto history = v->getAssocHistory();
    G3cdInts vertices(12, 0), edges(20, 0), faces(11, 0), faceMap;
    v->compositeDom3D({0, 0}, true, *v->getDomAdj(), vertices, edges, faces, faceMap, false);
    EXPECT_EQ(v->getNumDom(), 2);
    EXPECT_EQ(v->getNumFac(), 11);
    // Compares the history pointers, so even an equal but newly made history would fail here.
    EXPECT_EQ(v->getAssocHistory(), history);
    EXPECT_TRUE(v->getRenderCache()->subOps.empty());
}

// Both domains selected, or the face between them flagged alone: one domain, the face between
// them gone, vertices and edges kept.
TEST_F(Geom3VirtualCompositeDomains, TwoDomainsJoinAcrossTheirCommonFace)
{
    G3cdPairs faceEntries;
    for (int f = 0; f < 11; ++f)
        if (f != 1)
            faceEntries.emplace_back(f, f < 1 ? f : f - 1);
    for (const bool bySelection : {true, false}) {
        SCOPED_TRACE(bySelection ? "domains selected" : "face flagged");
        const auto v = g3cdStacked();
        G3cdInts faces(11, 0);
        // The face flags start at zero in this branch; the call itself has to find the common face
        // and set its flag, which is checked after both branches.
        if (bySelection) {
            G3cdInts vertices(12, 0), edges(20, 0), faceMap;
            v->compositeDom3D({1, 1}, false, *v->getDomAdj(), vertices, edges, faces, faceMap, false);
            // Indexed by old face: 0 stays, 1 is removed (-1), and 2 to 10 become 1 to 9.
            G3cdInts expectedMap = {0, -1};
            for (int f = 1; f < 10; ++f)
                expectedMap.push_back(f);
            EXPECT_EQ(faceMap, expectedMap);
        } else {
            faces[1] = 1;
            v->compositeDom(faces, false, *v->getDomAdj(), false);
        }
        EXPECT_EQ(faces[1], 1);
        EXPECT_EQ(v->getNumDom(), 1);
        EXPECT_EQ(v->getNumFac(), 10);
        EXPECT_EQ(g3cdEntries(*v, 0), g3cdIdentity(12));
        EXPECT_EQ(g3cdEntries(*v, 1), g3cdIdentity(20));
        EXPECT_EQ(g3cdEntries(*v, 2), faceEntries);
        // Old domains 1 and 2 both lead to new domain 1, and the exterior keeps index 0. Counting
        // the exterior gives the 2 rows and 3 columns checked next.
        EXPECT_EQ(g3cdEntries(*v, 3), (G3cdPairs{{0, 0}, {1, 1}, {2, 1}})) << "the exterior as in every other map";
        const auto& domainMap = v->getAssocHistory()->getParentMap(0)->maps[3][3];
        EXPECT_EQ(domainMap.getM(), 2u);
        EXPECT_EQ(domainMap.getN(), 3u);

        const auto& subOps = v->getRenderCache()->subOps;
        ASSERT_EQ(subOps.size(), 1u);
        const auto recorded = std::dynamic_pointer_cast<vngeom::IgnoFacCompDom>(subOps[0]);
        ASSERT_TRUE(recorded);
        // The record holds the counts after the join, with the domain count leaving out the
        // exterior.
        EXPECT_EQ(recorded->nEntMesh, (G3cdInts{12, 20, 10, 1}));
        EXPECT_EQ(recorded->facMap[1], -1);
    }
}

// A composite kept for meshing cannot be replayed on a render cache: refused after the change.
TEST_F(Geom3VirtualCompositeDomains, KeptForMeshWithARenderCacheIsRefused)
{
    const auto v = g3cdStacked();
    G3cdInts faces(11, 0);
    faces[1] = 1;
    try {
        // The last argument, true here and false in the tests above, is what keeps the composite
        // for meshing and causes the refusal.
        v->compositeDom(faces, false, *v->getDomAdj(), true);
        ADD_FAILURE() << "a composite kept for meshing was recorded";
    } catch (const vnbase::Exception& e) {
        expectFailure(e, "TOLVEX_assertion_failure");
    }
    // The exception must come before anything is appended, so the cache holds no record of the
    // refused step.
    EXPECT_TRUE(v->getRenderCache()->subOps.empty());
}

}  // namespace
