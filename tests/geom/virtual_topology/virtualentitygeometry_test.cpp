/*
 * Exercises the virtual entities (real, composite, ignored, collapsed, merged vertex and merged
 * edge) on small parts with known numbering. The tests cut edges, measure them, reverse them,
 * collapse or split entities, and check which kinds refuse which operation. Cuts go through a
 * GeomRealCopyWrapper, which leaves the given part alone and holds a modified copy once a new
 * vertex is needed. Results are mostly compared as text, while pointer comparisons tell whether an
 * entity was changed in place, shared or replaced.
 */
#include "virtualentgeomtesting.h"

#include "thrown.h"
#include "tqarray/array.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geomreal.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
// One cut of edge 0 of the rectangle and what it must produce. The part has vertices and edges 0
// to 3, so new ones are numbered from 4. In edgMap, -1 stands for an edge that was not cut, and
// another value names the edge a piece came from: {0, -1, -1, -1, 0} says that edges 0 and 4 are
// both pieces of edge 0.
struct Partition {
    std::vector<double> params;
    bool atStart;
    bool atEnd;
    Texts vtxEnts;
    Texts edgEnts;
    std::vector<int> vtxMap;
    std::vector<int> edgMap;
    int copyEdges;  // 0: no copy made
};

TEST(VirtualEntGeometry, RealEdgePartitionAtRelativePositions)
{
    // Positions are fractions of the edge, not lengths: 1.0 meets the end vertex although the edge
    // has length 4. In the second case 0.0 and 1.0 fall on vertices 0 and 1, so 0.5 alone creates
    // a vertex, number 4, and the edge is cut into edges 0 and 4.
    const std::vector<Partition> cases = {
        {{0.5}, false, false, {"Real 4 "}, {"Real 0 ", "Real 4 "}, {-1, -1, -1, -1, -1}, {0, -1, -1, -1, 0}, 5},
        {{0.0, 0.5, 1.0}, true, true, {"Real 0 ", "Real 4 ", "Real 1 "}, {"Real 0 ", "Real 4 "},
         {-1, -1, -1, -1, -1}, {0, -1, -1, -1, 0}, 5},
        {{0.25, 0.5}, false, false, {"Real 4 ", "Real 5 "}, {"Real 0 ", "Real 4 ", "Real 5 "},
         {-1, -1, -1, -1, -1, -1}, {0, -1, -1, -1, 0, 0}, 6},
        {{0.0}, true, false, {"Real 0 "}, {"Real 0 "}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, 0},
        {{1.0}, false, true, {"Real 1 "}, {"Real 0 "}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, 0},
    };
    for (const Partition& c : cases) {
        const auto part = rectangle();
        GeomRealCopyWrapper geom(*part);
        const Array<int, 2> edgVtx = edgVtxOf(*part);
        // The flags work both ways: set on entry, they allow a position to snap to that end; on
        // return they tell whether one did.
        bool atStart = true, atEnd = true;
        EntList vtxEnts, edgEnts;
        // Both maps start with one entry per existing entity and grow by one for each entity
        // added.
        std::vector<int> vtxMap(4, -1), edgMap(4, -1);
        vngeom::RealEnt edge(0);
        edge.partitionEdgeFromParam(c.params, geom, edgVtx, atStart, atEnd, 1e-6, vtxEnts, edgEnts, vtxMap, edgMap);

        const std::string label = "first position " + std::to_string(c.params[0]);
        EXPECT_EQ(atStart, c.atStart) << label;
        EXPECT_EQ(atEnd, c.atEnd) << label;
        EXPECT_EQ(textsOf(vtxEnts), c.vtxEnts) << label;
        EXPECT_EQ(textsOf(edgEnts), c.edgEnts) << label;
        EXPECT_EQ(vtxMap, c.vtxMap) << label;
        EXPECT_EQ(edgMap, c.edgMap) << label;
        EXPECT_EQ(part->getNumEdg(), 4) << label;
        if (c.copyEdges == 0) {
            EXPECT_EQ(geom.getCopy(), nullptr) << label;
            // The uncut edge must still come back as a separate object, since the list shares
            // ownership and edge lives on the stack.
            EXPECT_NE(edgEnts[0].get(), &edge) << label;
        } else {
            ASSERT_NE(geom.getCopy(), nullptr) << label;
            EXPECT_EQ(geom.getCopy()->geomReal().getNumEdg(), c.copyEdges) << label;
        }
    }
}

