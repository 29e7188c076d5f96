#include "tqgeom/geommeshimport.h"

#include "geommeshimporttesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

using geommeshimporttesting::geomimportPointArray;
using geommeshimporttesting::geomimportStrip;
using geommeshimporttesting::geomimportStripPoints;
using geommeshimporttesting::GeomMeshImportProbe;
using geommeshimporttesting::Tri;

// A strip whose records carry the given face numbers.
std::vector<Tri> geomimportFaces(const std::vector<int>& faces)
{
    std::vector<Tri> tris = geomimportStrip(static_cast<int>(faces.size()));
    for (std::size_t i = 0; i < faces.size(); ++i)
        tris[i].facIx = faces[i];
    return tris;
}

std::vector<int> geomimportFacIx(const std::vector<Tri>& tris)
{
    std::vector<int> out;
    for (const Tri& t : tris)
        out.push_back(t.facIx);
    return out;
}

struct GeomimportFaceState {
    std::map<int, std::vector<int>> faceTriMap;
    std::vector<double> faceArea;

    GeomimportFaceState(const std::vector<Tri>& tris, int nFaces) : faceArea(static_cast<std::size_t>(nFaces))
    {
        for (std::size_t i = 0; i < tris.size(); ++i) {
            faceTriMap[tris[i].facIx].push_back(static_cast<int>(i));
            faceArea[static_cast<std::size_t>(tris[i].facIx)] += tris[i].area;
        }
    }
};

