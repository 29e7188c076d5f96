#include "../../outside/tqtolvexgeom/parttesting.h"
#include "../base/standinkernel.h"
#include "../base/testassembly.h"

#include "storedrecord.h"
#include "stubkit/recorder.h"
#include "thrown.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomvirtual.h"
#include "tqtolvexgeom/csgscripts.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;
using vnvec::DVec3;
using GeompartitionObjects = std::vector<std::shared_ptr<Geom>>;

const PartTables& geompartitionTablesOf(const Geom& g)
{
    if (const auto* part = dynamic_cast<const Tolvex2Part*>(&g))
        return part->getTables();
    return dynamic_cast<const Tolvex3Part&>(g).getTables();
}

std::shared_ptr<Geom> fromTables(PartTables tables, int type)
{
    std::shared_ptr<Geom> g = tables.sdim == 2 ? std::shared_ptr<Geom>(Tolvex2Part::fromTables(std::move(tables)))
                                               : std::shared_ptr<Geom>(Tolvex3Part::fromTables(std::move(tables)));
    g->setType(type);
    return g;
}

std::shared_ptr<Geom> segment(DVec2 a, DVec2 b) { return fromTables(tqtolvexgeom::segmentTables(a, b), 1); }

// A 3D curve object of the edges between the points (pairs of point indices).
std::shared_ptr<Geom> curves3(const std::vector<DVec3>& points, const std::vector<std::pair<int, int>>& edges)
{
    PartTables t;
    t.sdim = 3;
    for (const DVec3& p : points)
        t.vertices.push_back({p});
    for (const auto& [a, b] : edges) {
        PartTables::Edge e;
        e.start = a;
        e.end = b;
        e.curve3 = std::make_shared<TolvexLine3>(points[a], points[b]);
        e.t1 = (points[b] - points[a]).norm();
        t.edges.push_back(e);
    }
    return fromTables(t, 1);
}

// Two unit squares side by side: domains 1 ([0, 1] x [0, 1]) and 2 ([1, 2] x [0, 1]); bottom
// vertices 0 .. 2, top vertices 3 .. 5; edges 0, 1 bottom, 2, 3 top, 4 .. 6 the verticals.
std::shared_ptr<Geom> sideBySideSquares() { return fromTables(row(2), 2); }

std::shared_ptr<Geom> geompartitionBlock() { return fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}), 3); }

// The unit square in z = 0 as a surface object: vertices 0 .. 3 counter-clockwise from the
// origin, edges 0 .. 3 from vertex k to k + 1, one face.
std::shared_ptr<Geom> squareFace()
{
    std::vector<std::vector<int>> labels;
    std::shared_ptr<Geom> face = geompartitionBlock()->extractEntities(2, {0}, labels);
    face->setType(2);
    return face;
}

bool samePlace(const Array<double, 2>& a, int i, const Array<double, 2>& b, int k)
{
    for (std::size_t axis = 0; axis < a.dim(0); ++axis)
        if (a(axis, static_cast<std::size_t>(i)) != b(axis, static_cast<std::size_t>(k)))
            return false;
    return true;
}

// The kernel's map from one input to its result: vertices onto the vertices at the same place,
// edges onto the edges between the same places (reversed when they run the other way), the
// given pairs at the higher dimensions, the exterior onto the exterior.
std::shared_ptr<vngeom::GeomAssoc> placeMap(const Geom& from, const Geom& to, std::vector<Pairs> pairs)
{
    const int sdim = from.getSDim();
    pairs.resize(static_cast<std::size_t>(sdim) + 1);
    pairs[sdim].insert(pairs[sdim].begin(), {0, 0});
    Array<double, 2> cf, ct;
    Array<int, 2> ef, et;
    from.getVtxCoord(cf);
    to.getVtxCoord(ct);
    from.getEdgVtx(ef);
    to.getEdgVtx(et);
    for (int i = 0; i < from.getNumVtx(); ++i)
        for (int k = 0; k < to.getNumVtx(); ++k)
            if (samePlace(cf, i, ct, k))
                pairs[0].emplace_back(i, k);
    for (int i = 0; i < from.getNumEdg(); ++i)
        for (int k = 0; k < to.getNumEdg(); ++k) {
            const bool start = samePlace(cf, ef(0, i), ct, et(0, k)), end = samePlace(cf, ef(1, i), ct, et(1, k));
            if (start && end)
                pairs[1].emplace_back(i, k);
            else if (samePlace(cf, ef(0, i), ct, et(1, k)) && samePlace(cf, ef(1, i), ct, et(0, k)))
                pairs[1].emplace_back(i, ~k);
        }
    std::vector<int> nIn, nOut;
    from.getNEnt(nIn);
    to.getNEnt(nOut);
    ++nIn[sdim];
    ++nOut[sdim];
    std::vector<std::vector<std::pair<int, int>>*> lists;
    for (Pairs& p : pairs)
        lists.push_back(&p);
    return std::make_shared<vngeom::GeomAssoc>(lists, nIn, nOut);
}

// The domain of the tables whose box holds p, 0 outside all.
int regionAt(const PartTables& t, const DVec3& p)
{
    for (int d = 1; d <= t.numDomains; ++d) {
        DVec3 lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
        for (const auto& e : t.edges)
            if (e.up == d || e.down == d)
                for (int v : {e.start, e.end})
                    for (int a = 0; a < 2; ++a) {
                        lo[a] = std::min(lo[a], t.vertices[v].coord[a]);
                        hi[a] = std::max(hi[a], t.vertices[v].coord[a]);
                    }
        if (lo[0] < p[0] && p[0] < hi[0] && lo[1] < p[1] && p[1] < hi[1])
            return d;
    }
    return 0;
}

