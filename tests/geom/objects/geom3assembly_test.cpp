/*
 * Tests an assembly of solid parts, mostly two unit blocks, in which entities are numbered through
 * all parts. A query in assembly numbers has to find the part, subtract its offset, ask the part
 * and shift the indices in the answer back. With 8 vertices, 12 edges and 6 faces in the first
 * block, vertex 8, edge 12 and face 6 are the first of the second. Most tests therefore compare
 * the assembly's answer with that of the part itself. The others cover refused input, the cached
 * adjacency, the conversion of CAD parts and the casts.
 */
#include "tqgeom/geom3assembly.h"

#include "../base/testassembly.h"
#include "thrown.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom2assembly.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Geom3assemblyInts = std::vector<int>;
using Geom3assemblyFaces = vnvec::SmallSet<std::pair<int, int>, 4>;

// Copies the set into a vector in its own order, so that results can be stored and compared whole.
std::vector<std::pair<int, int>> geom3assemblyPairs(const Geom3assemblyFaces& faces)
{
    return {faces.begin(), faces.end()};
}

// The unit blocks at the origin and at x = 5, 12 edges and 6 faces each.
std::shared_ptr<Geom3Assembly> geom3assemblyTwoBlocks(bool cadSecond = false)
{
    // Only the second block can carry the CAD flag, so an assembly of one native and one CAD part
    // can be made.
    auto second = testassembly::unitBox(3);
    second.cad = cadSecond;
    return assemblyOf<Geom3Assembly>(
        {testassembly::part(tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1))),
         testassembly::part(second)});
}

// The reference points at the assembly's own part, so changes made through the assembly are
// visible in it; the assembly must outlive it.
const Geom3Part& geom3assemblyPart(const Geom3Assembly& a, int p) { return *a.getPartList()[static_cast<std::size_t>(p)]; }

// The face table, the edge-face adjacency with and without the cache, the vertex parameters.
TEST(Geom3Assembly, QueriesInAssemblyNumbers)
{
    const auto a = geom3assemblyTwoBlocks();
    ASSERT_EQ(a->getNumFac(), 12);
    Array<int, 2> table;
    a->getUpDownExt(table);
    // Faces 6 to 11 belong to the second block. Its domain 1 becomes 2 in the assembly, while the
    // exterior stays 0 for both parts.
    for (int f = 6; f < 12; ++f) {
        EXPECT_EQ(table(0, f), 0) << f;
        EXPECT_EQ(table(1, f), 2) << f;
    }
    EXPECT_EQ(table(1, 0), 1);

    const Geom3Part& block = geom3assemblyPart(*a, 1);
    std::vector<std::vector<std::pair<int, int>>> before;
    // This pass has to run before getDomAdj below, while no adjacency is cached. Edge e is edge e
    // - 12 of the part; the faces shift by 6 and the codes stay as they are.
    for (int e = 12; e < 24; ++e) {
        Geom3assemblyFaces faces, partFaces;
        a->getEdgAdjFac(e, faces);
        block.getEdgAdjFac(e - 12, partFaces);
        ASSERT_EQ(faces.size(), partFaces.size()) << e;
        for (int k = 0; k < faces.size(); ++k) {
            EXPECT_EQ(faces[k].first, partFaces[k].first + 6) << e;
            EXPECT_EQ(faces[k].second, partFaces[k].second) << e;
        }
        before.push_back(geom3assemblyPairs(faces));
    }
    // Builds and caches the adjacency, so the same queries now take the other path and must give
    // the same faces in the same order.
    ASSERT_TRUE(a->getDomAdj());
    for (int e = 12; e < 24; ++e) {
        Geom3assemblyFaces faces;
        a->getEdgAdjFac(e, faces);
        EXPECT_EQ(geom3assemblyPairs(faces), before[static_cast<std::size_t>(e - 12)]) << e;
    }

    vnvec::DVec2 uv, partUv;
    // Face 7 is 6 + 1 and vertex 10 is 8 + 2, so the part is asked for its face 1 and vertex 2.
    a->getVtxParFac(7, 10, uv);
    block.getVtxParFac(1, 2, partUv);
    EXPECT_EQ(uv.x(), partUv.x());
    EXPECT_EQ(uv.y(), partUv.y());
    EXPECT_FALSE(a->isVirtualGeom());
}

