/*
 * Checks mapDomain, which looks for a similarity x -> A x + t that carries one source domain onto
 * one destination domain and derives the vertex, edge and face maps from it. DomainCopy3 builds
 * the mapping and its adjacency, and run() passes in the record store and the progress sink.
 * Results are read from three places: the mapping's own fields, the Prop filled by getFacMap and,
 * when copy data is requested, the parallel lists in data.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"
#include "tqmesh/TnVnCopyData.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/prop.h"
#include "tqutil/simpleprogress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;
using vnvec::DVec3;

// The sink's last value.
class LastProgressValue : public vnutil::SimpleProgress {
public:
    void setTaskProgress(double progress) override { last = progress; }
    double getTaskProgress() override { return last; }
    // Starts at -1, so a run that never reports progress cannot pass for one that stopped at an
    // expected value.
    double last = -1;
};

// The parts are declared before m and are therefore destroyed after it, since m is built from
// references to them.
struct DomainCopy3 {
    std::shared_ptr<Tolvex3Part> src;
    std::shared_ptr<Tolvex3Part> dst;
    std::unique_ptr<TestMapping3> m;
    TnVnCopyData data;
    std::shared_ptr<vnutil::SimpleProgress> progress;

    DomainCopy3(std::shared_ptr<Tolvex3Part> s, std::shared_ptr<Tolvex3Part> d, const std::vector<int>& srcEnts = {0},
               const std::vector<int>& dstEnts = {0})
        : src(std::move(s)), dst(std::move(d))
    {
        // One empty entry per destination edge prescribes no edge pairs. The count is taken from
        // the member dst because the parameter d has already been moved from and is null here.
        m = std::make_unique<TestMapping3>(*src, *dst, false, srcEnts, dstEnts,
                                           std::vector<std::vector<int>>(static_cast<std::size_t>(dst->getNumEnt(1))));
        m->adjacencyOfGeometries();
    }
    void run(bool wantCopyData = false, int copyDim = 3) { m->mapDomain(data, wantCopyData, copyDim, progress); }
};

// A uniform scaling without rotation has one number on the diagonal and zeros elsewhere. A failed
// size check leaves only this helper, not the calling test, but it keeps the loops from reading
// missing rows.
void expectDomainMatrix(const Rows& A, double diagonal)
{
    ASSERT_EQ(A.size(), 3u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(A[i][j], i == j ? diagonal : 0, 1e-9);
}

void expectDomainVector(const std::vector<double>& t, const DVec3& want)
{
    ASSERT_EQ(t.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(t[i], want[i], 1e-9);
}

TEST(CopyMapping3Domain, RefusedLists)
{
    const char* incompatible = "Source and destination are not compatible.";
    const struct {
        std::shared_ptr<Tolvex3Part> src, dst;
        std::vector<int> srcEnts, dstEnts;
        std::string detail;
    } cases[] = {
        {block3({0, 0, 0}), stackedBlocks(5), {0}, {0, 1}, "Only one destination edge can be specified."},
        {block3({0, 0, 0}), block3({5, 0, 0}), {0}, {}, "Only one destination edge can be specified."},
        {block3({0, 0, 0}), block3({5, 0, 0}), {}, {0}, "A source edge must be specified."},
        // 8 source vertices against 9.
        {block3({0, 0, 0}), splitBlock({5, 0, 0}), {0}, {0}, incompatible},
        // The box's shortest edge is too short for its spread.
        {block3({0, 0, 0}), block3({5, 0, 0}, {2, 2, 1}), {0}, {0}, incompatible},
    };
    for (const auto& c : cases) {
        DomainCopy3 copy(c.src, c.dst, c.srcEnts, c.dstEnts);
        expectFailure3([&] { copy.run(); }, "Failed_to_copy_mesh", c.detail);
        // A refused run must leave no candidate transformation behind.
        EXPECT_TRUE(copy.m->candMatrices.empty()) << c.detail;
    }
}

TEST(CopyMapping3Domain, SplitSourceEdgeOntoABlock)
{
    DomainCopy3 c(splitBlock({0, 0, 0}), block3({5, 1, 2}));
    c.run();
    expectDomainMatrix(c.m->transfMatr, 1);
    expectDomainVector(c.m->translVect, {5, 1, 2});
    // An entry lists pairs of source edge and direction. Destination edge 0 is covered by source
    // edges 0 and 12, both running forwards; 12 comes from the split, as a plain block has edges 0
    // to 11.
    EXPECT_EQ(c.m->edgMap[0], (std::vector<int>{0, 1, 12, 1}));
    EXPECT_EQ(c.m->facMap, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(CopyMapping3Domain, CubeOntoACubeOfTwiceTheSize)
{
    DomainCopy3 c(block3({0, 0, 0}), block3({5, 1, 2}, {2, 2, 2}));
    auto sink = std::make_shared<LastProgressValue>();
    c.progress = sink;
    c.run();
    vnbase::Prop out;
    c.m->getFacMap(out);
    // The source's low corner is the origin, so t equals the destination's low corner: (0, 0, 0)
    // goes to (5, 1, 2) and (1, 1, 1) to (7, 3, 4).
    expectDomainMatrix(out.getVector2Double("transfMatr"), 2);
    expectDomainVector(out.getVectorDouble("translVect"), {5, 1, 2});
    EXPECT_EQ(out.getVectorInt("facmap"), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(out.getVectorInt("vtxmap"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_DOUBLE_EQ(sink->last, 0.5);
    EXPECT_TRUE(c.data.transfMatrices.empty() && c.data.facMaps.empty());
}

// The summed absolute differences of records i and j's transformations.
double domainDifference(const TnVnCopyData& data, std::size_t i, std::size_t j)
{
    // Absolute values keep opposite changes from cancelling: translations (5, 1, 2) and (6, 0, 2)
    // differ by 2, not 0. Both records must hold full 3 by 3 matrices.
    double sum = 0;
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t k = 0; k < 3; ++k)
            sum += std::fabs(data.transfMatrices[i][r][k] - data.transfMatrices[j][r][k]);
        sum += std::fabs(data.translVectors[i][r] - data.translVectors[j][r]);
    }
    return sum;
}

TEST(CopyMapping3Domain, CopyDataRecordsEveryWorkingCandidate)
{
    DomainCopy3 c(block3({0, 0, 0}), block3({5, 1, 2}));
    // Record 0 is filled by hand with a recognisable 9. The run must append after it, which makes
    // the first computed candidate record 1.
    c.data.transfMatrices = {{{9}}};
    c.data.translVectors = {{9}};
    c.data.vtxMaps = {{9}};
    c.data.edgMaps = {{{9}}};
    c.data.facMaps = {{9}};
    c.run(true);
    const std::size_t n = c.data.transfMatrices.size();
    ASSERT_GT(n, 2u);
    EXPECT_EQ(c.data.translVectors.size(), n);
    EXPECT_EQ(c.data.vtxMaps.size(), n);
    EXPECT_EQ(c.data.edgMaps.size(), n);
    ASSERT_EQ(c.data.facMaps.size(), n);
    expectDomainMatrix(c.data.transfMatrices[1], 1);
    expectDomainVector(c.data.translVectors[1], {5, 1, 2});
    EXPECT_EQ(c.data.facMaps[1], (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Record 0 is skipped because its 1 by 1 matrix is too small for domainDifference. A sorted
    // face map equals 0 to 5 only if no face is missing or hit twice.
    for (std::size_t i = 1; i < n; ++i) {
        std::vector<int> faces = c.data.facMaps[i];
        std::sort(faces.begin(), faces.end());
        EXPECT_EQ(faces, (std::vector<int>{0, 1, 2, 3, 4, 5})) << i;
        for (std::size_t j = 1; j < i; ++j)
            EXPECT_GT(domainDifference(c.data, i, j), 1e-9) << i << " " << j;
    }
    // Every working candidate's face map is its own: the rotations move the faces.
    EXPECT_NE(c.data.facMaps[1], c.data.facMaps[2]);
    // The mapping adopts record 0 rather than the candidate computed last, so the 9 stored
    // beforehand comes back as its result.
    EXPECT_EQ(c.m->transfMatr, (Rows{{9}}));
    EXPECT_EQ(c.m->facMap, (std::vector<int>{9}));
}

TEST(CopyMapping3Domain, FaceCopyRecordsNoFaceMap)
{
    DomainCopy3 c(block3({0, 0, 0}), block3({5, 1, 2}));
    c.run(true, 2);
    ASSERT_FALSE(c.data.facMaps.empty());
    for (const auto& facMap : c.data.facMaps)
        EXPECT_EQ(facMap, std::vector<int>(6, -1));
    // Here data was empty before the run, so the adopted record 0 is a computed candidate.
    EXPECT_EQ(c.m->transfMatr, c.data.transfMatrices[0]);
    EXPECT_EQ(c.m->translVect, c.data.translVectors[0]);
    EXPECT_EQ(c.m->vtxMap, c.data.vtxMaps[0]);
}

TEST(CopyMapping3Domain, TorusWithoutVertices)
{
    DomainCopy3 same(solidTorus3({0, 0, 0}), solidTorus3({0, 0, 0}));
    same.m->setFaceInnerPoints({{0, 3, 0}}, {1});
    same.run();
    EXPECT_EQ(same.m->facMap, (std::vector<int>{0}));

    // The same shape 10 further along x is refused: the inner point identifies the face, but there
    // is no vertex pair from which to obtain the shift.
    DomainCopy3 moved(solidTorus3({0, 0, 0}), solidTorus3({10, 0, 0}));
    moved.m->setFaceInnerPoints({{0, 3, 0}}, {1});
    expectFailure3([&] { moved.run(); }, "Transformation_does_not_map_source_onto_destination",
                   "Source and destination are not compatible.");
}

}  // namespace