// The kernel's 2D union of objects[0] with objects without domains inside it: the first
// object's tables followed by the vertices and edges of the others, each edge in the domain
// around its midpoint and each vertex on no edge in the domain around it.
std::shared_ptr<Geom> imprint2(const GeompartitionObjects& objects)
{
    PartTables t = geompartitionTablesOf(*objects[0]);
    const PartTables base = t;
    bool outside = false;
    for (std::size_t i = 1; i < objects.size(); ++i) {
        const PartTables& s = geompartitionTablesOf(*objects[i]);
        const int offset = static_cast<int>(t.vertices.size());
        std::vector<bool> onEdge(s.vertices.size(), false);
        for (auto e : s.edges) {
            onEdge[e.start] = onEdge[e.end] = true;
            const DVec3 mid = (s.vertices[e.start].coord + s.vertices[e.end].coord) * 0.5;
            e.up = e.down = regionAt(base, mid);
            outside = outside || e.up == 0;
            e.start += offset;
            e.end += offset;
            t.edges.push_back(e);
        }
        for (std::size_t v = 0; v < s.vertices.size(); ++v) {
            PartTables::Vertex vertex = s.vertices[v];
            if (!onEdge[v]) {
                vertex.region = regionAt(base, vertex.coord);
                outside = outside || vertex.region == 0;
            }
            t.vertices.push_back(vertex);
        }
    }
    std::shared_ptr<Geom> result = fromTables(t, outside ? -1 : objects[0]->getType());
    Pairs domains;
    for (int d = 1; d <= base.numDomains; ++d)
        domains.emplace_back(d, d);
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps{placeMap(*objects[0], *result, {{}, {}, domains})};
    for (std::size_t i = 1; i < objects.size(); ++i)
        maps.push_back(placeMap(*objects[i], *result, {}));
    result->setAssocHistory(std::make_shared<AssocHistory>(maps));
    return result;
}

// The kernel's 3D union of the square face with curves from vertex 0 to vertex 2 and, when the
// curves have two edges, on to (0.75, 0.25): the diagonal edge 4 splits the face into face 0
// (below the diagonal, holding the spur edge 5 to the new vertex 4) and face 1.
std::shared_ptr<Geom> splitSquare(const GeompartitionObjects& objects)
{
    PartTables t = geompartitionTablesOf(*objects[0]);
    const bool spur = objects.at(1)->getNumEdg() == 2;
    const auto line = [&t](int a, int b) {
        PartTables::Edge e;
        e.start = a;
        e.end = b;
        e.curve3 = std::make_shared<TolvexLine3>(t.vertices[a].coord, t.vertices[b].coord);
        e.t1 = (t.vertices[b].coord - t.vertices[a].coord).norm();
        return e;
    };
    t.edges.push_back(line(0, 2));
    PartTables::Face upper = t.faces[0];
    t.faces[0].edges = {{0, -1}, {1, -1}, {4, 1}};
    upper.edges = {{2, -1}, {3, -1}, {4, -1}};
    t.faces.push_back(upper);
    if (spur) {
        t.vertices.push_back({{0.75, 0.25, 0}});
        t.edges.push_back(line(0, 4));
        t.faces[0].edges.emplace_back(5, 2);
    }
    std::shared_ptr<Geom> result = fromTables(t, 2);
    result->setAssocHistory(std::make_shared<AssocHistory>(std::vector<std::shared_ptr<vngeom::GeomAssoc>>{
        placeMap(*objects[0], *result, {{}, {}, {{0, 0}, {0, 1}}}), placeMap(*objects[1], *result, {})}));
    return result;
}

// A history of one parent with the given index, whose map swaps the two vertices of a segment.
std::shared_ptr<AssocHistory> swappedParent(int index)
{
    auto map = std::make_shared<vngeom::GeomAssoc>(2);
    map->setAssocMap(0, {1, 0}, 2);
    map->setAssocMap(1, {0}, 1);
    map->setAssocMap(2, {0}, 1);
    return std::make_shared<AssocHistory>(std::vector<AssocHistory::Entry>{{index, map}});
}

class GeomPartitionTest : public StandInKernelTest {
protected:
    void SetUp() override
    {
        StandInKernelTest::SetUp();
        opts.setInt("toolsassoc", 0);
        opts.setInt("checkignore", 0);
    }

    // Every union answered by the kernel f, which reports the number of objects united as its
    // repair tolerance and ten times that as the absolute one.
    void kernel(std::function<std::shared_ptr<Geom>(const GeompartitionObjects&)> f)
    {
        tqtolvexgeom::scriptCsg([f](GeompartitionObjects& objects, int, bool, vnbase::Prop&, vnbase::Prop& o) {
            o.setDouble("usedrepairtol", static_cast<double>(objects.size()));
            o.setDouble("usedabsrepairtol", 10.0 * static_cast<double>(objects.size()));
            return f(objects);
        });
    }

    std::shared_ptr<Geom> partition(std::shared_ptr<Geom> geom, int dim, const std::vector<int>& ents,
                                    const std::vector<GeompartitionObjects>& tools, bool collect = false)
    {
        failed.clear();
        return Geom::partitionEntities(geom, dim, ents, tools, collect, failed, opts, out, run);
    }

    int csgCalls() const
    {
        const auto c = tqstub::calls();
        return static_cast<int>(std::count_if(c.begin(), c.end(), [](const std::string& s) {
            return s.rfind("ITolvexGeomUtil::csg(", 0) == 0;
        }));
    }

    vnbase::Prop opts, out;
    vnutil::RunInfo run;
    std::vector<int> failed;
};

