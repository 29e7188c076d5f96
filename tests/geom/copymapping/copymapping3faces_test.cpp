#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;
using vnvec::DVec3;

const Rows kFaceUnit = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

std::vector<int> facesRange(int from, int to)
{
    std::vector<int> out;
    for (int i = from; i < to; ++i)
        out.push_back(i);
    return out;
}

// The mapping of the source domains onto the destination domains under x + t, with the vertex
// and edge maps of the listed entities built by that translation.
struct FaceMapCopy {
    std::shared_ptr<Tolvex3Part> src;
    std::shared_ptr<Tolvex3Part> dst;
    std::unique_ptr<TestMapping3> m;

    FaceMapCopy(std::shared_ptr<Tolvex3Part> s, std::shared_ptr<Tolvex3Part> d, const DVec3& t)
        : src(std::move(s)), dst(std::move(d))
    {
        m = std::make_unique<TestMapping3>(*src, *dst, false, std::vector<int>{0}, std::vector<int>{0},
                                           std::vector<std::vector<int>>(static_cast<std::size_t>(dst->getNumEnt(1))));
        m->transfMatr = kFaceUnit;
        m->translVect = {t.x(), t.y(), t.z()};
    }
    void mapBoundary(const std::vector<int>& srcVtx, const std::vector<int>& srcEdg)
    {
        m->adjacencyOfGeometries();
        Array<double, 2> M;
        m->getMatrixHom(M);
        const std::vector<int> dstVtx = facesRange(0, dst->getNumEnt(0));
        const std::vector<int> dstEdg = facesRange(0, dst->getNumEnt(1));
        m->mapVertices(M, srcVtx, dstVtx, 10 * m->absTol);
        m->mapEdges(srcEdg, dstEdg, {}, m->srcAdj[1][0], m->dstAdj[1][0], m->srcAdj[0][1]);
    }
    // Inner points at the centres of the source faces (a block's face centres).
    void centresAsInnerPoints()
    {
        std::vector<std::vector<double>> points;
        for (int f = 0; f < src->getNumEnt(2); ++f) {
            DVec3 c(0, 0, 0);
            const auto& vertices = m->srcAdj[2][0][static_cast<std::size_t>(f)];
            for (const auto& [v, direction] : vertices)
                c += DVec3(m->srcVtxCoord(0, v), m->srcVtxCoord(1, v), m->srcVtxCoord(2, v));
            c /= static_cast<double>(vertices.size());
            points.push_back({c.x(), c.y(), c.z()});
        }
        m->setFaceInnerPoints(points, std::vector<int>(points.size(), 1));
    }
    void moveInnerPoint(int face, const DVec3& by)
    {
        Array<double, 1>& p = m->faceInnerPoints[static_cast<std::size_t>(face)].point;
        for (int i = 0; i < 3; ++i)
            p[static_cast<std::size_t>(i)] += by[i];
    }
};

