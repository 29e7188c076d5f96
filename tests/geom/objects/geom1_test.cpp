#include "tqgeom/geom1.h"

#include "geom1testing.h"
#include "thrown.h"
#include "tqgeom/adjacencygraph.h"
#include "tqgeom/dom2adj.h"
#include "tqgeom/geom0.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::array<int, 3>>;

// The graphs of adj for the pairs (from[k], to[k]), as entry lists.
std::vector<Entries> graphsOf(const Geom& g, const std::vector<int>& from, const std::vector<int>& to, bool ext)
{
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    g.adj({from, to}, graphs, ext);
    std::vector<Entries> out;
    for (const auto& graph : graphs) {
        EXPECT_FALSE(graph->sorted);
        out.push_back(graph->entries);
    }
    return out;
}

// The two-vertex solid: vertex 0 at 0 (up 1), vertex 1 at 1 (down 1).
std::shared_ptr<Geom1Part> oneDomain() { return partOf(1, {0.0, 1.0}, {{1, 0}, {0, 1}}); }

TEST(Geom1, AnswersFromTheVertexTable)
{
    const auto part = partOf(-1, {0.0, 0.5, 1.0, 2.0}, {{1, 0}, {2, 1}, {0, 2}, {0, 0}});
    EXPECT_EQ(part->getSDim(), 1);
    EXPECT_EQ(part->getNumEdg(), 0);
    const int perDim[][2] = {{0, 4}, {1, 2}, {2, 0}, {-1, 0}};
    for (const auto& [d, n] : perDim)
        EXPECT_EQ(part->getNumEnt(d), n) << d;
    EXPECT_EQ(part->getNumIsolEnt(0), 1);
    EXPECT_EQ(part->getNumIsolEnt(1), 0);
    EXPECT_EQ(Geom1Part().getNumIsolEnt(0), 0);
    EXPECT_TRUE(part->isEntityLinear(1, 0) && part->isEntityLinear(0, 3));
    EXPECT_FALSE(part->isVirtualGeom() || part->isVirtual(1, 0));
    EXPECT_EQ(part->getEdgCrvSense(0), 1);
    EXPECT_EQ(part->getBndMfdSense(0), 1);
    EXPECT_EQ(coordsOf(*part), (std::vector<double>{0.0, 0.5, 1.0, 2.0}));
    Array<double, 2> params(2, 3);
    params.data()[5] = 7.0;
    part->getEdgParam(params);
    EXPECT_EQ(params.dim(1), 3u);
    EXPECT_EQ(params.data()[5], 7.0) << "left as given";

    LinearEntityData data;
    std::vector<std::pair<bool, int>> isol;
    const struct {
        std::function<void()> call;
        const char* key;
    } refused[] = {
        {[&] { part->getLinearEntityData(1, 0, data); }, "Internal_geometry_error"},
        {[&] { part->getVtxIsolDomExt(isol); }, "Internal_geometry_error"},
        {[&] { part->getEdgePolygon(0, false); }, "Unsupported_operation_on_this_type_of_object"},
        {[&] { part->computeEdgePolygons(); }, "Unsupported_operation_on_this_type_of_object"},
        {[&] { part->computeEdgePolygon(0); }, "Unsupported_operation_on_this_type_of_object"},
    };
    for (const auto& r : refused) {
        const auto e = thrownBy(r.call);
        EXPECT_EQ(e.getMessage(0), r.key);
        EXPECT_EQ(e.getFile(0), "geom1");
        EXPECT_EQ(e.getDetail(0), "");
    }
}