TEST(VirtualEntGeometry, PartitionFlagsStayClearWhenNotAllowed)
{
    // The tolerance reaches 0.25 of the edge: without the flags the ends cannot snap, and one
    // position cannot fall on both ends.
    const auto part = rectangle();
    GeomRealCopyWrapper geom(*part);
    bool atStart = true, atEnd = true;
    EntList vtxEnts, edgEnts;
    std::vector<int> vtxMap, edgMap;
    vngeom::RealEnt(1).partitionEdgeFromParam({0.1}, geom, edgVtxOf(*part), atStart, atEnd, 0.5, vtxEnts, edgEnts,
                                              vtxMap, edgMap);
    // The edge has length 2, so a tolerance of 0.5 spans a fraction of 0.25. Position 0.1 is
    // within that of the start but not of the end, and vertex 1 is reused.
    EXPECT_TRUE(atStart);
    EXPECT_FALSE(atEnd);
    EXPECT_EQ(textsOf(vtxEnts), (std::vector<std::string>{"Real 1 "}));

    // Here just the end may snap. Position 0.9 is 0.1 short of it, within the 0.25, so vertex 2 is
    // reused and again no copy is made.
    atStart = false;
    atEnd = true;
    vtxEnts.clear();
    vngeom::RealEnt(1).partitionEdgeFromParam({0.9}, geom, edgVtxOf(*part), atStart, atEnd, 0.5, vtxEnts, edgEnts,
                                              vtxMap, edgMap);
    EXPECT_FALSE(atStart);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(textsOf(vtxEnts), (std::vector<std::string>{"Real 2 "}));
    EXPECT_EQ(geom.getCopy(), nullptr);
}

TEST(VirtualEntGeometry, PartitionWithoutPositionsIsRefusedUntouched)
{
    const auto part = rectangle();
    GeomRealCopyWrapper geom(*part);
    bool atStart = true, atEnd = true;
    // The entry Real 9 is a marker: clearing the list or adding to it before the refusal would
    // change its size.
    EntList vtxEnts{real(9)}, edgEnts;
    std::vector<int> vtxMap(4, -1), edgMap(4, -1);
    const vnbase::Exception e = thrownBy([&] {
        vngeom::RealEnt(0).partitionEdgeFromParam({}, geom, edgVtxOf(*part), atStart, atEnd, 1e-6, vtxEnts, edgEnts,
                                                  vtxMap, edgMap);
    });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(e.getFile(0), "virtualentity");
    EXPECT_EQ(geom.getCopy(), nullptr);
    EXPECT_TRUE(atStart && atEnd);
    EXPECT_EQ(vtxEnts.size(), 1u);
    EXPECT_TRUE(edgEnts.empty());
    EXPECT_EQ(vtxMap, std::vector<int>(4, -1));
}

