#include "../base/standinkernel.h"
#include "../base/testassembly.h"
#include "../virtual_topology/virtualentgeomtesting.h"
#include "../virtual_topology/virtualtopotesting.h"
#include "geom2virtualtesting.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/initializegeom.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace geom2virtualdel_test {

using namespace virtualenttesting;
using Ints = std::vector<int>;
using Lists = std::vector<Ints>;

// A stand-in part that answers the explicit extraction by keeping the listed entities (domains
// from 1), each dimension renumbered in increasing old index, a side or vertex region whose
// domain is gone becoming the exterior; no domains are fused.
class KeepingPart : public Tolvex2Part {
public:
    explicit KeepingPart(const Tolvex2Part& part) : Tolvex2Part(part) {}

    // Works in the order domains, vertices, edges, because a vertex or edge can be written only
    // once the new numbers of what it refers to are known. New numbers follow the order of the
    // lists in ents, so these must be sorted for the numbering to keep the old order. The maps run
    // from new index to old.
    std::shared_ptr<Geom> extractEntitiesExplicit(const Lists& ents, Lists& maps, Lists& domMaps) const override
    {
        const tqtolvexgeom::PartTables& t = getTables();
        tqtolvexgeom::PartTables kept;
        std::map<int, int> vertices, domains;
        // Slot 0 stands for the exterior, so the first kept domain gets number 1. For ents[2] =
        // {1, 3}, domain 1 stays 1, domain 3 becomes 2, and domMaps is {{}, {1}, {3}}.
        domMaps.assign(1, {});
        for (int d : ents[2]) {
            domains[d] = static_cast<int>(domMaps.size());
            domMaps.push_back({d});
        }
        // The count is tested first because operator[] would insert a missing domain.
        const auto region = [&domains](int r) { return domains.count(r) ? domains[r] : 0; };
        for (int v : ents[0]) {
            vertices[v] = static_cast<int>(kept.vertices.size());
            kept.vertices.push_back(t.vertices[static_cast<std::size_t>(v)]);
            kept.vertices.back().region = region(kept.vertices.back().region);
        }
        for (int e : ents[1]) {
            tqtolvexgeom::PartTables::Edge edge = t.edges[static_cast<std::size_t>(e)];
            // The lookup with at throws when an edge is kept without one of its end vertices, so
            // ents[0] must hold the ends of the edges in ents[1].
            edge.start = vertices.at(edge.start);
            edge.end = vertices.at(edge.end);
            edge.up = region(edge.up);
            edge.down = region(edge.down);
            kept.edges.push_back(edge);
        }
        kept.numDomains = static_cast<int>(ents[2].size());
        maps = {ents[0], ents[1]};
        // The result is again a KeepingPart, so a second extraction from it runs this override
        // too.
        return std::make_shared<KeepingPart>(*Tolvex2Part::fromTables(std::move(kept)));
    }
};

// Wraps a copy of the part, so that extractEntitiesExplicit called on the real geometry reaches
// the override above.
std::shared_ptr<Geom2Virtual> virtualOver(const std::shared_ptr<Tolvex2Part>& part)
{
    auto geom = std::make_shared<Geom2Virtual>();
    geom->initVirtual(std::make_shared<KeepingPart>(*part));
    return geom;
}

Ints countsOf(const Geom& geom)
{
    Ints counts;
    geom.getNEnt(counts);
    return counts;
}