// Isolated vertices in assembly numbers: one in the second block's domain, one on its face 4.
TEST(Geom3Assembly, IsolatedVerticesInAssemblyNumbers)
{
    auto second = testassembly::unitBox(3);
    const auto& face = second.faces[4];
    vnvec::DVec3 middle;
    // A temporary part evaluates the middle of face 4's parameter range, which gives a point that
    // lies on the face.
    Tolvex3Part::fromTables(second)->faceEvalPoint(4, (face.umin + face.umax) / 2, (face.vmin + face.vmax) / 2, middle);
    // The box has vertices 0 to 7, so the two new ones are 8 and 9 in the part and 16 and 17 in
    // the assembly. The domain becomes 2 and face 4 becomes 6 + 4 = 10.
    second.vertices.push_back({vnvec::DVec3(5.5, 0.5, 0.5), 1});
    second.vertices.push_back({middle, 0, 4});
    const auto a = assemblyOf<Geom3Assembly>({testassembly::part(testassembly::unitBox(3)), testassembly::part(second)});
    std::vector<std::pair<bool, int>> isolated;
    a->getVtxIsolDomExt(isolated);
    ASSERT_EQ(isolated.size(), 18u);
    EXPECT_EQ(isolated[16], std::make_pair(true, 2));
    EXPECT_EQ(isolated[0], std::make_pair(false, -1));
    std::vector<std::vector<int>> onFaces;
    a->getIsolVtxFac(onFaces);
    ASSERT_EQ(onFaces.size(), 18u);
    EXPECT_EQ(onFaces[17], (Geom3assemblyInts{10}));
    EXPECT_TRUE(onFaces[16].empty());
    a->getEdgIsolDomExt(isolated);
    // Two blocks have 24 edges, and since each bounds faces, none is isolated.
    EXPECT_EQ(isolated, (std::vector<std::pair<bool, int>>(24, {false, -1})));
}