TEST_F(GeomPartitionTest, NoDomainsUnitesTheObjectAlone)
{
    const auto geom = sideBySideSquares();
    const auto r = Geom::partitionDomains(geom, {}, {segment({0.5, 0.5}, {0.6, 0.5})}, opts, out, run);
    EXPECT_EQ(tqstub::calls(), std::vector<std::string>{"ITolvexGeomUtil::csg([1: " +
                                                        tqstub::detail::pointerToken(geom.get()) + "], 2, false)"});
    ASSERT_NE(r, geom);
    EXPECT_EQ(r->getNumEdg(), 7);
    EXPECT_EQ(r->getAssocHistory()->getNParents(), 1);
    EXPECT_DOUBLE_EQ(out.getDouble("usedrepairtol"), 1e-4);
    EXPECT_DOUBLE_EQ(out.getDouble("usedabsrepairtol"), 1e-4 * 2);
    EXPECT_FALSE(opts.got("subdomain")) << "the unions complete a copy of the options";
}

TEST_F(GeomPartitionTest, ToolsMissingTheEntityGiveAnEmptyPart)
{
    opts.setInt("toolsassoc", 1);
    opts.setInt("toolshistory", 0);
    const auto geom = sideBySideSquares();
    const auto far = segment({5, 5}, {6, 5});
    std::shared_ptr<Geom> partObj;
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> toolMaps;
    Geom::getPartitioningObjectForEntity(*geom, 2, 1, {far}, opts, out, run, partObj, toolMaps);
    EXPECT_EQ(tqstub::calls().back(), "ITolvexGeomUtil::createEmptyPart(2)");
    ASSERT_TRUE(partObj);
    EXPECT_TRUE(partObj->empty());
    EXPECT_EQ(partObj->getSDim(), 2);
    ASSERT_EQ(toolMaps.size(), 1u);
    const vngeom::GeomAssoc& m = *toolMaps[0];
    EXPECT_EQ(m.maps[0][0].getM(), 0u);
    EXPECT_EQ(m.maps[0][0].getN(), 2u);
    EXPECT_EQ(m.maps[1][1].getM(), 0u);
    EXPECT_EQ(entries(m, 2), (Pairs{{0, 0}}));
    EXPECT_FALSE(out.got("usedrepairtol"));

    // The other entity is partitioned all the same.
    kernel(imprint2);
    const auto inner = segment({1.25, 0.5}, {1.75, 0.5});
    const auto r = partition(geom, 2, {1, 2}, {{far}, {inner}});
    std::vector<int> counts;
    r->getNEnt(counts);
    EXPECT_EQ(counts, (std::vector<int>{8, 8, 2}));
    const auto h = r->getAssocHistory();
    ASSERT_EQ(h->getNParents(), 2);
    EXPECT_EQ(entries(*h->getParentMap(1), 0), (Pairs{{0, 6}, {1, 7}}));
    EXPECT_EQ(entries(*h->getParentMap(1), 1), (Pairs{{0, 7}}));
    EXPECT_EQ(entries(*h->getParentMap(0), 2), (Pairs{{0, 0}, {1, 1}, {2, 2}}));
}

TEST_F(GeomPartitionTest, ToolMapsGroupedByPositionOrByTheToolsParents)
{
    kernel(imprint2);
    const auto geom = sideBySideSquares();
    const auto a0 = segment({0.25, 0.5}, {0.75, 0.5}), a1 = segment({0.25, 0.25}, {0.75, 0.25});
    const auto b0 = segment({1.25, 0.5}, {1.75, 0.5});
    const std::vector<GeompartitionObjects> tools{{a0, a1}, {b0}};

    const auto plain = partition(geom, 2, {1, 2}, tools);
    EXPECT_EQ(plain->getAssocHistory()->getNParents(), 1);
    EXPECT_EQ(plain->getNumEdg(), 10);
    EXPECT_DOUBLE_EQ(out.getDouble("usedrepairtol"), 3);
    EXPECT_DOUBLE_EQ(out.getDouble("usedabsrepairtol"), 30);

    // Result: the squares, then a0 (vertices 6, 7, edge 7), a1 (8, 9, edge 8), b0 (10, 11, 9).
    opts.setInt("toolsassoc", 1);
    opts.setInt("toolshistory", 0);
    const auto byPosition = partition(geom, 2, {1, 2}, tools)->getAssocHistory();
    ASSERT_EQ(byPosition->getNParents(), 3);
    EXPECT_EQ(entries(*byPosition->getParentMap(0), 1).size(), 7u);
    EXPECT_EQ(entries(*byPosition->getParentMap(1), 0), (Pairs{{0, 6}, {0, 10}, {1, 7}, {1, 11}}));
    EXPECT_EQ(entries(*byPosition->getParentMap(1), 1), (Pairs{{0, 7}, {0, 9}}));
    EXPECT_EQ(entries(*byPosition->getParentMap(2), 0), (Pairs{{0, 8}, {1, 9}}));

    // Each tool's own parent swaps its vertices; a1's parent index 2 leaves group 1 empty.
    opts.setInt("toolshistory", 1);
    a0->setAssocHistory(swappedParent(0));
    a1->setAssocHistory(swappedParent(2));
    b0->setAssocHistory(swappedParent(0));
    const auto byParent = partition(geom, 2, {1, 2}, tools)->getAssocHistory();
    ASSERT_EQ(byParent->getNParents(), 3);
    EXPECT_EQ(byParent->getParentIndex(1), 1);
    EXPECT_EQ(byParent->getParentIndex(2), 3);
    EXPECT_EQ(entries(*byParent->getParentMap(1), 0), (Pairs{{0, 7}, {0, 11}, {1, 6}, {1, 10}}));
    EXPECT_EQ(entries(*byParent->getParentMap(2), 0), (Pairs{{0, 9}, {1, 8}}));
}