TEST(Geom1, EmptyObject)
{
    const Geom1Part empty;
    EXPECT_EQ(empty.getResTol(), 1e-10);
    Array<double, 2> coords(3, 3);
    empty.getVtxCoord(coords);
    EXPECT_EQ(coords.dim(0), 1u);
    EXPECT_EQ(coords.dim(1), 0u);
    Array<int, 2> edgVtx(1, 1);
    empty.getEdgVtx(edgVtx);
    EXPECT_EQ(edgVtx.dim(0), 2u);
    EXPECT_EQ(edgVtx.dim(1), 0u);
    for (const Entries& g : graphsOf(empty, {0, 1, 0, 1}, {0, 1, 1, 0}, true))
        EXPECT_TRUE(g.empty());
    for (int type = -1; type <= 1; ++type)
        empty.checkType(type);
}

TEST(Geom1, DomainToVertexTable)
{
    const struct {
        const char* what;
        std::shared_ptr<Geom1Part> part;
        std::vector<int> table;
    } cases[] = {
        {"two domains", twoDomains(), {0, 1, 1, 2}},
        {"a domain from a later vertex to an earlier one", partOf(1, {0.0, 1.0}, {{0, 1}, {1, 0}}), {1, 0}},
        {"voids skipped", twoDomains(0), {}},
        {"malformed: ends missing", partOf(-1, {0.0, 1.0}, {{2, 0}, {0, 1}}), {-1, 1, 0, -1}},
    };
    for (const auto& c : cases) {
        Array<int, 2> table;
        c.part->getEdgVtx(table);
        EXPECT_EQ(table.dim(0), 2u) << c.what;
        EXPECT_EQ(std::vector<int>(table.data(), table.data() + table.numel()), c.table) << c.what;
    }
}

TEST(Geom1, AdjacencyGraphsOfTwoVertices)
{
    const auto part = oneDomain();
    const std::vector<Entries> graphs = graphsOf(*part, {0, 1, 0, 1}, {0, 1, 1, 0}, false);
    ASSERT_EQ(graphs.size(), 4u);
    EXPECT_EQ(graphs[0], (Entries{{0, 1, 1}, {1, 0, 1}}));
    EXPECT_EQ(graphs[1], (Entries{{0, 1, 1}, {1, 0, 1}})) << "domain 1 meets the exterior once";
    EXPECT_EQ(graphs[2], (Entries{{0, 1, 1}, {1, 0, 1}, {0, 0, -1}, {1, 1, -1}}));
    EXPECT_EQ(graphs[3], (Entries{{1, 0, 1}, {0, 1, 1}, {0, 0, -1}, {1, 1, -1}}));
}

TEST(Geom1, AdjacencyOfVoidsAndOfEqualSides)
{
    const auto voids = twoDomains(0);
    EXPECT_EQ(graphsOf(*voids, {1}, {1}, true)[0],
              (Entries{{-2, -1, 1}, {-2, 0, 1}, {-1, -2, 1}, {-1, 0, 1}, {0, -2, 1}, {0, -1, 1}}));
    EXPECT_TRUE(graphsOf(*voids, {1}, {1}, false)[0].empty()) << "every void is the exterior";
    EXPECT_TRUE(graphsOf(*voids, {0}, {0}, true)[0].empty()) << "no domain between the vertices";
    EXPECT_EQ(graphsOf(*voids, {0}, {1}, false)[0], (Entries{{0, 0, 2}, {1, 0, 2}, {2, 0, 2}}));

    // Vertex 1 has domain 1 on both sides.
    const auto same = partOf(-1, {0.0, 1.0, 2.0}, {{1, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(graphsOf(*same, {0}, {1}, true)[0], (Entries{{0, 1, 1}, {2, 0, 1}, {0, 0, -1}, {2, 1, -1}, {1, 1, 2}}));
}

TEST(Geom1, IllegalPairKeepsEarlierGraphs)
{
    const auto part = twoDomains();
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs(5);
    const auto e = thrownBy([&] { part->adj({{0, 1, 0}, {0, 1, 2}}, graphs, true); });
    EXPECT_EQ(e.getMessage(0), "Illegal_domain_type_in_adjacency_algorithm");
    EXPECT_EQ(e.getFile(0), "geom1");
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(graphs[0]->entries.size(), 4u);

    const auto sizes = thrownBy([&] { part->adj({{0, 1}, {0}}, graphs, true); });
    EXPECT_EQ(sizes.getMessage(0), "Input_parameters_has_incompatible_sizes");
    EXPECT_TRUE(graphs.empty());
}

TEST(Geom1, AdjacencyObject)
{
    // Two solids [0, 1] and [2, 3] with the void between them.
    const auto part = partOf(1, {0.0, 1.0, 2.0, 3.0}, {{1, 0}, {-1, 1}, {2, -1}, {0, 2}});
    const auto full = std::dynamic_pointer_cast<vngeom::Dom2Adj>(part->getDomAdj());
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getSDim(), 1);
    EXPECT_EQ(full->getNumConComp(), 2);
    EXPECT_EQ(part->getNumConComp(), 2);
    EXPECT_EQ(twoDomains()->getNumConComp(), 1);

    const auto partial = std::dynamic_pointer_cast<vngeom::Dom2Adj>(part->getDomAdjPartial({{0}, {1}, {0}}));
    ASSERT_NE(partial, nullptr);
    const auto& lists = partial->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0].size(), 2);
}