// "" when every real entity's virtual index is the first current entity holding it (-1 for
// none), else the first that differs.
std::string realToVirtualMismatch(const Geom2Virtual& geom)
{
    const vngeom::VirtualTopo& topo = geom.virtualTopoConstRef();
    const Geom& real = geom.geomRealConstRef().geomReal();
    for (int d = 0; d <= 2; ++d) {
        // Holders are derived from the virtual side alone: the entities are walked in rising index
        // and a slot is filled only while it is still -1, so a real entity found in virtual 0 and
        // 3 is held by 0.
        Ints holder(static_cast<std::size_t>(real.getNumEnt(d)), -1);
        vngeom::VirtualTopo::RealEntList reals;
        for (int i = 0; i < geom.getNumEnt(d); ++i) {
            reals.clear();
            topo.getRealEnt(d, i, reals, false);
            for (const auto& [r, dir] : reals)
                if (r >= 0 && static_cast<std::size_t>(r) < holder.size() && holder[static_cast<std::size_t>(r)] < 0)
                    holder[static_cast<std::size_t>(r)] = i;
        }
        // Real entities that no virtual entity holds are compared as well, and must map to -1.
        for (int r = 0; r < real.getNumEnt(d); ++r)
            if (topo.getVirtualEntIx(d, r) != holder[static_cast<std::size_t>(r)])
                return "dimension " + std::to_string(d) + " real " + std::to_string(r) + " maps to " +
                       std::to_string(topo.getVirtualEntIx(d, r)) + ", held by " +
                       std::to_string(holder[static_cast<std::size_t>(r)]);
    }
    return "";
}

// The options of one deletion: integer lists, strings and integers by key.
struct Options {
    std::map<std::string, Ints> lists;
    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;
};

// The warning vertices of del with the options, the lists and strings unchecked as from Java.
Ints deleteWith(Geom2Virtual& geom, const Options& o)
{
    vnbase::Prop in, out;
    for (const auto& [key, value] : o.lists)
        in.init(key, value);
    for (const auto& [key, value] : o.strings)
        in.init(key, value);
    for (const auto& [key, value] : o.ints)
        in.set(key, value);
    // An exception from del passes through to the caller, which is how the refusal test gets its
    // key.
    geom.del(in, out);
    return out.getVectorInt("warningvertices");
}

class Geom2VirtualDel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

TEST_F(Geom2VirtualDel, SelectionCompletedIntoAValidGeometry)
{
    struct Case {
        const char* name;
        std::shared_ptr<Tolvex2Part> (*part)();
        Options options;
        Ints counts, warnings;
    };
    const auto threeSquares = [] { return squaresInRow(3); };
    // Counts are vertices, edges, domains; three squares start at 8, 10, 3. Without both inner
    // edges, 8 edges and 1 domain are left. Domain 1 takes only itself with deladjent 0, but
    // otherwise also 3 edges and 2 vertices: 6, 7, 2. Vertex 1 lies on three edges, so it stays
    // and is returned as a warning, while the two edges at vertex 0 become one: 7, 9, 3. In the
    // last case vertex 7 is still found by its old number after domain 3 has gone.
    const std::vector<Case> cases = {
        {"nothing", rectangle, {}, {4, 4, 1}, {}},
        {"boundary edge with its domain", rectangle, {{{"edge", {0}}}, {}, {}}, {4, 3, 0}, {}},
        {"edge between two domains", twoSquares, {{{"edge", {1}}}, {}, {}}, {6, 6, 1}, {}},
        {"every inner edge", threeSquares, {{}, {{"edge", "all"}}, {}}, {8, 8, 1}, {}},
        {"domain without its edges", threeSquares, {{{"subdomain", {1}}}, {}, {{"deladjent", 0}}}, {8, 10, 2}, {}},
        {"domain with its own edges and vertices", threeSquares, {{{"subdomain", {1}}}, {}, {}}, {6, 7, 2}, {}},
        {"vertices: three edges warned, two joined", threeSquares, {{{"point", {1, 0}}}, {}, {}}, {7, 9, 3}, {1}},
        {"vertex whose edges all go", rectangleWithSegment, {{{"edge", {4}}, {"point", {4}}}, {}, {}}, {4, 4, 1}, {}},
        {"vertex joined after a deletion moved it", threeSquares, {{{"subdomain", {3}}, {"point", {7}}}, {}, {}},
         {5, 6, 2}, {}},
    };
    for (const Case& c : cases) {
        const auto geom = virtualOver(c.part());
        EXPECT_EQ(deleteWith(*geom, c.options), c.warnings) << c.name;
        EXPECT_EQ(countsOf(*geom), c.counts) << c.name;
        // Even the case with no options leaves a history behind.
        EXPECT_NE(geom->getAssocHistory(), nullptr) << c.name;
        // The real geometry loses the unused entities and is renumbered; the map follows.
        EXPECT_EQ(realToVirtualMismatch(*geom), "") << c.name;
    }
}