// Angles of both parts at their input positions; the checks run before any part is asked.
TEST(Geom3Assembly, EdgeFaceAnglesThroughTheParts)
{
    const auto a = geom3assemblyTwoBlocks();
    // Relies on an edge of a block having exactly two adjacent faces.
    const auto facesOf = [&](int e) {
        Geom3assemblyFaces faces;
        a->getEdgAdjFac(e, faces);
        return std::make_pair(faces[0].first, faces[1].first);
    };
    const std::pair<int, int> faces12 = facesOf(12), faces3 = facesOf(3);
    const int f12a = faces12.first, f12b = faces12.second, f3a = faces3.first, f3b = faces3.second;
    std::vector<double> angles;
    // The edges are given with the second part first. Results must follow the input and not the
    // order of the parts, so angles[0] belongs to edge 12.
    a->edgeMaxFaceAngle({12, 3}, {f12a, f3a}, {f12b, f3b}, angles, true);
    ASSERT_EQ(angles.size(), 2u);
    std::vector<double> part0, part1;
    geom3assemblyPart(*a, 1).edgeMaxFaceAngle({0}, {f12a - 6}, {f12b - 6}, part1, true);
    geom3assemblyPart(*a, 0).edgeMaxFaceAngle({3}, {f3a}, {f3b}, part0, true);
    EXPECT_EQ(angles[0], part1[0]);
    EXPECT_EQ(angles[1], part0[0]);

    struct Refusal {
        Geom3assemblyInts edgs, facs1, facs2;
        std::string key;
        std::vector<std::pair<std::string, std::string>> params;
    };
    const int nE = a->getNumEdg();
    // Indices are reported counted from 1: edge -1 appears as 0, face 12 as 13, and edge 12 with
    // face 0 as 13 and 1. In the last case both indices are valid, but face 0 belongs to the other
    // block.
    const Refusal refusals[] = {
        {{3, 12}, {f3a}, {f3b, f12b}, "Input_vectors_must_have_the_same_length", {}},
        {{3, nE}, {f3a, 0}, {f3b, 0}, "Edge_index_not_valid", {{"Edge", std::to_string(nE + 1)}}},
        {{3, -1}, {f3a, 0}, {f3b, 0}, "Edge_index_not_valid", {{"Edge", "0"}}},
        {{3}, {-1}, {f3b}, "Face_index_not_valid", {{"Face", "0"}}},
        {{3}, {f3a}, {12}, "Face_index_not_valid", {{"Face", "13"}}},
        {{3, 12}, {f3a, f12a}, {f3b, 0}, "Face_not_adjacent_to_edge", {{"Face", "1"}, {"Edge", "13"}}},
    };
    for (const Refusal& r : refusals) {
        std::vector<double> out;
        const vnbase::Exception e = thrownBy([&] { a->edgeMaxFaceAngle(r.edgs, r.facs1, r.facs2, out, true); });
        EXPECT_EQ(e.getMessage(0), r.key);
        ASSERT_EQ(e.nParams(0), static_cast<int>(r.params.size())) << r.key;
        for (std::size_t k = 0; k < r.params.size(); ++k) {
            EXPECT_EQ(e.getParamFirst(0, static_cast<int>(k)), r.params[k].first) << r.key;
            EXPECT_EQ(e.getParamSecond(0, static_cast<int>(k)), r.params[k].second) << r.key;
        }
        // The result is sized to the edges even when an index is refused. The first case is left
        // out, as its lists differ in length.
        if (r.facs1.size() == r.edgs.size()) {
            EXPECT_EQ(out.size(), r.edgs.size()) << r.key;
        }
    }

    const std::vector<Geom3assemblyFaces> unused;
    // Edge 12 lies in the second block and edge 3 in the first, and one angle cannot span two
    // parts.
    const vnbase::Exception across =
        thrownBy([&] { a->edgeMaxFaceAngleSingle(12, f12a, 3, f12b, true, vngeom::DirAlong, unused); });
    EXPECT_EQ(across.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(across.getDetail(0), "Entities must belong to the same part.");
    const Geom3Part& block = geom3assemblyPart(*a, 1);
    const std::shared_ptr<vngeom::DomAdj> adjacency = block.getDomAdj();
    const auto& partAdj = adjacency->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    // The adjacency passed to the assembly is empty, yet the angle equals the one the part
    // computes from its own edge-face adjacency.
    EXPECT_EQ(a->edgeMaxFaceAngleSingle(12, f12a, 12, f12b, true, vngeom::DirAlong, unused),
              block.edgeMaxFaceAngleSingle(0, f12a - 6, 0, f12b - 6, true, vngeom::DirAlong, partAdj));
}

// A face swap through its part drops the cached adjacency.
TEST(Geom3Assembly, SwapsGoThroughThePartAndDropTheCache)
{
    const auto a = geom3assemblyTwoBlocks();
    const auto cached = a->getDomAdj();
    EXPECT_EQ(a->getDomAdj(), cached);
    // Assembly face 7 is face 1 of the second part; its sides are noted before the swap to compare
    // with afterwards.
    const int up = geom3assemblyPart(*a, 1).getFac(1)->getUpDom();
    const int down = geom3assemblyPart(*a, 1).getFac(1)->getDownDom();
    a->swapFacOrient(7);
    EXPECT_EQ(geom3assemblyPart(*a, 1).getFac(1)->getUpDom(), down);
    EXPECT_EQ(geom3assemblyPart(*a, 1).getFac(1)->getDownDom(), up);
    // The old adjacency is still held by cached, so a different pointer proves that a new one was
    // built.
    EXPECT_NE(a->getDomAdj(), cached);
    Geom3assemblyInts vtx, edg;
    EXPECT_EQ(thrownBy([&] { a->partitionEdgeFromCoord(0, {0.5, 0, 0}, true, vtx, edg); }).getMessage(0),
              "Internal_geometry_error");
}

// The conversion makes a copy of native parts with the same maps and an identity history; the
// assembly keeps its CAD part.
TEST(Geom3Assembly, ConversionOfCadParts)
{
    const auto a = geom3assemblyTwoBlocks(true);
    // One CAD part among the two is enough for the assembly to report a CAD representation.
    EXPECT_TRUE(a->hasCadRep());
    EXPECT_FALSE(geom3assemblyTwoBlocks()->hasCadRep());
    const auto converted = geom3assembly_cast(a->convertToTolvex());
    EXPECT_FALSE(converted->hasCadRep());
    EXPECT_TRUE(a->hasCadRep());
    EXPECT_EQ(converted->getPart2AssIxRef(), a->getPart2AssIxRef());
    EXPECT_EQ(converted->getAss2PartIxRef(), a->getAss2PartIxRef());
    EXPECT_TRUE(converted->getAssocHistory());
    // Part 0 was native already and is still a different object, so the conversion copies it too.
    EXPECT_NE(converted->getPartList()[0].get(), a->getPartList()[0].get());
}

TEST(Geom3Assembly, CastsRefuseOtherObjects)
{
    // An empty planar assembly is an assembly of the wrong dimension. The list also holds a null
    // pointer and a solid part that is no assembly, and they all give the same error.
    const auto a2 = assemblyOf<Geom2Assembly>({});
    std::shared_ptr<Geom> g2 = a2;
    const std::vector<std::function<void()>> refused = {
        [&] { geom3assembly_cast(g2); },
        [&] { geom3assembly_cast(std::shared_ptr<Geom>()); },
        [&] { geom3assembly_cast(static_cast<const Geom&>(*a2)); },
        [&] { geom3assembly_cast(static_cast<GeomAssembly&>(*a2)); },
        [&] { geom3assembly_cast(testassembly::part(testassembly::unitBox(3))); },
    };
    for (std::size_t k = 0; k < refused.size(); ++k) {
        const vnbase::Exception e = thrownBy(refused[k]);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << k;
        EXPECT_EQ(e.getDetail(0), "Geom3Assembly object expected") << k;
    }
    const auto a3 = geom3assemblyTwoBlocks();
    // The reference casts return the very object passed in, so the addresses must match.
    EXPECT_EQ(&geom3assembly_cast(static_cast<GeomAssembly&>(*a3)), a3.get());
    EXPECT_EQ(&geom3assembly_cast(static_cast<const Geom&>(*a3)), a3.get());
}

}  // namespace
