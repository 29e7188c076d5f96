/*
 * Checks how a 2D assembly renumbers the entities of its parts, extracts part of itself, and
 * refuses wrong input. Most checks use two unit squares: edges and vertices 0 to 3 belong to the
 * first, edges 4 to 7 and vertices 4 to 8 to the second, and both share the outer side 0. The
 * tables are read in these numbers, getSubReps returns the lists leading back to them, and the
 * casts must give the very object they were handed.
 */
#include "tqgeom/geom2assembly.h"

#include "../base/testassembly.h"
#include "thrown.h"
#include "tqgeom/geom3assembly.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Geom2assemblyInts = std::vector<int>;

// Copies the storage in memory order, which puts the two values of one edge next to each other.
Geom2assemblyInts geom2assemblyFlat(const Array<int, 2>& a) { return {a.data(), a.data() + a.numel()}; }

// The unit squares at x = 0 and x = 2, the second holding an isolated vertex in its domain.
std::shared_ptr<Geom2Assembly> geom2assemblyTwoSquares()
{
    auto second = tqtolvexgeom::rectangleTables(2, 0, 3, 1);
    // Region 1 is the number within this part; in the assembly it becomes domain 2.
    second.vertices.push_back({{2.5, 0.5, 0}, 1});
    return assemblyOf<Geom2Assembly>({testassembly::part(tqtolvexgeom::rectangleTables(0, 0, 1, 1)),
                                      testassembly::part(second)});
}

// The tables in assembly numbers: the outer side 0, the second square's edges on domain 2, its
// vertices from 4 on, the isolated vertex in domain 2.
TEST(Geom2Assembly, TablesInAssemblyNumbers)
{
    const auto a = geom2assemblyTwoSquares();
    ASSERT_EQ(a->getNumEdg(), 8);
    Array<int, 2> table;
    a->getUpDownExt(table);
    // The first part has one domain, so domain 1 of the second is shifted to 2. The outer side 0
    // is not shifted.
    EXPECT_EQ(geom2assemblyFlat(table), (Geom2assemblyInts{0, 1, 0, 1, 0, 1, 0, 1, 0, 2, 0, 2, 0, 2, 0, 2}));
    a->getEdgVtx(table);
    EXPECT_EQ(geom2assemblyFlat(table), (Geom2assemblyInts{0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4}));
    std::vector<std::pair<bool, int>> isolated;
    a->getVtxIsolDomExt(isolated);
    // One entry per vertex, 4 + 5 = 9. A vertex on an edge has false and -1 instead of a domain.
    ASSERT_EQ(isolated.size(), 9u);
    EXPECT_EQ(isolated[8], std::make_pair(true, 2));
    EXPECT_EQ(isolated[0], std::make_pair(false, -1));
    EXPECT_EQ(a->getSDim(), 2);
    EXPECT_FALSE(a->isVirtualGeom());
}

// The sub-representation of a domain of the second part, in assembly numbers; bad lists refused.
TEST(Geom2Assembly, SubRepresentationsOfOnePart)
{
    const auto a = geom2assemblyTwoSquares();
    std::shared_ptr<Geom2> sub;
    Geom2assemblyInts edges, vtxs;
    a->getSubReps({2}, sub, edges, vtxs);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->getNumEdg(), 4);
    EXPECT_EQ(edges, (Geom2assemblyInts{4, 5, 6, 7}));
    // Vertex 8 is listed although no edge of the sub-representation touches it, because it lies in
    // the domain.
    EXPECT_EQ(vtxs, (Geom2assemblyInts{4, 5, 6, 7, 8}));

    // No domain at all, a negative one, one past the last domain 2, and two valid domains from
    // different parts.
    const std::pair<Geom2assemblyInts, const char*> refused[] = {
        {{}, "Invalid domain index."},
        {{-4}, "Invalid domain index."},
        {{3}, "Invalid domain index."},
        {{1, 2}, "Domains belong to different parts."},
    };
    for (const auto& c : refused) {
        const vnbase::Exception e = thrownBy([&] { a->getSubReps(c.first, sub, edges, vtxs); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << c.second;
        EXPECT_EQ(e.getDetail(0), c.second);
    }
}

// The refusals of the class and its casts.
TEST(Geom2Assembly, RefusalsAndCasts)
{
    const auto a = geom2assemblyTwoSquares();
    Geom2assemblyInts vtx, edg;
    // Edge 0 and its coordinate are valid, so the refusal concerns the operation on an assembly
    // itself.
    EXPECT_EQ(thrownBy([&] { a->partitionEdgeFromCoord(0, {0.5, 0}, true, vtx, edg); }).getMessage(0),
              "Internal_geometry_error");
    const vnbase::Exception part3 = thrownBy([&] { a->setPart(0, testassembly::part(testassembly::unitBox(3))); });
    EXPECT_EQ(part3.getDetail(0), "Geom2Part object expected");
    const auto square = testassembly::part(testassembly::unitBox(2));
    a->setPart(1, square);
    // Equal addresses show that the assembly holds the given object and not a copy.
    EXPECT_EQ(a->getPart(1).get(), dynamic_cast<GeomPart*>(square.get()));

    const auto a3 = assemblyOf<Geom3Assembly>({});
    // The same two assemblies seen through their GeomAssembly base, which has cast overloads of
    // its own.
    std::shared_ptr<GeomAssembly> mixin3 = a3, mixin2 = a;
    // A part, a null pointer and a 3D assembly are refused alike, whether passed as pointer or
    // reference and through either base.
    const std::vector<std::function<void()>> refusedCasts = {
        [&] { geom2assembly_cast(square); },
        [&] { geom2assembly_cast(std::shared_ptr<Geom>()); },
        [&] { geom2assembly_cast(static_cast<const Geom&>(*square)); },
        [&] { geom2assembly_cast(*static_cast<Geom*>(a3.get())); },
        [&] { geom2assembly_cast(mixin3); },
        [&] { geom2assembly_cast(static_cast<GeomAssembly&>(*a3)); },
    };
    for (std::size_t k = 0; k < refusedCasts.size(); ++k) {
        const vnbase::Exception e = thrownBy(refusedCasts[k]);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << k;
        EXPECT_EQ(e.getDetail(0), "Geom2Assembly object expected") << k;
    }
    // The accepted casts cover the same forms and keep the object's identity.
    EXPECT_EQ(geom2assembly_cast(std::shared_ptr<Geom>(a)), a);
    EXPECT_EQ(&geom2assembly_cast(static_cast<const Geom&>(*a)), a.get());
    EXPECT_EQ(geom2assembly_cast(mixin2), a);
    EXPECT_EQ(&geom2assembly_cast(static_cast<GeomAssembly&>(*a)), a.get());
}

}  // namespace