TEST_F(Geom2VirtualDel, RefusedSelectionsLeaveTheObjectUnchanged)
{
    struct Case {
        Options options;
        const char* key;
    };
    // The rectangle has domain 1, vertices 0 to 3 and edges 0 to 3, so 2 and 4 are the first
    // numbers past the end, and domain 0 is refused as well. In {0, -1} the valid edge 0 must not
    // go before the bad index is met.
    const std::vector<Case> cases = {
        {{{{"subdomain", {0}}}, {}, {}}, "Domain_index_out_of_range"},
        {{{{"subdomain", {2}}}, {}, {}}, "Domain_index_out_of_range"},
        {{{{"point", {4}}}, {}, {}}, "Vertex_index_out_of_range"},
        {{{}, {{"point", "all"}}, {}}, "Internal_geometry_error"},
        {{{{"face", {0}}}, {}, {}}, "Unknown_or_unsupported_property"},
        {{{{"edge", {4}}}, {}, {}}, "Edge_index_not_valid"},
        {{{{"edge", {0, -1}}}, {}, {}}, "Edge_index_not_valid"},
    };
    for (const Case& c : cases) {
        const auto geom = virtualOver(rectangle());
        // Taken before the call: the counts alone would miss an edge that was rebuilt while the
        // number stayed 4.
        const Texts edges = fullTexts(geom->virtualTopoConstRef(), 1);
        EXPECT_EQ(thrownKey([&] { deleteWith(*geom, c.options); }), c.key);
        EXPECT_EQ(countsOf(*geom), (Ints{4, 4, 1})) << c.key;
        EXPECT_EQ(fullTexts(geom->virtualTopoConstRef(), 1), edges) << c.key;
    }
}

TEST_F(Geom2VirtualDel, CoercedToPointsOrEdges)
{
    vnbase::Prop in, out;
    const auto points = virtualOver(rectangle());
    points->coerce(0, in, out);
    EXPECT_EQ(countsOf(*points), (Ints{4, 0, 0}));

    // The rectangle and a vertex on no edge outside it.
    const auto withVertex = linePart({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {6, 6}},
                                     {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}}, 1);
    const auto edges = virtualOver(withVertex);
    // The lone vertex goes too: five vertices become 4, the ends of the four edges.
    edges->coerce(1, in, out);
    EXPECT_EQ(countsOf(*edges), (Ints{4, 4, 0}));

    for (int dim : {3, -2}) {
        const auto geom = virtualOver(rectangle());
        try {
            geom->coerce(dim, in, out);
            ADD_FAILURE() << dim;
        } catch (const vnbase::Exception& e) {
            EXPECT_EQ(e.getMessage(0), "Internal_error_geometry_decomposition");
            EXPECT_EQ(e.getDetail(0), "Invalid from/to range in coercion");
        }
        EXPECT_EQ(countsOf(*geom), (Ints{4, 4, 1}));
    }
}

TEST_F(Geom2VirtualDel, AGeometryOfOnePartIsItsOnlyPart)
{
    // Parts count from 0, so 1 is already out of range here, and the extraction of part 0 maps the
    // edges to themselves.
    const auto geom = virtualOver(rectangle());
    Lists maps;
    EXPECT_EQ(thrownKey([&] { geom->extractPart(1, maps); }), "Internal_geometry_error");
    EXPECT_EQ(geom->extractPart(0, maps)->getNumEdg(), geom->getNumEdg());
    EXPECT_EQ(maps[1], (Ints{0, 1, 2, 3}));
}

using Geom2VirtualExtraction = StandInKernelTest;

// The arc-length flags of the first count edges.
std::vector<bool> arcLengthFlags(const Geom2Virtual& geom, int count)
{
    std::vector<bool> out;
    for (int e = 0; e < count; ++e)
        out.push_back(geom.useArcLengthParameters(e));
    return out;
}