TEST(VirtualEntGeometry, PartitionAtParametersPerRealEdge)
{
    struct Case {
        Ent ent;
        std::map<int, std::vector<double>> params;
        std::vector<std::string> vtxEnts;
        std::string replacement;
        std::vector<int> edgMap;
    };
    // The parameters are keyed by real edge number. An entity that does not contain the edge comes
    // back as an equal new object, as with key 2 against Real 0. An ignored edge stays ignored,
    // and the composite of its pieces takes the place of what it hides.
    const std::vector<Case> cases = {
        {real(0), {{0, {0.25, 0.5}}}, {"Real 4 ", "Real 5 "}, "Comp 3 Real 0 1 Real 4 1 Real 5 1 ", {0, -1, -1, -1, 0, 0}},
        {real(0), {{2, {0.5}}}, {}, "Real 0 ", {-1, -1, -1, -1}},
        {igno(real(1)), {{1, {0.5}}}, {"Real 4 "}, "Igno Comp 2 Real 1 1 Real 4 1 ", {-1, 1, -1, -1, 1}},
        {std::make_shared<vngeom::IgnoEnt>(), {{1, {0.5}}}, {}, "Igno - ", {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        const auto part = rectangle();
        GeomRealCopyWrapper geom(*part);
        EntList vtxEnts;
        Ent replacement;
        std::vector<int> vtxMap(4, -1), edgMap(4, -1);
        c.ent->partitionVertexEdge(c.params, 1, geom, vtxEnts, replacement, vtxMap, edgMap);
        EXPECT_EQ(textsOf(vtxEnts), c.vtxEnts) << c.replacement;
        ASSERT_NE(replacement, nullptr);
        EXPECT_EQ(textOf(*replacement), c.replacement);
        EXPECT_NE(replacement, c.ent);
        EXPECT_EQ(edgMap, c.edgMap) << c.replacement;
        // Two cuts give 4 + 2 = 6 entries; without a cut the map keeps its four and no copy is
        // made.
        EXPECT_EQ(vtxMap.size(), 4 + c.vtxEnts.size()) << c.replacement;
        EXPECT_EQ(geom.getCopy() != nullptr, !c.vtxEnts.empty()) << c.replacement;
        EXPECT_EQ(part->getNumEdg(), 4);
    }
}

TEST(VirtualEntGeometry, EdgeLengths)
{
    const auto part = rectangle();
    const GeomReal& geom = *part;
    struct Case {
        Ent ent;
        double length;
    };
    // A collapsed member counts as zero, so the composite measures 4 + 0 + 4 = 8. The merged edge
    // gives 2, the length of its first member, and not the sum 6.
    const std::vector<Case> cases = {
        {real(0), 4},
        {real(1), 2},
        {comp({real(0), coll(real(1)), real(2)}, {along, along, against}), 8},
        {comp({coll(real(0)), coll(real(1))}, {along, along}), 0},
        {merE({real(1), real(0)}, {1, -1}), 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.ent->getEdgeLength(geom), c.length, 1e-9) << textOf(*c.ent);
}

TEST(VirtualEntGeometry, OrientationSwaps)
{
    // Reversing a composite changes its own list and not the part, so it can name edges 4 and 7,
    // which the rectangle lacks. The order of the members is reversed and each direction flipped,
    // and a second swap restores both.
    const auto composite = comp({real(4), real(7)}, {along, against});
    const auto part = rectangle();
    composite->swapEdgOrient(*part);
    EXPECT_EQ(textOf(*composite), "Comp 2 Real 7 1 Real 4 -1 ");
    composite->swapEdgOrient(*part);
    EXPECT_EQ(textOf(*composite), "Comp 2 Real 4 1 Real 7 -1 ");
    const auto solid = block();
    // As a face composite it keeps the order of its members, since faces form no chain, and flips
    // just the directions.
    composite->swapFacOrient(*solid);
    EXPECT_EQ(textOf(*composite), "Comp 2 Real 4 -1 Real 7 1 ");
    EXPECT_EQ(edgVtxOf(*part)(0, 0), 0);

    // A real entity holds no direction of its own, so the swap is made in the part: edge 0 now
    // runs from vertex 1 to 0.
    vngeom::RealEnt(0).swapEdgOrient(*part);
    EXPECT_EQ(edgVtxOf(*part)(0, 0), 1);
    EXPECT_EQ(edgVtxOf(*part)(1, 0), 0);

    // The first member is reversed in the part, so edge 1 now starts at vertex 2. Edge 3 stays as
    // it was, and its direction relative to the first flips from -1 to 1.
    const auto merged = merE({real(1), real(3)}, {1, -1});
    merged->swapEdgOrient(*part);
    EXPECT_EQ(merged->directions, (std::vector<int>{1, 1}));
    EXPECT_EQ(edgVtxOf(*part)(0, 1), 2);
    EXPECT_EQ(edgVtxOf(*part)(0, 3), 3);

    vngeom::RealEnt(8).swapEdgOrient(*solid);
    EXPECT_EQ(edgVtxOf(*solid)(0, 8), 4);
    Array<int, 2> before, after;
    solid->getUpDownExt(before);
    // Swapping a face exchanges its up and down regions; face 1 serves as the control and must
    // keep its own.
    vngeom::RealEnt(0).swapFacOrient(*solid);
    solid->getUpDownExt(after);
    EXPECT_EQ(after(0, 0), before(1, 0));
    EXPECT_EQ(after(1, 0), before(0, 0));
    EXPECT_EQ(after(0, 1), before(0, 1));
}

TEST(VirtualEntGeometry, CollapseByIndexSet)
{
    const Ent three = real(3);
    const Ent collapsed = three->collapseRealEnt({3});
    ASSERT_TRUE(collapsed->isCollapsed());
    // The collapsed entity wraps the very object it was made from, and an index set without 3
    // returns that object unchanged.
    EXPECT_EQ(std::dynamic_pointer_cast<vngeom::CollapsedEnt>(collapsed)->hidden, three);
    EXPECT_EQ(three->collapseRealEnt({4}), three);

    const Ent five = real(5);
    // The set describes the wanted state, so a collapsed entity whose number is missing from it is
    // opened again and its hidden entity returned.
    EXPECT_EQ(coll(five)->collapseRealEnt({}), five);

    const Ent ignored = igno(three);
    // An ignored entity gets a new wrapper each time, even when the hidden entity is the same
    // object as before.
    const Ent ignoredAgain = ignored->collapseRealEnt({});
    EXPECT_NE(ignoredAgain, ignored);
    EXPECT_EQ(std::dynamic_pointer_cast<vngeom::IgnoEnt>(ignoredAgain)->hidden, three);
    EXPECT_EQ(textOf(*ignored->collapseRealEnt({3})), "Igno Coll 1 Real 3 1 ");
    const Ent empty = std::make_shared<vngeom::IgnoEnt>();
    const Ent emptyAgain = empty->collapseRealEnt({3});
    EXPECT_NE(emptyAgain, empty);
    EXPECT_EQ(textOf(*emptyAgain), "Igno - ");

    const auto edge = merE({real(3), real(7)}, {1, -1});
    // A merged edge is altered in place and returns itself, so other holders of the pointer see
    // member 7 collapsed too.
    EXPECT_EQ(edge->collapseRealEnt({7}), edge);
    EXPECT_EQ(textOf(*edge), "MerE 2 Real 3 1 Coll 1 Real 7 1 -1 ");
}

TEST(VirtualEntGeometry, SplittingWhereTheseKindsAnswer)
{
    const Array<int, 2> edgVtx = edgVtxOf(*rectangle());
    const auto adj = rectangle()->getDomAdj();
    // The two split operations take different arguments; wrapping them lets the same checks run on
    // both.
    const std::vector<std::function<void(VirtualEnt&, EntList&)>> splits = {
        [&](VirtualEnt& e, EntList& out) {
            std::vector<int> splitVtx;
            e.splitAtVertices({1, 2}, edgVtx, out, splitVtx);
            EXPECT_TRUE(splitVtx.empty());
        },
        [&](VirtualEnt& e, EntList& out) { e.splitConnected(1, {1}, *adj, out); },
    };
    for (const auto& split : splits) {
        EntList out;
        const vnbase::Exception e = thrownBy([&] { split(*real(0), out); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getFile(0), "virtualentity");

        // Where a real entity raises an error, these kinds answer with a single new entity of
        // equal text, whatever vertices or edges are asked for.
        for (const Ent& ent : {Ent(std::make_shared<vngeom::IgnoEnt>()), igno(real(2)), coll(real(0))}) {
            out.clear();
            split(*ent, out);
            ASSERT_EQ(out.size(), 1u) << textOf(*ent);
            EXPECT_NE(out[0], ent);
            EXPECT_EQ(textOf(*out[0]), textOf(*ent));
        }
    }
}

TEST(VirtualEntGeometry, KindsRefuseWhatTheyDoNotOffer)
{
    const auto part = rectangle();
    const auto solid = block();
    const Array<int, 2> edgVtx = edgVtxOf(*part);
    const auto adj = part->getDomAdj();
    using Op = std::function<void(VirtualEnt&)>;
    // Each operation gets arguments suited to an edge or face and creates its own lists and
    // wrapper, so one call leaves nothing behind for the next. The part and the block are shared
    // by all calls.
    const std::map<std::string, Op> ops = {
        {"partitionEdgeFromParam",
         [&](VirtualEnt& e) {
             GeomRealCopyWrapper geom(*part);
             bool atStart = true, atEnd = true;
             EntList vtx, edg;
             std::vector<int> vtxMap, edgMap;
             e.partitionEdgeFromParam({0.5}, geom, edgVtx, atStart, atEnd, 1e-6, vtx, edg, vtxMap, edgMap);
         }},
        {"partitionVertexEdge",
         [&](VirtualEnt& e) {
             GeomRealCopyWrapper geom(*part);
             EntList vtx;
             Ent replacement;
             std::vector<int> vtxMap, edgMap;
             e.partitionVertexEdge({{0, {0.5}}}, 0, geom, vtx, replacement, vtxMap, edgMap);
         }},
        {"splitAtVertices",
         [&](VirtualEnt& e) {
             EntList out;
             std::vector<int> splitVtx;
             e.splitAtVertices({1}, edgVtx, out, splitVtx);
         }},
        {"splitConnected",
         [&](VirtualEnt& e) {
             EntList out;
             e.splitConnected(2, {}, *adj, out);
         }},
        {"collapseRealEnt", [&](VirtualEnt& e) { e.collapseRealEnt({0}); }},
        {"getRealEntSequence",
         [&](VirtualEnt& e) {
             Sequence seq;
             e.getRealEntSequence(seq);
         }},
        {"swapEdgOrient", [&](VirtualEnt& e) { e.swapEdgOrient(*part); }},
        {"swapFacOrient", [&](VirtualEnt& e) { e.swapFacOrient(*solid); }},
        {"getEdgeLength", [&](VirtualEnt& e) { e.getEdgeLength(*part); }},
    };
    struct Case {
        Ent ent;
        std::vector<std::string> refused;
    };
    // Only refusals are listed. The ignored entity that hides nothing has no getEdgeLength entry,
    // unlike the one hiding Real 0, so that call is not checked for it here.
    const std::vector<Case> cases = {
        {igno(real(0)), {"partitionEdgeFromParam", "swapEdgOrient", "swapFacOrient", "getEdgeLength"}},
        {std::make_shared<vngeom::IgnoEnt>(), {"partitionEdgeFromParam", "swapEdgOrient", "swapFacOrient"}},
        {coll(real(0)),
         {"partitionEdgeFromParam", "partitionVertexEdge", "swapEdgOrient", "swapFacOrient", "getEdgeLength"}},
        {merV({real(0), real(1)}),
         {"getRealEntSequence", "partitionEdgeFromParam", "partitionVertexEdge", "splitAtVertices", "splitConnected",
          "collapseRealEnt", "swapEdgOrient", "swapFacOrient", "getEdgeLength"}},
        {merE({real(0), real(2)}, {1, -1}), {"splitConnected", "swapFacOrient"}},
    };
    for (const Case& c : cases) {
        // The text is taken before the calls so that a refusal after a partial change would be
        // noticed.
        const std::string before = textOf(*c.ent);
        for (const std::string& name : c.refused) {
            const vnbase::Exception e = thrownBy([&] { ops.at(name)(*c.ent); });
            ASSERT_EQ(e.getDepth(), 1) << before << name;
            EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object") << before << name;
            EXPECT_EQ(e.getFile(0), "virtualentity") << before << name;
            EXPECT_EQ(e.getDetail(0), "") << before << name;
            EXPECT_EQ(textOf(*c.ent), before) << name;
        }
    }
    // Edge 0 still starts at vertex 0, so no refused swap reached the shared part.
    EXPECT_EQ(edgVtxOf(*part)(0, 0), 0);
}

}  // namespace