TEST(CopyMapping3Faces, BlockOntoTranslatedBlock)
{
    FaceMapCopy c(block3({0, 0, 0}), block3({5, 1, 2}), {5, 1, 2});
    c.mapBoundary(facesRange(0, 8), facesRange(0, 12));
    c.m->mapFaces({0}, {0});
    EXPECT_EQ(c.m->facMap, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(CopyMapping3Faces, StackedDomainsOntoABlock)
{
    // The lower domain: its top (the shared face 1) lands on the destination top.
    FaceMapCopy lower(stackedBlocks(), block3({5, 0, 0}), {5, 0, 0});
    lower.mapBoundary(facesRange(0, 8), facesRange(0, 12));
    lower.m->mapFaces({0}, {0});
    EXPECT_EQ(lower.m->facMap, (std::vector<int>{0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1}));

    // The upper domain: the shared face lands on the destination bottom.
    FaceMapCopy upper(stackedBlocks(), block3({5, 0, 0}), {5, 0, -1});
    upper.mapBoundary(facesRange(4, 12), {4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19});
    upper.m->mapFaces({1}, {0});
    EXPECT_EQ(upper.m->facMap, (std::vector<int>{-1, 0, -1, -1, -1, -1, 1, 2, 3, 4, 5}));
}

TEST(CopyMapping3Faces, BothStackedDomainsOntoATallBlock)
{
    FaceMapCopy c(stackedBlocks(), block3({5, 0, 0}, {1, 1, 2}), {5, 0, 0});
    c.mapBoundary(facesRange(0, 12), facesRange(0, 20));
    c.m->mapFaces({0, 1}, {0});
    // The middle face stays unmapped; the sides joined by the unmapped middle edges share a face.
    EXPECT_EQ(c.m->facMap, (std::vector<int>{0, -1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
}

TEST(CopyMapping3Faces, SwappedTopEdgesFindNoMap)
{
    FaceMapCopy c(block3({0, 0, 0}), block3({5, 1, 2}), {5, 1, 2});
    c.mapBoundary(facesRange(0, 8), facesRange(0, 12));
    std::swap(c.m->edgMap[4], c.m->edgMap[5]);
    // The bottom is mapped first; its candidate, already in use, is all the fallback has.
    c.centresAsInnerPoints();
    expectFailure3([&] { c.m->mapFaces({0}, {0}); }, "Failed_to_copy_mesh", "Could not find a map on boundaries.");
}

TEST(CopyMapping3Faces, WithoutAdjacency)
{
    FaceMapCopy c(block3({0, 0, 0}), block3({5, 1, 2}), {5, 1, 2});
    expectFailure3([&] { c.m->mapFaces({0}, {0}); }, "Internal_mesh_error", "Adjacency matrix was not found.");
    std::vector<std::vector<int>> candidates, groups;
    EXPECT_FALSE(c.m->matchFacesByEdges({0}, {0}, candidates, groups));
    EXPECT_TRUE(groups.empty());
}

TEST(CopyMapping3Faces, TorusThroughInnerPoints)
{
    FaceMapCopy c(solidTorus3({0, 0, 0}), solidTorus3({10, 0, 0}), {10, 0, 0});
    c.m->adjacencyOfGeometries();
    expectFailure3([&] { c.m->mapFaces({0}, {0}); }, "Internal_mesh_error",
                   "Array with inner point coordinates for each face was not specified.");
    c.m->setFaceInnerPoints({{0, 3, 0}}, {1});
    c.m->mapFaces({0}, {0});
    EXPECT_EQ(c.m->facMap, (std::vector<int>{0}));
}

TEST(CopyMapping3Faces, ClosestFace)
{
    FaceMapCopy c(block3({0, 0, 0}), stackedBlocks(5), {5, 0, 0});
    c.m->adjacencyOfGeometries();
    // Vertex 0 of the bottom face lands on (5, 0, 0): on the bottom, one away from the middle.
    EXPECT_EQ(c.m->closestFace(0, {1, 0}), 0);
    EXPECT_EQ(c.m->closestFace(0, {0, 1}), 0);
    c.m->facMap[0] = 8;
    EXPECT_EQ(c.m->closestFace(0, {8, 3}), 3);
    c.m->facMap[1] = 3;
    EXPECT_EQ(c.m->closestFace(0, {8, 3}), -1);
    // Every vertex mapped and no inner point.
    c.m->vtxMap = {0, 1, 2, 3, 4, 5, 6, 7, -1, -1, -1, -1};
    expectFailure3([&] { c.m->closestFace(0, {0}); }, "Internal_mesh_error", "Face mapping error.");
}

TEST(CopyMapping3Faces, InnerPointsOfATranslatedBlock)
{
    FaceMapCopy c(block3({0, 0, 0}), block3({5, 1, 2}), {5, 1, 2});
    c.m->adjacencyOfGeometries();
    c.centresAsInnerPoints();
    c.m->mapFacesByInnerPoints({0}, {0});
    EXPECT_EQ(c.m->facMap, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // The bottom centre moved off its face by 9 and by 11 tolerances.
    c.moveInnerPoint(0, {0, 0, -9 * c.m->absTol});
    c.m->mapFacesByInnerPoints({0}, {0});
    EXPECT_EQ(c.m->facMap[0], 0);
    c.moveInnerPoint(0, {0, 0, -2 * c.m->absTol});
    expectFailure3([&] { c.m->mapFacesByInnerPoints({0}, {0}); }, "Internal_mesh_error",
                   "Unmapped destination face was found.");
}

TEST(CopyMapping3Faces, InnerPointFailuresInOrder)
{
    FaceMapCopy c(block3({0, 0, 0}), block3({5, 1, 2}), {5, 1, 2});
    c.m->facMap[0] = 3;
    expectFailure3([&] { c.m->mapFacesByInnerPoints({0}, {0}); }, "Internal_mesh_error",
                   "Adjacency matrix was not found.");
    EXPECT_EQ(c.m->facMap, std::vector<int>(6, -1));
    c.m->adjacencyOfGeometries();
    expectFailure3([&] { c.m->mapFacesByInnerPoints({0}, {0}); }, "Internal_mesh_error",
                   "Array with inner point coordinates for each face was not specified.");
    c.centresAsInnerPoints();
    c.m->faceInnerPoints[4].isSet = false;
    expectFailure3([&] { c.m->mapFacesByInnerPoints({0}, {0}); }, "Internal_mesh_error", "Face mapping error.");
    c.m->faceInnerPoints[4].isSet = true;
    // Face 0 finds nothing and destination face 0 stays unhit: the destination check comes first.
    c.moveInnerPoint(0, {100, 100, 100});
    expectFailure3([&] { c.m->mapFacesByInnerPoints({0}, {0}); }, "Internal_mesh_error",
                   "Unmapped destination face was found.");
}

TEST(CopyMapping3Faces, InnerPointsOfStackedDomains)
{
    // The shared middle face finds no face of the tall block and is excused.
    FaceMapCopy c(stackedBlocks(), block3({5, 0, 0}, {1, 1, 2}), {5, 0, 0});
    c.m->adjacencyOfGeometries();
    c.centresAsInnerPoints();
    c.m->mapFacesByInnerPoints({0, 1}, {0});
    EXPECT_EQ(c.m->facMap, (std::vector<int>{0, -1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
    // The upper front face's point moved inside: every destination face is still hit.
    c.moveInnerPoint(7, {0, 0.5, 0});
    expectFailure3([&] { c.m->mapFacesByInnerPoints({0, 1}, {0}); }, "Internal_mesh_error",
                   "Unmapped boundary source face was found.");

    // Only the first destination domain's faces must be hit.
    FaceMapCopy first(block3({0, 0, 0}), stackedBlocks(5), {5, 0, 0});
    first.m->adjacencyOfGeometries();
    first.centresAsInnerPoints();
    first.m->mapFacesByInnerPoints({0}, {0, 1});
    EXPECT_EQ(first.m->facMap, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