TEST_F(GeomPartitionTest, ToolsOfSeveralDimensionsBecomeOnePartitioningObject)
{
    kernel(imprint2);
    opts.setInt("toolsassoc", 1);
    opts.setInt("toolshistory", 0);
    const auto geom = sideBySideSquares();
    PartTables tool = tqtolvexgeom::segmentTables({1.25, 0.5}, {1.5, 0.5});
    tool.vertices.push_back({{1.75, 0.75, 0}});
    std::shared_ptr<Geom> partObj;
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> toolMaps;
    Geom::getPartitioningObjectForEntity(*geom, 2, 2, {fromTables(tool, -1)}, opts, out, run, partObj, toolMaps);
    // The edge piece and the vertex piece united: 3 vertices, 1 edge; the tool maps onto them.
    EXPECT_EQ(csgCalls(), 2);
    EXPECT_EQ(partObj->getNumVtx(), 3);
    EXPECT_EQ(partObj->getNumEdg(), 1);
    EXPECT_EQ(entries(*toolMaps[0], 0), (Pairs{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(entries(*toolMaps[0], 1), (Pairs{{0, 0}}));
}

TEST_F(GeomPartitionTest, FailuresCollectedOrThrown)
{
    kernel(imprint2);
    opts.setInt("toolsassoc", 1);
    opts.setInt("toolshistory", 1);
    const auto geom = sideBySideSquares();
    const auto orphan = segment({0.25, 0.5}, {0.75, 0.5}), orphan2 = segment({1.25, 0.5}, {1.75, 0.5});
    const auto good = segment({1.25, 0.25}, {1.75, 0.25});
    good->setAssocHistory(swappedParent(0));

    EXPECT_EQ(partition(geom, 2, {2, 1}, {{orphan2}, {orphan}}, true), nullptr);
    EXPECT_EQ(failed, (std::vector<int>{2, 1}));
    tqstub::clear();
    EXPECT_EQ(partition(geom, 2, {1, 2}, {{orphan}, {good}}, true), nullptr);
    EXPECT_EQ(failed, (std::vector<int>{1}));
    EXPECT_EQ(csgCalls(), 2) << "no final union";
    EXPECT_FALSE(out.got("usedrepairtol"));

    // A cancel is no failure of one entity: it ends the partition.
    tqtolvexgeom::scriptCsg([](GeompartitionObjects&, int, bool, vnbase::Prop&, vnbase::Prop&) -> std::shared_ptr<Geom> {
        throw vnbase::CancelException("test", __LINE__, "Cancelled");
    });
    EXPECT_THROW(partition(geom, 2, {1, 2}, {{orphan}, {good}}, true), vnbase::CancelException);
    EXPECT_TRUE(failed.empty());

    // Not collected: a face gets its 1-based number on top, a 3D domain's failure stays.
    tqtolvexgeom::clearScripts();
    const auto crossing = curves3({{0.5, -0.5, 0}, {0.5, 0.5, 0}}, {{0, 1}});
    const vnbase::Exception face = thrownBy([&] { partition(squareFace(), 2, {0}, {{crossing}}); });
    ASSERT_EQ(face.getDepth(), 2);
    EXPECT_EQ(face.getMessage(0), "Failed_to_partition_face");
    EXPECT_EQ(face.getParamFirst(0, 0), "Face");
    EXPECT_EQ(face.getParamSecond(0, 0), "1");
    EXPECT_EQ(face.getMessage(1), "Unsupported_operation_on_this_type_of_object");
    const auto farCurve = curves3({{5, 5, 5}, {6, 5, 5}}, {{0, 1}});
    const vnbase::Exception domain = thrownBy([&] { partition(geompartitionBlock(), 3, {1}, {{farCurve}}); });
    ASSERT_EQ(domain.getDepth(), 1);
    EXPECT_EQ(domain.getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_TRUE(failed.empty());
}

TEST_F(GeomPartitionTest, CurvesBetweenFaceVerticesMustCutTheFace)
{
    const auto face = squareFace();
    opts.setVector2Int("partobjtovtxpair", {{0, 2}});
    kernel(splitSquare);
    const auto diagonal = curves3({{0, 0, 0}, {1, 1, 0}}, {{0, 1}});
    const auto r = partition(face, 2, {0}, {{diagonal}});
    EXPECT_EQ(r->getNumEdg(), 5);
    EXPECT_EQ(entries(*r->getAssocHistory()->getParentMap(0), 2), (Pairs{{0, 0}, {0, 1}}));

    // A spur adds a second new edge at vertex 0.
    const auto withSpur = curves3({{0, 0, 0}, {1, 1, 0}, {0.75, 0.25, 0}}, {{0, 1}, {0, 2}});
    EXPECT_EQ(thrownBy([&] { partition(face, 2, {0}, {{withSpur}}); }).getMessage(0), "TOLVEX_assertion_failure");

    // A curve that misses the face adds no edge; a vertex outside the object has no image.
    tqtolvexgeom::clearScripts();
    const auto far = curves3({{5, 5, 5}, {6, 6, 5}}, {{0, 1}});
    EXPECT_EQ(thrownBy([&] { partition(face, 2, {0}, {{far}}); }).getMessage(0),
              "Curve_between_vertices_is_not_inside_face");
    opts.setVector2Int("partobjtovtxpair", {{0, 7}});
    EXPECT_EQ(thrownBy([&] { partition(face, 2, {0}, {{far}}); }).getMessage(0), "TOLVEX_assertion_failure");
    opts.setVector2Int("partobjtovtxpair", {});
    EXPECT_NO_THROW(partition(face, 2, {0}, {{far}}));
}

// A 2D curve object through the points, one edge from each point to the next.
std::shared_ptr<Geom> polyline2(const std::vector<DVec2>& points)
{
    PartTables t;
    for (const DVec2& p : points)
        t.vertices.push_back({{p.x(), p.y(), 0}});
    for (std::size_t i = 1; i < points.size(); ++i) {
        const DVec2 &a = points[i - 1], &b = points[i];
        t.edges.push_back(tqtolvexgeom::edge2(static_cast<int>(i) - 1, static_cast<int>(i),
                                              std::make_shared<TolvexLine2>(a, b), 0,
                                              std::hypot(b.x() - a.x(), b.y() - a.y()), 0, 0));
    }
    return fromTables(t, 1);
}

PartTables::Edge geompartitionLine(const PartTables& t, int a, int b)
{
    const DVec3 &from = t.vertices[a].coord, &to = t.vertices[b].coord;
    return tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(from, to), 0, (to - from).norm());
}

// The kernel's 3D union of the square face with a polyline across it at y = 0.5: the new
// vertices 4 (0, 0.5) and 7 (1, 0.5) on the left and right edges, 5 and 6 between; edges 0 and
// 2 the bottom and top, 1 and 7 the lower and upper right, 3 and 8 the upper and lower left,
// 4 .. 6 the cut; face 0 below the cut, face 1 above.
std::shared_ptr<Geom> cutSquareAcross(const GeompartitionObjects& objects)
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    const PartTables::Face bottom = t.faces[0];
    t.vertices.resize(4);
    for (double x : {0.0, 1.0 / 3, 2.0 / 3, 1.0})
        t.vertices.push_back({{x, 0.5, 0}});
    t.edges.clear();
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {1, 7}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7},
                                                               {7, 2}, {4, 0}})
        t.edges.push_back(geompartitionLine(t, a, b));
    PartTables::Face below = bottom, above = bottom;
    below.up = below.down = above.up = above.down = 0;
    below.edges = {{0, -1}, {1, -1}, {6, 1}, {5, 1}, {4, 1}, {8, -1}};
    above.edges = {{7, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}, {6, -1}};
    t.faces = {below, above};
    t.numDomains = 0;
    std::shared_ptr<Geom> result = fromTables(t, 2);
    result->setAssocHistory(std::make_shared<AssocHistory>(std::vector<std::shared_ptr<vngeom::GeomAssoc>>{
        placeMap(*objects[0], *result, {{}, {{1, 1}, {1, 7}, {3, 3}, {3, 8}}, {{0, 0}, {0, 1}}}),
        placeMap(*objects[1], *result, {})}));
    return result;
}