TEST(GeomMeshImportMerge, OneFaceDissolvesIntoItsNeighbours)
{
    GeomMeshImportProbe m;
    const Array<double, 2> points = geomimportPointArray(geomimportStripPoints(8));
    struct Case {
        const char* name;
        std::vector<int> faces;
        int face;
        std::vector<int> after;
    };
    const Case cases[] = {
        // Both neighbours of the lone record lie in face 0.
        {"two-sided", {0, 0, 1, 0, 0}, 1, {0, 0, 0, 0, 0}},
        // Equal agreements: the neighbour across the later edge (record 1 at edge 2) wins.
        {"single-sided", {0, 0, 1, 2, 2}, 1, {0, 0, 0, 2, 2}},
        // Each record moves once a neighbour lies in another face, the records moved before it
        // in the same pass included; the last one's later edge faces face 2.
        {"strip", {0, 0, 1, 1, 1, 1, 2, 2}, 1, {0, 0, 0, 0, 0, 2, 2, 2}},
        // Only the last record touches face 0 at first: one more record per pass.
        {"passes", {1, 1, 1, 1, 0, 0}, 1, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Tri> tris = geomimportFaces(c.faces);
        GeomimportFaceState state(tris, 3);
        ASSERT_TRUE(m.mergeSmallFace(c.face, state.faceTriMap, tris, state.faceArea, points, {}, 0.9, false, 0))
            << c.name;
        EXPECT_EQ(geomimportFacIx(tris), c.after) << c.name;
        EXPECT_TRUE(state.faceTriMap[c.face].empty()) << c.name;
        EXPECT_DOUBLE_EQ(state.faceArea[static_cast<std::size_t>(c.face)], 0) << c.name;
        double total = 0;
        for (double a : state.faceArea)
            total += a;
        EXPECT_DOUBLE_EQ(total, 0.5 * static_cast<double>(c.faces.size())) << c.name;
    }
}

TEST(GeomMeshImportMerge, FacesThatCannotGoStayAsTheyWere)
{
    GeomMeshImportProbe m;
    const Array<double, 2> points = geomimportPointArray(geomimportStripPoints(4));
    // One face in the group.
    std::vector<Tri> alone = geomimportFaces({0, 0, 0});
    GeomimportFaceState aloneState(alone, 1);
    EXPECT_FALSE(m.mergeSmallFace(0, aloneState.faceTriMap, alone, aloneState.faceArea, points, {}, 0.9, false, 1));

    // Every neighbour turned over: with the normal check no record finds a face, and the
    // records already moved come back, turned as they were.
    std::vector<Tri> tris = geomimportFaces({0, 1, 1, 0});
    for (int i : {0, 3}) {
        for (double& n : tris[static_cast<std::size_t>(i)].normal)
            n = -n;
    }
    const std::vector<Tri> before = tris;
    GeomimportFaceState state(tris, 2);
    EXPECT_FALSE(m.mergeSmallFace(1, state.faceTriMap, tris, state.faceArea, points, {}, 0.9, false, 1));
    EXPECT_EQ(geomimportFacIx(tris), geomimportFacIx(before));
    for (std::size_t i = 0; i < tris.size(); ++i)
        EXPECT_EQ(std::vector<int>(tris[i].ptIx, tris[i].ptIx + 3),
                  std::vector<int>(before[i].ptIx, before[i].ptIx + 3));
    // Without it any neighbour will do.
    EXPECT_TRUE(m.mergeSmallFace(1, state.faceTriMap, tris, state.faceArea, points, {}, 0.9, false, 0));
}

TEST(GeomMeshImportMerge, EqualSmallFacesGoInFaceNumberOrderWithTheirAreasAsTheyGrow)
{
    GeomMeshImportProbe m;
    const Array<double, 2> points = geomimportPointArray(geomimportStripPoints(4));
    // Faces 1 and 2 of one record each below the bound; face 1 goes into face 2 first, which
    // then holds two records and stays.
    std::vector<std::vector<Tri>> groups{geomimportFaces({1, 2, 0, 0})};
    vnvec::TqBoolVector keep(3);
    std::vector<int> faceMap;
    ASSERT_TRUE(m.mergeSmallFaces(groups, points, {}, 2.0, 1.2, 0.9, false, 0, keep, faceMap));
    EXPECT_EQ(faceMap, (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(geomimportFacIx(groups[0]), (std::vector<int>{1, 1, 0, 0}));
}

TEST(GeomMeshImportMerge, TheNormalBoundOfTheFaceParameterCheck)
{
    GeomMeshImportProbe m;
    const Array<double, 2> points = geomimportPointArray(geomimportStripPoints(2));
    const double neighCos = std::cos(0.35);
    // Record 1 turned by an angle whose cosine lies just above or below 0.8 cos 0.35.
    for (const double agreement : {0.8 * neighCos + 1e-9, 0.8 * neighCos - 1e-9}) {
        std::vector<Tri> tris = geomimportFaces({0, 1});
        tris[1].normal[0] = std::sqrt(1 - agreement * agreement);
        tris[1].normal[2] = agreement;
        GeomimportFaceState state(tris, 2);
        EXPECT_EQ(m.mergeSmallFace(1, state.faceTriMap, tris, state.faceArea, points, {}, neighCos, false, 1),
                  agreement > 0.8 * neighCos);
    }
}

TEST(GeomMeshImportMerge, SmallFacesGoAndTheRestAreRenumbered)
{
    GeomMeshImportProbe m;
    const Array<double, 2> points = geomimportPointArray(geomimportStripPoints(6));
    // Group 0 holds faces 0, 2 and 3 (the last one record), group 1 face 1.
    std::vector<std::vector<Tri>> groups{geomimportFaces({0, 0, 2, 2, 3}), geomimportFaces({1, 1})};
    vnvec::TqBoolVector keep(4);
    keep.set(1);
    std::vector<int> faceMap;
    const double total = 3.5;
    // Nothing below the bound: nothing changes.
    ASSERT_FALSE(m.mergeSmallFaces(groups, points, {}, total, 0.5, 0.9, false, 0, keep, faceMap));
    EXPECT_TRUE(faceMap.empty());
    EXPECT_EQ(keep.size(), 4);

    ASSERT_TRUE(m.mergeSmallFaces(groups, points, {}, total, 0.7, 0.9, false, 0, keep, faceMap));
    EXPECT_EQ(faceMap, (std::vector<int>{0, 2, 1, -1}));
    EXPECT_EQ(geomimportFacIx(groups[0]), (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_EQ(geomimportFacIx(groups[1]), (std::vector<int>{2, 2}));
    ASSERT_EQ(keep.size(), 3);
    EXPECT_FALSE(keep.test(0));
    EXPECT_FALSE(keep.test(1));
    EXPECT_TRUE(keep.test(2)) << "the flag of old face 1";

    std::vector<int> seeds{1, 4, 0};
    m.updateTriFromFacIx(3, groups, seeds);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[1].size(), 3u);
    EXPECT_EQ(groups[2].size(), 2u);
    EXPECT_EQ(seeds, (std::vector<int>{1, 2, 0}));
    // Old records 1 and 2 were neighbours across the face boundary.
    EXPECT_EQ(std::count(groups[0][1].neighIx, groups[0][1].neighIx + 3, -1), 2);
    EXPECT_EQ(std::count(groups[1][0].neighIx, groups[1][0].neighIx + 3, -1), 2);
    EXPECT_EQ(std::count(groups[1][1].neighIx, groups[1][1].neighIx + 3, 0), 1) << "linked within the face";
}

}  // namespace