TEST_F(Geom2VirtualExtraction, ExtractedEdgesKeepTheirArcLengthFlags)
{
    // The bottom's first two unit edges joined: composite edge 0 of length 2.
    auto source = geom2VirtualOver(splitBottomRectangle());
    // Six flags for the six real edges: 0 and 1 become edge 0 and the others move down by one,
    // real edge 3 to edge 2.
    joinEdges(*source, {1, 1, 0, 0, 0, 0}, false);
    ASSERT_EQ(arcLengthFlags(*source, 5), (std::vector<bool>{true, false, false, false, false}));

    Lists maps;
    // Asked for as {2, 0}, the edges come out in rising old index, so the composite is new edge 0
    // and the flags must follow that order. The two edges share no vertex, hence 4 vertices.
    const auto edges = geom2virtual_cast(source->extractEntities(1, {2, 0}, maps));
    EXPECT_EQ(maps[1], (Ints{0, 2}));
    EXPECT_EQ(countsOf(*edges), (Ints{4, 2, 0}));
    EXPECT_EQ(arcLengthFlags(*edges, 2), (std::vector<bool>{true, false}));
    Array<double, 2> params;
    edges->getEdgParam(params);
    EXPECT_DOUBLE_EQ(params(1, 0), 2.0) << "the composite evaluated by arc length";

    std::shared_ptr<Geom2> sub;
    Ints edgeMap, vtxMap;
    // Domain 1 is the whole object, so both maps are the identity, and the result refers to the
    // same real geometry instead of a copy.
    source->getSubReps({1}, sub, edgeMap, vtxMap);
    const Geom2Virtual& domain = geom2virtual_cast(*sub);
    EXPECT_EQ(edgeMap, (Ints{0, 1, 2, 3, 4}));
    EXPECT_EQ(vtxMap, (Ints{0, 1, 2, 3, 4}));
    EXPECT_EQ(arcLengthFlags(domain, 5), arcLengthFlags(*source, 5));
    EXPECT_EQ(domain.geomRealConstPtr(), source->geomRealConstPtr()) << "shared";

    EXPECT_EQ(thrownKey([&] { source->getSubReps({2}, sub, edgeMap, vtxMap); }), "Invalid_entity_number");
    EXPECT_EQ(countsOf(*source), (Ints{5, 5, 1}));
}

TEST_F(Geom2VirtualExtraction, PartOfAnAssemblyWithItsTopology)
{
    // Unit squares at x = 0 and x = 2; the second's edges 4 and 5 joined through vertex 5.
    auto assembly = assemblyOf<Geom2Assembly>({testassembly::part(tqtolvexgeom::rectangleTables(0, 0, 1, 1)),
                                               testassembly::part(tqtolvexgeom::rectangleTables(2, 0, 3, 1))});
    auto geom = std::make_shared<Geom2Virtual>();
    geom->initVirtual(assembly);
    joinEdges(*geom, {0, 0, 0, 0, 1, 1, 0, 0}, false);

    Lists maps;
    const auto part = geom2virtual_cast(geom->extractPart(1, maps));
    EXPECT_FALSE(part->isAssembly());
    EXPECT_EQ(countsOf(*part), (Ints{3, 3, 1}));
    EXPECT_EQ(countsOf(part->geomRealConstRef().geomReal()), (Ints{4, 4, 1}));
    EXPECT_EQ(maps[2], (Ints{-1, 1}));
    // The composite held real edges 4 and 5 in the assembly; less the 4 edges of the first part
    // they are 0 and 1 here.
    EXPECT_EQ(fullTexts(part->virtualTopoConstRef(), 1)[0], "Comp 2 Real 0 1 Real 1 1 ");
    EXPECT_TRUE(part->useArcLengthParameters(0));
    EXPECT_EQ(part->getType(), 2);
    EXPECT_EQ(countsOf(*geom), (Ints{7, 7, 2}));
}

}  // namespace geom2virtualdel_test