constexpr double geompartitionQuarter = 1.5707963267948966;

// A vertical piece of a cylinder of radius 0.25 about the vertical through centre, from angle
// from over sweep, between z = bottom and bottom + height, inside domain 1.
PartTables::Face cylinderPiece(const DVec3& centre, double from, double sweep, double bottom, double height,
                               std::vector<std::pair<int, int>> edges)
{
    PartTables::Face f;
    f.up = f.down = 1;
    f.surface = std::make_shared<TolvexCylinder>(DVec3(centre.x(), centre.y(), bottom), DVec3(0, 0, 1),
                                                 DVec3(1, 0, 0), 0.25, from, from + sweep, 0.0, height, false);
    f.umin = from;
    f.umax = from + sweep;
    f.vmax = height;
    f.edges = std::move(edges);
    return f;
}

// An arc at height z of the circle of radius 0.25 about the vertical through centre.
PartTables::Edge geompartitionArc(int a, int b, const DVec3& centre, double z, double from, double sweep)
{
    const DVec3 at(centre.x(), centre.y(), z);
    return tqtolvexgeom::edge3(
        a, b, std::make_shared<TolvexArc3>(at, DVec3(1, 0, 0), DVec3(0, 1, 0), 0.25, from, sweep), 0, 0.25 * sweep);
}