TEST(Geom1, TypeCheck)
{
    const auto isolatedLast = partOf(-1, {0.0, 1.0, 2.0}, {{1, 0}, {0, 1}, {0, 0}});
    const struct {
        std::shared_ptr<Geom1Part> part;
        int type;
        const char* name;
        const char* value;
    } refused[] = {
        {twoDomains(), 0, "Point objects must not contain domains: Vertex", "0"},
        {isolatedLast, 1, "Solid objects must not contain isolated vertices: Vertex", "2"},
        {twoDomains(), 5, "Invalid geometry object type", "5"},
        {twoDomains(), -2, "Invalid geometry object type", "-2"},
    };
    for (const auto& r : refused) {
        const int before = r.part->getType();
        const auto e = thrownBy([&] { r.part->setType(r.type); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getFile(0), "geom1");
        ASSERT_EQ(e.nParams(0), 1);
        EXPECT_EQ(e.getParamFirst(0, 0), r.name);
        EXPECT_EQ(e.getParamSecond(0, 0), r.value);
        EXPECT_EQ(r.part->getType(), before) << "a refused type is not stored";
    }
    isolatedLast->setType(-1);
    twoDomains(0)->checkType(0);
}

TEST(Geom1, CheckedCasts)
{
    const std::shared_ptr<Geom> part = twoDomains();
    EXPECT_EQ(geom1_cast(part), part);
    EXPECT_EQ(&geom1_cast(*part), part.get());
    EXPECT_EQ(geom1_const_ptr_cast(std::shared_ptr<const Geom>(part)), part);
    EXPECT_EQ(geom1part_cast(part), part);

    const std::shared_ptr<Geom> point = std::make_shared<Geom0>(0, 1, 0.0);
    const struct {
        std::function<void()> cast;
        const char* source;
        const char* detail;
    } refused[] = {
        {[&] { geom1_cast(point); }, "geom1", "Geom1 object expected"},
        {[&] { geom1_cast(*point); }, "geom1", "Geom1 object expected"},
        {[&] { geom1_const_ptr_cast(point); }, "geom1", "Geom1 object expected"},
        {[&] { geom1_cast(std::shared_ptr<Geom>()); }, "geom1", "Geom1 object expected"},
        {[&] { geom1_const_ptr_cast(nullptr); }, "geom1", "Geom1 object expected"},
        {[&] { geom1part_cast(point); }, "geom1part", "Geom1Part object expected"},
        {[&] { geom1part_cast(nullptr); }, "geom1part", "Geom1Part object expected"},
    };
    for (const auto& r : refused) {
        const auto e = thrownBy(r.cast);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getFile(0), r.source);
        EXPECT_EQ(e.getDetail(0), r.detail);
    }
}

}  // namespace