// The unit block with a half cylinder wall inside its domain (face 6 about the vertical through
// (0.5, 0.25) from angle 0 to pi, z from 0.25 to 0.75: vertices 8 .. 11, edges 12 .. 15).
// fin: as the kernel unites it with a fin hanging from the wall along the new edge 16 inside it
// at (0.5, 0.5), z from 0.4 to 0.6: two pieces of the cylinder about the vertical through
// (0.5, 0.75) (from angle -pi / 2 to -pi / 4 and on to 0, the seam 19 between them) and a plane
// piece (x = 0.75) beside the second across edge 22, faces 7 .. 9 after the wall or 6 .. 8
// before it (wallLast); the other new edges are free.
PartTables wallBlockTables(bool fin, bool wallLast = false)
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    const DVec3 wallAxis(0.5, 0.25, 0), finAxis(0.5, 0.75, 0);
    const double pi = 2 * geompartitionQuarter, eighth = geompartitionQuarter / 2;
    for (double z : {0.25, 0.75})
        for (double x : {0.75, 0.25})
            t.vertices.push_back({{x, 0.25, z}});
    t.edges.push_back(geompartitionArc(8, 9, wallAxis, 0.25, 0, pi));
    t.edges.push_back(geompartitionArc(10, 11, wallAxis, 0.75, 0, pi));
    t.edges.push_back(geompartitionLine(t, 8, 10));
    t.edges.push_back(geompartitionLine(t, 9, 11));
    PartTables::Face wall = cylinderPiece(wallAxis, 0, pi, 0.25, 0.5, {{12, 1}, {15, 1}, {13, -1}, {14, -1}});
    if (!fin) {
        t.faces.push_back(wall);
        return t;
    }
    wall.edges.emplace_back(16, 2);
    if (!wallLast)
        t.faces.push_back(wall);
    const double r = 0.25, c = std::cos(eighth) * r;
    for (const DVec3& p : {DVec3(0.5, 0.5, 0), DVec3(0.5 + c, 0.75 - c, 0), DVec3(0.75, 0.75, 0), DVec3(0.75, 0.9, 0)})
        for (double z : {0.4, 0.6})
            t.vertices.push_back({{p.x(), p.y(), z}});
    t.edges.push_back(geompartitionLine(t, 12, 13));
    t.edges.push_back(geompartitionArc(12, 14, finAxis, 0.4, -2 * eighth, eighth));
    t.edges.push_back(geompartitionArc(13, 15, finAxis, 0.6, -2 * eighth, eighth));
    t.edges.push_back(geompartitionLine(t, 14, 15));
    t.edges.push_back(geompartitionArc(14, 16, finAxis, 0.4, -eighth, eighth));
    t.edges.push_back(geompartitionArc(15, 17, finAxis, 0.6, -eighth, eighth));
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{16, 17}, {16, 18}, {17, 19}, {18, 19}})
        t.edges.push_back(geompartitionLine(t, a, b));
    t.faces.push_back(cylinderPiece(finAxis, -2 * eighth, eighth, 0.4, 0.2, {{17, 1}, {19, 1}, {18, -1}, {16, -1}}));
    t.faces.push_back(cylinderPiece(finAxis, -eighth, eighth, 0.4, 0.2, {{20, 1}, {22, 1}, {21, -1}, {19, -1}}));
    PartTables::Face plane;
    plane.up = plane.down = 1;
    plane.surface =
        std::make_shared<TolvexPlane>(DVec3(0.75, 0.75, 0.4), DVec3(0, 1, 0), DVec3(0, 0, 1), 0.0, 0.15, 0.0, 0.2);
    plane.umax = 0.15;
    plane.vmax = 0.2;
    plane.edges = {{23, 1}, {25, 1}, {24, -1}, {22, -1}};
    t.faces.push_back(plane);
    if (wallLast)
        t.faces.push_back(wall);
    return t;
}

// The kernel's union of the walled block (or the domain taken from it) with the fin (or the
// fin's part inside the domain): the block with wall and fin whatever the fin's numbering.
std::function<std::shared_ptr<Geom>(const GeompartitionObjects&)> finnedWall(bool wallLast)
{
    return [wallLast](const GeompartitionObjects& objects) {
        std::shared_ptr<Geom> result = fromTables(wallBlockTables(true, wallLast), 3);
        Pairs faces{{6, wallLast ? 9 : 6}};
        for (int f = 0; f < 6; ++f)
            faces.emplace_back(f, f);
        result->setAssocHistory(std::make_shared<AssocHistory>(std::vector<std::shared_ptr<vngeom::GeomAssoc>>{
            placeMap(*objects[0], *result, {{}, {}, faces, {{1, 1}}}), placeMap(*objects[1], *result, {})}));
        return result;
    };
}

// The coordinates of every vertex of the object.
std::vector<DVec3> vertexPoints(const Geom& g)
{
    Array<double, 2> c;
    g.getVtxCoord(c);
    std::vector<DVec3> points(c.dim(1));
    for (std::size_t v = 0; v < points.size(); ++v)
        for (std::size_t a = 0; a < c.dim(0); ++a)
            points[v][a] = c(a, v);
    return points;
}

bool hasPointNear(const std::vector<DVec3>& points, const DVec3& p)
{
    return std::any_of(points.begin(), points.end(), [&p](const DVec3& q) { return (q - p).norm() < 1e-9; });
}

std::vector<int> entityCounts(const Geom& g)
{
    std::vector<int> counts;
    g.getNEnt(counts);
    return counts;
}

TEST_F(GeomPartitionTest, CheckIgnoreHidesNewVerticesWithTwoEdges)
{
    // A face of a 3D object cut across by a polyline of three edges, and a 2D domain by one of two
    // edges inside it: a result that is real without "checkignore", virtual with it.
    const std::shared_ptr<Geom> face = squareFace(), squares = sideBySideSquares();
    const auto across =
        curves3({{0, 0.5, 0}, {1.0 / 3, 0.5, 0}, {2.0 / 3, 0.5, 0}, {1, 0.5, 0}}, {{0, 1}, {1, 2}, {2, 3}});
    const auto inside = polyline2({{0.25, 0.5}, {0.5, 0.5}, {0.75, 0.5}});
    // planeImages: the entries of the history's block 2, the face onto its two pieces, or the
    // exterior and both domains onto themselves.
    const struct {
        const char* label;
        std::shared_ptr<Geom> geom;
        int entity;
        std::shared_ptr<Geom> tool;
        std::function<std::shared_ptr<Geom>(const GeompartitionObjects&)> union_;
        int checkIgnore;
        std::vector<int> counts;
        std::vector<DVec3> kept, hidden;
        std::size_t planeImages;
    } cases[] = {
        {"face, real", face, 0, across, cutSquareAcross, 0, {8, 9, 2, 0}, {}, {}, 2},
        {"face", face, 0, across, cutSquareAcross, 1, {6, 7, 2, 0}, {{0, 0.5, 0}, {1, 0.5, 0}},
         {{1.0 / 3, 0.5, 0}, {2.0 / 3, 0.5, 0}}, 2},
        {"domain, real", squares, 1, inside, imprint2, 0, {9, 9, 2}, {}, {}, 3},
        {"domain", squares, 1, inside, imprint2, 1, {8, 8, 2}, {{0.25, 0.5, 0}, {0.75, 0.5, 0}}, {{0.5, 0.5, 0}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        kernel(c.union_);
        opts.setInt("checkignore", c.checkIgnore);
        const auto r = partition(c.geom, 2, {c.entity}, {{c.tool}});
        EXPECT_EQ(r->isVirtualGeom(), c.checkIgnore != 0);
        EXPECT_EQ(entityCounts(*r), c.counts);
        const std::vector<DVec3> points = vertexPoints(*r);
        for (const DVec3& p : c.kept)
            EXPECT_TRUE(hasPointNear(points, p)) << p[0];
        for (const DVec3& p : c.hidden)
            EXPECT_FALSE(hasPointNear(points, p)) << p[0];
        // The history still leads from the input: every corner onto a kept vertex.
        const auto h = r->getAssocHistory();
        ASSERT_EQ(h->getNParents(), 1);
        const auto corners = entries(*h->getParentMap(0), 0);
        EXPECT_EQ(corners.size(), static_cast<std::size_t>(c.geom->getNumVtx()));
        for (const auto& [in, label] : corners)
            EXPECT_LT(vngeom::GeomAssoc::decode(label), c.counts[0]);
        EXPECT_EQ(entries(*h->getParentMap(0), 2).size(), c.planeImages);
    }
}

TEST_F(GeomPartitionTest, CheckIgnoreHidesNewEdgesUnlessBetweenNewCylinders)
{
    opts.setInt("checkignore", 1);
    std::vector<std::vector<int>> labels;
    const std::shared_ptr<Geom> fin = fromTables(wallBlockTables(true), 3)->extractEntities(2, {7, 8, 9}, labels);
    const std::shared_ptr<Geom> walled = fromTables(wallBlockTables(false), 3);
    kernel(finnedWall(false));
    const auto r = partition(walled, 3, {1}, {{fin}});
    ASSERT_TRUE(std::dynamic_pointer_cast<Geom3Virtual>(r));
    // Hidden: edge 22 between the cylinder piece 8 and the plane piece 9. Kept: the seam 19
    // between the two new cylinder pieces, each with other new edges; the free edges, with one
    // face. Edge 16 between the old wall (a cylinder too) and the new piece 7 is to be hidden,
    // but the virtual geometry joins no faces across an edge whose first face lies on both sides.
    const std::shared_ptr<vngeom::GeomAssoc> realToVirt = geomvirtual_cast(*r).getRealToVirtAssoc();
    std::set<int> hiddenEdges;
    for (int e = 0; e < 26; ++e)
        hiddenEdges.insert(e);
    for (const auto& [real, label] : entries(*realToVirt, 1))
        hiddenEdges.erase(real);
    EXPECT_EQ(hiddenEdges, (std::set<int>{22}));
    EXPECT_EQ(r->getNumEnt(2), 9);
    const auto h = r->getAssocHistory();
    ASSERT_EQ(h->getNParents(), 1);
    EXPECT_EQ(entries(*h->getParentMap(0), 2).size(), 7u) << "every old face onto one face";

    // With the wall listed after the fin, hiding edge 16 asks for a composite face that lies on
    // both sides of it: the virtual operation's failure reaches the caller, the input unchanged.
    const std::vector<char> record = payloadOf(*walled);
    kernel(finnedWall(true));
    const vnbase::Exception e = thrownBy([&] { partition(walled, 3, {1}, {{fin}}); });
    EXPECT_EQ(e.getMessage(0), "Failed_to_create_composite_face");
    EXPECT_EQ(payloadOf(*walled), record);
}

TEST_F(GeomPartitionTest, CheckIgnoreRefusedForOtherDimensions)
{
    opts.setInt("checkignore", 1);
    const vnbase::Exception e = thrownBy([&] { partition(sideBySideSquares(), 1, {0}, {{segment({5, 5}, {6, 5})}}); });
    EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
    EXPECT_EQ(e.getDetail(0), "checkignore");
    EXPECT_TRUE(tqstub::calls().empty());

    vnbase::Prop bare;
    bare.setInt("checkignore", 0);
    EXPECT_EQ(thrownBy([&] { Geom::partitionDomains(sideBySideSquares(), {}, {}, bare, out, run); }).getMessage(0),
              "Property_not_given");
}

// Part 0 with domains 1 and 2, part 1 with domain 3.
std::shared_ptr<Geom> twoPartAssembly()
{
    return assemblyOf<Geom2Assembly>(
        {testassembly::part(testassembly::voidAndTwoDomains(2)), testassembly::part(testassembly::unitBox(2))});
}

TEST_F(GeomPartitionTest, AssemblyEntitiesMustLieInOnePart)
{
    const auto far = segment({20, 20}, {21, 20});
    const vnbase::Exception twoParts =
        thrownBy([&] { partition(twoPartAssembly(), 2, {1, 2, 3}, {{far}, {far}, {far}}); });
    EXPECT_EQ(twoParts.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(twoParts.getDetail(0), "Entities belong to different parts.");
    EXPECT_EQ(csgCalls(), 3) << "only the partitioning objects";

    tqstub::clear();
    const vnbase::Exception none =
        thrownBy([&] { Geom::partitionDomains(twoPartAssembly(), {}, {far}, opts, out, run); });
    EXPECT_EQ(none.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(none.getDetail(0), "No entity given.");
    EXPECT_EQ(csgCalls(), 0);
}

TEST_F(GeomPartitionTest, AssemblyPartitionsThePartOfItsEntities)
{
    kernel(imprint2);
    opts.setInt("toolsassoc", 1);
    opts.setInt("toolshistory", 0);
    std::shared_ptr<Geom> a = twoPartAssembly();
    const auto r = partition(a, 2, {3}, {{segment({5.25, 0.5}, {5.75, 0.5})}});
    ASSERT_TRUE(r->isAssembly());
    std::vector<int> counts;
    r->getNEnt(counts);
    EXPECT_EQ(counts, (std::vector<int>{18, 17, 3}));
    // Part 1 (vertices from 12, edges from 12) united with the segment, its 5th and 6th vertex.
    const auto h = r->getAssocHistory();
    ASSERT_EQ(h->getNParents(), 2);
    EXPECT_EQ(entries(*h->getParentMap(1), 0), (Pairs{{0, 16}, {1, 17}}));
    EXPECT_EQ(entries(*h->getParentMap(1), 1), (Pairs{{0, 16}}));
    EXPECT_DOUBLE_EQ(out.getDouble("usedrepairtol"), 2) << "the union of the part and one object";
    a->getNEnt(counts);
    EXPECT_EQ(counts, (std::vector<int>{16, 16, 3})) << "the input stays";
}

// A stand-in part that counts as virtual geometry.
class VirtualLooking : public Tolvex2Part {
public:
    using Tolvex2Part::Tolvex2Part;
    bool isVirtualGeom() const override { return true; }
};

Array<int, 2> columns(const std::vector<std::pair<int, int>>& list)
{
    Array<int, 2> a(std::size_t{2}, list.size());
    for (std::size_t j = 0; j < list.size(); ++j) {
        a(0, j) = list[j].first;
        a(1, j) = list[j].second;
    }
    return a;
}

// "edges", "param" and "coord" of the projections.
struct Projections {
    std::vector<std::vector<int>> edges;
    std::vector<std::vector<double>> param, coord;
};

Projections project(std::vector<std::shared_ptr<Geom>> geoms, const std::vector<std::pair<int, int>>& vertices,
                    const std::vector<std::pair<int, int>>& edges)
{
    auto out = std::make_shared<vnbase::Prop>();
    Geom::findPartitionEdgeProjections(geoms, columns(vertices), columns(edges), out);
    return {out->getVector2Int("edges"), out->getVector2Double("param"), out->getVector2Double("coord")};
}

TEST(GeomEdgeProjectionsTest, OneEdgeTakesEveryVertexInOrder)
{
    // Object 1: the virtual rectangle [0, 2] x [0, 1], its bottom edge 0 of length 2.
    const std::shared_ptr<Geom> rect = std::make_shared<VirtualLooking>(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    const auto squares = sideBySideSquares();
    const Projections virt = project({squares, rect}, {{0, 4}, {1, 1}, {0, 1}}, {{1, 0}});
    EXPECT_EQ(virt.edges, (std::vector<std::vector<int>>{{}, {0, 0, 0}}));
    ASSERT_EQ(virt.param.size(), 2u);
    EXPECT_TRUE(virt.param[0].empty());
    ASSERT_EQ(virt.param[1].size(), 3u);
    EXPECT_NEAR(virt.param[1][0], 0.5, 1e-9);
    EXPECT_NEAR(virt.param[1][1], 1.0, 1e-9) << "an end vertex of the edge";
    EXPECT_NEAR(virt.param[1][2], 0.5, 1e-9);
    EXPECT_EQ(virt.coord, (std::vector<std::vector<double>>{{}, {}}));

    const Projections real = project({squares, rect}, {{0, 4}, {1, 1}, {0, 1}}, {{0, 1}});
    EXPECT_EQ(real.edges, (std::vector<std::vector<int>>{{1, 1, 1}, {}}));
    EXPECT_EQ(real.coord, (std::vector<std::vector<double>>{{1, 1, 2, 0, 1, 0}, {}}));
    EXPECT_EQ(real.param, (std::vector<std::vector<double>>{{}, {}}));
}

TEST(GeomEdgeProjectionsTest, SeveralEdgesTakeTheNearestFreeVertex)
{
    const auto squares = sideBySideSquares();
    // Vertex 1 ends both bottom edges; vertex 4 lies 1 above both. Edge 0 takes vertex 4.
    const Projections ends = project({squares}, {{0, 1}, {0, 4}}, {{0, 0}, {0, 1}});
    EXPECT_EQ(ends.edges, (std::vector<std::vector<int>>{{0, 1}}));
    EXPECT_EQ(ends.coord, (std::vector<std::vector<double>>{{1, 1, 1, 0}}));
    // Vertices 0 and 2 lie 1 from the middle vertical edge 5: the lower index wins there.
    const Projections tie = project({squares}, {{0, 0}, {0, 2}}, {{0, 5}, {0, 0}});
    EXPECT_EQ(tie.edges, (std::vector<std::vector<int>>{{5, 0}}));
    EXPECT_EQ(tie.coord, (std::vector<std::vector<double>>{{0, 0, 2, 0}}));
    // No edge and one vertex: nothing.
    EXPECT_EQ(project({squares}, {{0, 0}}, {}).edges, (std::vector<std::vector<int>>{{}}));
}

TEST(GeomEdgeProjectionsTest, CountsThatDoNotPair)
{
    const auto squares = sideBySideSquares();
    const struct {
        std::vector<std::pair<int, int>> vertices, edges;
    } cases[] = {{{{0, 0}, {0, 2}, {0, 4}}, {{0, 0}, {0, 1}}}, {{{0, 0}, {0, 2}}, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(thrownBy([&] { project({squares}, c.vertices, c.edges); }).getMessage(0),
                  "For_multiple_edge_and_vertex_selection_the_number_of_selected_edges_and_vertices_must_be_the_same");
}

}  // namespace
