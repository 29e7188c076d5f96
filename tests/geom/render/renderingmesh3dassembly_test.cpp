/*
 * Checks how the cached meshes of part objects are put together into the meshes of an object made
 * from them, without tessellating it again. Most tests use two blocks side by side, where target
 * entity s + j * count stems from entity s of part j. Lower tests pass these maps straight to
 * appendPart; upper ones record them in a GeomManager and let assemble derive and filter them
 * first. Results are judged by shared pointers, by the slots left null, and by emitting the mesh
 * into a carrier and counting its distinct vertices. An entity that cannot be carried over must
 * leave an empty slot rather than a wrong mesh.
 */
#include "rendertesting.h"

#include "blocktables.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geommanager.h"
#include "tqgeom/transform.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/prop.h"

#include <array>
#include <functional>

namespace {

using vngeom::EmbeddedFaceRenderingMesh;
using vngeom::RenderingMesh3D;
using Slots = std::vector<std::shared_ptr<RenderingMesh3D>>;
using Parts = std::vector<std::shared_ptr<const Geom3Real>>;

// Vertices, edges and faces of one block. They double as the offsets between the blocks: edge 1 of
// the second block is edge 13 of the target.
constexpr std::array<int, 3> blockCounts{8, 12, 6};

// The block [lo, lo + size]^3 shifted along x by dx.
tqtolvexgeom::PartTables blockAt(double dx, double size = 1, double dz = 0)
{
    return tqtolvexgeom::blockTables(vnvec::DVec3(dx, 0, dz), vnvec::DVec3(dx + size, size, dz + size));
}

// The blocks of size s at (0, 0, dz) and (2 s, 0, dz) in one object, the second's entities
// numbered after the first's.
tqtolvexgeom::PartTables twoBlocksAt(double size = 1, double dz = 0)
{
    tqtolvexgeom::PartTables t = blockAt(0, size, dz);
    // A gap of one block size separates the two, so they share no corner and the object has 16
    // vertices, 24 edges and 12 faces.
    blocktesting::appendBlock(t, vnvec::DVec3(2 * size, 0, dz), vnvec::DVec3(3 * size, size, dz + size), 0, 2);
    t.numDomains = 2;
    return t;
}

// The two blocks, the second's vertex 0 .. 1 edge split at (2.5, 0, 0) by a new vertex 16: edge
// 12 ends there and the new edge 24 runs on to vertex 9, after 12 in the lists of faces 6 and 8.
tqtolvexgeom::PartTables twoBlocksWithSplitEdge()
{
    tqtolvexgeom::PartTables t = twoBlocksAt();
    t.vertices.push_back({vnvec::DVec3(2.5, 0, 0)});
    // The copy is taken before edge 12 is shortened, so it still has the old end vertex 9 and the
    // old end parameter.
    tqtolvexgeom::PartTables::Edge rest = t.edges[12];
    rest.start = 16;
    rest.t0 = (rest.t0 + rest.t1) / 2;
    t.edges[12].end = 16;
    // Both pieces use the middle parameter, one as its end and the other as its start, so together
    // they cover the old range without gap or overlap.
    t.edges[12].t1 = rest.t0;
    t.edges.push_back(rest);
    for (int f : {6, 8}) {
        auto& edges = t.faces[f].edges;
        const auto at = std::find_if(edges.begin(), edges.end(), [](const auto& e) { return e.first == 12; });
        edges.insert(at + 1, {24, at->second});
    }
    return t;
}

// A block part whose cache holds its tessellation in slot 0.
std::shared_ptr<Tolvex3Part> cachedBlock(double dx)
{
    auto part = Tolvex3Part::fromTables(blockAt(dx));
    // The counts must agree with the carrier, or the constructor refuses them; blockCounts fits
    // because the part is exactly one block.
    part->renderingMeshes = {std::make_shared<RenderingMesh3D>(*tqtolvexgeom::tessellate(*part), blockCounts.data(),
                                                               false)};
    return part;
}

// Two cached blocks side by side and the object made of them, their entities numbered part
// after part.
struct TwoBlocks {
    // The second block starts at x = 2, just where twoBlocksAt() puts it, so cached polylines and
    // triangles can be used without being moved.
    std::shared_ptr<Tolvex3Part> a = cachedBlock(0), b = cachedBlock(2);
    std::shared_ptr<Tolvex3Part> target = Tolvex3Part::fromTables(twoBlocksAt());

    Parts parts() const { return {a, b}; }

    // Every entity of part j onto the target's copy of it.
    RenderingMesh3D::targetSources identity() const
    {
        RenderingMesh3D::targetSources sources;
        for (int j = 0; j < 2; ++j)
            for (int d = 0; d < 3; ++d)
                for (int s = 0; s < blockCounts[d]; ++s)
                    RenderingMesh3D::addSource(sources, d, j, s, s + j * blockCounts[d]);
        return sources;
    }

    Slots append(const RenderingMesh3D::targetSources& sources, bool transformed = false) const
    {
        // partTargetsOf inverts the sources into one map per part, from part entity to target
        // entity. appendPart needs both directions: sources to find the mesh, targets to renumber
        // a face's vertices and edges.
        return RenderingMesh3D::appendPart(*target, parts(), sources, RenderingMesh3D::partTargetsOf(sources, 2),
                                           transformed);
    }
};

// from, from + 1, ..., to - 1.
std::set<int> entityRange(int from, int to)
{
    std::set<int> out;
    for (int k = from; k < to; ++k) out.insert(k);
    return out;
}

// Per dimension 0 .. 3 (domains from the exterior 0) the (source, signed target) pairs of one part.
using Pairs = std::array<std::vector<std::pair<int, int>>, 4>;

// Part j onto its copy among the two blocks.
Pairs identityPairs(int j)
{
    Pairs pairs;
    for (int d = 0; d < 3; ++d)
        for (int s = 0; s < blockCounts[d]; ++s) pairs[d].emplace_back(s, s + j * blockCounts[d]);
    // The exterior 0 stays the exterior, and the single domain 1 of part j becomes domain 1 + j.
    pairs[3] = {{0, 0}, {1, 1 + j}};
    return pairs;
}

// The target recorded in a manager as ID {3}, made from the blocks {1} and {2} by the pairs.
struct Recorded {
    GeomManager manager;

    // The pairs are taken by value because GeomAssoc is given pointers to non-const lists, and
    // callers pass temporaries or lists they still use.
    Recorded(const TwoBlocks& blocks, Pairs a, Pairs b)
    {
        std::vector<int> out;
        blocks.target->getNEnt(out);
        // The domain maps count the exterior as an entity of its own, so one is added: {16, 24,
        // 12, 3} for the target against {8, 12, 6, 2} for a part.
        out[3] += 1;
        const auto assoc = [&out](Pairs& pairs) {
            return std::make_shared<vngeom::GeomAssoc>(
                std::vector<std::vector<std::pair<int, int>>*>{&pairs[0], &pairs[1], &pairs[2], &pairs[3]},
                std::vector<int>{8, 12, 6, 2}, out);
        };
        // The first member of an entry is the parent's position in the parent list given below,
        // not its ID: 0 stands for {1} and 1 for {2}.
        blocks.target->setAssocHistory(
            std::make_shared<AssocHistory>(std::vector<AssocHistory::Entry>{{0, assoc(a)}, {1, assoc(b)}}));
        // The parts enter under their IDs without parents; the second call then names these IDs as
        // the parents of {3}.
        manager.addAssoc({blocks.a, blocks.b}, {{1}, {2}}, {}, 0);
        manager.addAssoc({blocks.target}, {{3}}, {{1}, {2}}, 0);
    }
};

// Gives assemble the target's ID and one ID per part, in the order of the parts. The transform
// entry is set only on request, so its absence is covered as well.
vnbase::Prop optionsFor(const std::vector<std::vector<int>>& parts, bool transform = false)
{
    vnbase::Prop options;
    options.setVectorInt("thisAssocID", {3});
    options.setVector2Int("inAssocIDs", parts);
    if (transform) options.setInt("transform", 1);
    return options;
}

std::vector<std::vector<int>> emittedInto(const RenderingMesh3D& mesh, const Geom3& geom,
                                          vndatacarrier::RenderGeom3D& rdg)
{
    std::vector<std::vector<int>> missing;
    mesh.getRenderDrawGeom(geom, rdg, missing);
    return missing;
}

TEST(RenderingMesh3DAssembly, SharesThePartsMeshesAndEmitsTheirSum)
{
    const TwoBlocks blocks;
    const Slots result = blocks.append(blocks.identity());
    ASSERT_EQ(result.size(), 1u);
    const RenderingMesh3D& mesh = *result[0];
    ASSERT_TRUE(mesh.isComplete(*blocks.target));
    EXPECT_FALSE(mesh.edgesOnly);
    for (int j = 0; j < 2; ++j) {
        const RenderingMesh3D& part = *(j == 0 ? blocks.a : blocks.b)->renderingMeshes[0];
        // Equal pointers show that the polylines are shared, not just equal in content. That is
        // possible because the edges keep their place and direction.
        for (int e = 0; e < 12; ++e) EXPECT_EQ(mesh.edges[e + 12 * j], part.edges[e]) << "the same polyline object";
        for (int f = 0; f < 6; ++f) {
            const EmbeddedFaceRenderingMesh& face = *mesh.faces[f + 6 * j];
            EXPECT_EQ(face.mesh, part.faces[f]->mesh) << "a shared triangle mesh";
            EXPECT_EQ(face.orientation, 1);
            std::vector<int> vertices = part.faces[f]->vertices;
            // The triangle mesh is shared, but vertex and edge numbers belong to the embedding and
            // are shifted to the target's: 8 per block for vertices, 12 for edges.
            for (int& v : vertices) v += 8 * j;
            EXPECT_EQ(face.vertices, vertices);
            ASSERT_EQ(face.edges.size(), part.faces[f]->edges.size());
            for (std::size_t k = 0; k < face.edges.size(); ++k)
                EXPECT_EQ(face.edges[k], std::pair(part.faces[f]->edges[k].first + 12 * j, vngeom::DirAlong));
        }
    }

    vndatacarrier::RenderGeom3D rdg;
    EXPECT_TRUE(emittedInto(mesh, *blocks.target, rdg).empty());
    EXPECT_EQ(rdg.getNumPoints(), 16);
    EXPECT_EQ(rdg.getNumCurves(), 24);
    EXPECT_EQ(rdg.getNumSheets(), 12);
    const auto triangles = [](const vndatacarrier::RenderDrawGeom3D& carrier) {
        int n = 0;
        for (int f = 0; f < carrier.getNumSheets(); ++f) n += carrier.sheet(f).getNumTriangles();
        return n;
    };
    EXPECT_EQ(triangles(rdg),
              triangles(*tqtolvexgeom::tessellate(*blocks.a)) + triangles(*tqtolvexgeom::tessellate(*blocks.b)));
    // Each block has eight corners that three sheets share. Were a corner numbered differently in
    // two sheets, more than 16 vertices would come out.
    EXPECT_EQ(rdg.getAllVertices().size(), 16u) << "every sheet vertex lies at a block corner";
}

TEST(RenderingMesh3DAssembly, MovesCopiesByAnAnglePreservingParentTransformation)
{
    // Target and transformation have to describe the same change, since the emitted points are
    // compared with the target's own vertices below.
    TwoBlocks blocks;
    // Scaled by 2 and lifted by 5: the blocks [0, 2] and [4, 6] along x.
    blocks.target = Tolvex3Part::fromTables(twoBlocksAt(2, 5));
    vngeom::Transform moved(3);
    // The scaling comes first and the lift second: z = 1 becomes 2 and then 7. The second block's
    // x range 2 .. 3 becomes 4 .. 6.
    moved.addScale(2.0).addTranslation(vnvec::DVec3(0, 0, 5));
    blocks.target->setTransformFromParentGeom(moved);

    const Slots result = blocks.append(blocks.identity(), true);
    ASSERT_EQ(result.size(), 1u);
    const RenderingMesh3D& mesh = *result[0];
    ASSERT_TRUE(mesh.isComplete(*blocks.target));
    // A polyline stores its points, so moving it takes a new object, while a face keeps the shared
    // mesh and gets the transformation in its embedding.
    EXPECT_NE(mesh.edges[0], blocks.a->renderingMeshes[0]->edges[0]) << "a moved copy";
    EXPECT_EQ(mesh.faces[0]->mesh, blocks.a->renderingMeshes[0]->faces[0]->mesh) << "only the embedding moves";

    vndatacarrier::RenderGeom3D rdg;
    EXPECT_TRUE(emittedInto(mesh, *blocks.target, rdg).empty());
    const auto& tables = blocks.target->getTables();
    for (int e = 0; e < 24; ++e) {
        const auto& points = rdg.curve(e).getVertexArray();
        ASSERT_EQ(points.size(), 2u);
        // The first curve point must lie at the edge's start vertex and the last at its end. The
        // coordinates are small whole numbers, so they can be compared exactly.
        for (const auto& [point, vertex] : {std::pair(points[0], tables.edges[e].start),
                                            std::pair(points[1], tables.edges[e].end)}) {
            const vnvec::DVec3& x = tables.vertices[vertex].coord;
            EXPECT_EQ(std::vector<double>({point.x, point.y, point.z}), std::vector<double>({x.x(), x.y(), x.z()}))
                << "edge " << e;
        }
    }
    for (int f = 0; f < 12; ++f)
        for (const auto& v : rdg.sheet(f).getVertexArray()) {
            // The lifted blocks reach from z = 0 * 2 + 5 to 1 * 2 + 5, hence the bounds 5 and 7.
            EXPECT_GE(v.z, 5.0f) << "face " << f;
            EXPECT_LE(v.z, 7.0f) << "face " << f;
        }
    EXPECT_EQ(rdg.getAllVertices().size(), 16u) << "the sheets meet the moved corners";
}

TEST(RenderingMesh3DAssembly, GivesNothingWithoutCachesOrAUsableTransformation)
{
    // Scaling y alone changes angles, so this one is refused, whereas the rotation keeps them and
    // is accepted.
    vngeom::Transform stretched(3), turned(3);
    stretched.addScale(vnvec::DVec3(1, 2, 1));
    turned.addRotation(0.5, vnvec::DVec3(0, 0, 1));
    struct Case {
        std::string what;
        bool cached;
        const vngeom::Transform* parent;
        bool transformed;
        bool empty;
    };
    // An empty result means that nothing could be reused. The last case has an unusable
    // transformation too, but it is not asked for and must not matter.
    for (const Case& c : {Case{"no cached meshes", false, nullptr, false, true},
                          Case{"no cached meshes, a transformation", false, &turned, true, true},
                          Case{"no parent transformation", true, nullptr, true, true},
                          Case{"a non-uniform scaling", true, &stretched, true, true},
                          Case{"a rotation", true, &turned, true, false},
                          Case{"a non-uniform scaling not asked for", true, &stretched, false, false}}) {
        TwoBlocks blocks;
        if (!c.cached) {
            // Having no mesh takes two forms, slots that hold null and no slots at all; one part
            // gets each.
            blocks.a->renderingMeshes.assign(2, nullptr);
            blocks.b->renderingMeshes.clear();
        }
        if (c.parent) blocks.target->setTransformFromParentGeom(*c.parent);
        EXPECT_EQ(blocks.append(blocks.identity(), c.transformed).empty(), c.empty) << c.what;
    }
}

TEST(RenderingMesh3DAssembly, CopiesAReversedEdgeWithItsPointsTurned)
{
    TwoBlocks blocks;
    // The target now runs edge 0 from vertex 1 to vertex 0, while the part's polyline still goes
    // the other way.
    blocks.target->swapEdgOrient(0);
    RenderingMesh3D::targetSources sources;
    for (int d = 0; d < 3; ++d)
        for (int s = 0; s < blockCounts[d]; ++s)
            for (int j = 0; j < 2; ++j)
                RenderingMesh3D::addSource(sources, d, j, s,
                                           d == 1 && j == 0 && s == 0 ? -1 : s + j * blockCounts[d]);
    const Slots result = blocks.append(sources);
    ASSERT_EQ(result.size(), 1u);
    const RenderingMesh3D& mesh = *result[0];
    const auto& partEdge = *blocks.a->renderingMeshes[0]->edges[0];
    ASSERT_NE(mesh.edges[0], blocks.a->renderingMeshes[0]->edges[0]);
    ASSERT_EQ(mesh.edges[0]->points.size(), partEdge.points.size());
    // The reversed edge is a copy with the points in opposite order; the part's own polyline must
    // stay as it is, since the cache still uses it.
    EXPECT_EQ(mesh.edges[0]->points.front().x, partEdge.points.back().x);
    EXPECT_EQ(mesh.edges[0]->points.back().x, partEdge.points.front().x);
    EXPECT_EQ(mesh.edges[1], blocks.a->renderingMeshes[0]->edges[1]);
    // These are the two faces bounded by edge 0. Just their direction along it changes; the faces
    // themselves are not turned over, so their orientation stays 1.
    for (int f : {0, 2}) {
        const auto& edges = mesh.faces[f]->edges;
        const auto found = std::find_if(edges.begin(), edges.end(), [](const auto& e) { return e.first == 0; });
        ASSERT_NE(found, edges.end());
        EXPECT_EQ(found->second, vngeom::DirAgainst) << "face " << f << " passes the edge the other way";
        EXPECT_EQ(mesh.faces[f]->orientation, 1);
    }
    vndatacarrier::RenderGeom3D rdg;
    EXPECT_TRUE(emittedInto(mesh, *blocks.target, rdg).empty());
    // The curve now starts at vertex 1 and ends at vertex 0, and its numbers must follow its
    // points, or the sheets would no longer meet it there.
    EXPECT_EQ(rdg.curveVertexIds()[0], (std::vector<int>{1, 0}));
    EXPECT_EQ(rdg.getAllVertices().size(), 16u);
}

TEST(RenderingMesh3DAssembly, LeavesEntitiesEmptyThatCannotBeCarriedOver)
{
    const TwoBlocks blocks;
    // Block a's top face (1) is bounded by the top edges 4 .. 7, which bound every side face.
    const std::set<int> sides{1, 2, 3, 4, 5};
    struct Case {
        std::string what;
        std::function<void(RenderingMesh3D::targetSources&, RenderingMesh3D::partTargets&)> damage;
        std::set<int> nullEdges, nullFaces;
    };
    // A face without a source takes its bounding edges along, and each null edge empties the faces
    // next to it. An edge without a source empties just itself and its two faces: faces 1 and 2
    // are still in the source map, so their other edges stay.
    const std::vector<Case> cases{
        {"top face not in the face map", [](auto& sources, auto&) { sources[2].erase(1); }, {4, 5, 6, 7}, sides},
        {"top edge without a source", [](auto& sources, auto&) { sources[1].erase(4); }, {4}, {1, 2}},
        {"corner vertex unmapped", [](auto&, auto& targets) { targets[0][0].erase(0); }, {}, {0, 2, 5}},
        {"edge unmapped in the part", [](auto&, auto& targets) { targets[1][0].erase(8); }, {}, {2, 5}},
    };
    for (const Case& c : cases) {
        RenderingMesh3D::targetSources sources = blocks.identity();
        // The targets are inverted from the intact sources, so each damage touches one of the two
        // maps and shows what depends on it. With edge 8 missing from the targets alone, the edge
        // slot is filled, but faces 2 and 5 cannot translate their edge lists.
        RenderingMesh3D::partTargets targets = RenderingMesh3D::partTargetsOf(sources, 2);
        c.damage(sources, targets);
        const Slots result = RenderingMesh3D::appendPart(*blocks.target, blocks.parts(), sources, targets, false);
        ASSERT_EQ(result.size(), 1u) << c.what;
        expectSlots(*result[0], c.nullEdges, c.nullFaces, c.what);
    }
}

TEST(RenderingMesh3DAssembly, FillsTheSlotsThatSomePartHas)
{
    TwoBlocks blocks;
    // Part a has a mesh in slot 2 alone and part b in slot 0 alone. The result is as long as the
    // longest list, and slot 1, which neither part fills, stays null.
    blocks.a->renderingMeshes = {nullptr, nullptr,
                                 std::make_shared<RenderingMesh3D>(*tqtolvexgeom::tessellate(*blocks.a),
                                                                   blockCounts.data(), true)};
    const Slots result = blocks.append(blocks.identity());
    ASSERT_EQ(result.size(), 3u);
    ASSERT_TRUE(result[0]);
    EXPECT_EQ(result[1], nullptr);
    ASSERT_TRUE(result[2]);
    EXPECT_TRUE(result[2]->edgesOnly) << "the kind of the part's mesh of the slot";
    // A slot filled from one part still has room for the whole target, with null for the other
    // part's entities.
    EXPECT_EQ(result[2]->edges.size(), 24u);
    EXPECT_EQ(result[2]->faces.size(), 12u);
    expectSlots(*result[2], entityRange(12, 24), entityRange(0, 12), "slot 2: a's edges alone");
    expectSlots(*result[0], entityRange(0, 12), entityRange(0, 6), "slot 0: b's entities alone");
}

TEST(RenderingMesh3DAssembly, AssemblesThroughTheParentMapsOfTheManager)
{
    const TwoBlocks blocks;
    const Recorded graph(blocks, identityPairs(0), identityPairs(1));
    vnbase::Prop options = optionsFor({{1}, {2}});
    options.setVector2Int("outAssocIDs", {{3}});
    const Slots result = RenderingMesh3D::assemble(*blocks.target, blocks.parts(), graph.manager, options);
    ASSERT_EQ(result.size(), 1u);
    ASSERT_TRUE(result[0]->isComplete(*blocks.target));
    // Target edge 13 is edge 1 of the second block, 1 + 12, and shares its polyline.
    EXPECT_EQ(result[0]->edges[13], blocks.b->renderingMeshes[0]->edges[1]);
    vndatacarrier::RenderGeom3D rdg;
    EXPECT_TRUE(emittedInto(*result[0], *blocks.target, rdg).empty());
    EXPECT_EQ(rdg.getAllVertices().size(), 16u);

    vnbase::Prop moved = optionsFor({{1}, {2}}, true);
    // Asking for a transformation the target does not have ends the assembly with an empty list,
    // not with a list of empty meshes.
    EXPECT_TRUE(RenderingMesh3D::assemble(*blocks.target, blocks.parts(), graph.manager, moved).empty())
        << "no parent transformation";

    vnbase::Prop unknown = optionsFor({{1}, {2}});
    unknown.setVectorInt("thisAssocID", {9});
    // Without parent maps no entity has a source, but the parts do have a cached slot. So one mesh
    // comes back with null in all of its 24 edge and 12 face slots.
    const Slots none = RenderingMesh3D::assemble(*blocks.target, blocks.parts(), graph.manager, unknown);
    ASSERT_EQ(none.size(), 1u);
    expectSlots(*none[0], entityRange(0, 24), entityRange(0, 12), "an ID the manager does not know");

    // ID 7 is no parent of {3}, so the first part adds nothing, while the second still finds its
    // own map by ID and fills edges 12 .. 23 and faces 6 .. 11.
    vnbase::Prop onlyB = optionsFor({{7}, {2}});
    const Slots fromB = RenderingMesh3D::assemble(*blocks.target, blocks.parts(), graph.manager, onlyB);
    ASSERT_EQ(fromB.size(), 1u);
    expectSlots(*fromB[0], entityRange(0, 12), entityRange(0, 6), "a part that is no parent");
}

TEST(RenderingMesh3DAssembly, DropsEntitiesWhoseBoundaryComesFromElsewhere)
{
    const std::set<int> topEdges{4, 5, 6, 7}, sides{1, 2, 3, 4, 5};
    struct Case {
        std::string what;
        std::function<void(Pairs&, Pairs&)> change;
        std::set<int> nullEdges, nullFaces;
    };
    // First case: target face 1 has two sources and face 7 none, so both are dropped. The edges 4
    // .. 7 and 16 .. 19 around them go too, and then the side faces, which leaves the bottom faces
    // 0 and 6.
    const std::vector<Case> cases{
        {"a target face made of two part faces", [](Pairs&, Pairs& b) { b[2][1].second = 1; },
         {4, 5, 6, 7, 16, 17, 18, 19}, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
        {"a target face missing from the face map", [](Pairs& a, Pairs&) { a[2].erase(a[2].begin() + 1); }, topEdges,
         sides},
        {"edges from the other part", [](Pairs& a, Pairs& b) { std::swap(a[1][0], b[1][0]); },
         {0, 1, 2, 3, 4, 8, 9, 12, 13, 14, 15, 16, 20, 21}, entityRange(0, 12)},
        {"edges ending at an unmapped vertex", [](Pairs& a, Pairs&) { a[0].erase(a[0].begin() + 7); },
         {2, 3, 4, 5, 6, 7, 8, 10, 11}, entityRange(0, 6)},
    };
    for (const Case& c : cases) {
        // The blocks are made anew for each case, because the slots appended below would pile up
        // otherwise.
        const TwoBlocks blocks;
        // A second render slot, the same in every part.
        for (const auto& part : {blocks.a, blocks.b}) part->renderingMeshes.push_back(part->renderingMeshes[0]);
        Pairs a = identityPairs(0), b = identityPairs(1);
        c.change(a, b);
        const Recorded graph(blocks, a, b);
        vnbase::Prop options = optionsFor({{1}, {2}});
        // The entity maps are the same for each render slot, so both slots must show the same
        // gaps.
        const Slots result = RenderingMesh3D::assemble(*blocks.target, blocks.parts(), graph.manager, options);
        ASSERT_EQ(result.size(), 2u) << c.what;
        for (const auto& slot : result) expectSlots(*slot, c.nullEdges, c.nullFaces, c.what);
    }

    TwoBlocks split;
    // Vertex 16 and edge 24 have no counterpart of their own in block b, whose tables still
    // describe the unsplit edge.
    split.target = Tolvex3Part::fromTables(twoBlocksWithSplitEdge());
    Pairs b = identityPairs(1);
    // Block b's vertex 0 and edge 0 are also taken for vertex 16 and edge 24.
    b[0].emplace_back(0, 16);
    b[1].emplace_back(0, 24);
    const Recorded graph(split, identityPairs(0), b);
    vnbase::Prop options = optionsFor({{1}, {2}});
    RenderingMesh3D::targetSources sources;
    RenderingMesh3D::partTargets targets;
    // The maps are read directly, before appendPart spreads gaps to neighbours. That is why edge
    // 24 can be present although faces 6 and 8, which it bounds, are not.
    RenderingMesh3D::createEntityMaps(*split.target, split.parts(), graph.manager, options, sources, targets);
    EXPECT_FALSE(sources[1].contains(12)) << "its ends come from one vertex";
    // Edge 24 runs from vertex 16 to vertex 9, which stem from vertices 0 and 1 of block b, the
    // two ends of its edge 0.
    EXPECT_TRUE(sources[1].contains(24));
    EXPECT_FALSE(sources[2].contains(6)) << "five vertices from a face of four";
    EXPECT_FALSE(sources[2].contains(8));
    for (int f : {0, 1, 2, 3, 4, 5, 7, 9, 10, 11}) EXPECT_TRUE(sources[2].contains(f)) << "face " << f;
    EXPECT_TRUE(targets[0][1].at(0) == 8 || targets[0][1].at(0) == 16) << "a repeated vertex keeps one target";
    // Two target edges named part edge 0. As edge 12 has been dropped, the inverse map is left
    // with 24 alone.
    EXPECT_EQ(targets[1][1].at(0), 24);
    EXPECT_FALSE(targets[2][1].contains(0));
}

TEST(RenderingMesh3DAssembly, FlipsACrosswiseEdgeOnlyWithACadRepresentation)
{
    // The maps and the reversed edge are the same in both runs; the cad flag in the tables is the
    // one difference.
    for (const bool cad : {false, true}) {
        TwoBlocks blocks;
        tqtolvexgeom::PartTables tables = twoBlocksAt();
        tables.cad = cad;
        blocks.target = Tolvex3Part::fromTables(tables);
        // The map keeps the orientation of edge 0, which the target runs the other way.
        blocks.target->swapEdgOrient(0);
        const Recorded graph(blocks, identityPairs(0), identityPairs(1));
        vnbase::Prop options = optionsFor({{1}, {2}});
        const Slots result = RenderingMesh3D::assemble(*blocks.target, blocks.parts(), graph.manager, options);
        ASSERT_EQ(result.size(), 1u);
        const RenderingMesh3D& mesh = *result[0];
        if (!cad) {
            // Faces 0 and 2 lose it, and their edges the faces they bound.
            expectSlots(mesh, {0, 1, 2, 3, 4, 8, 9}, entityRange(0, 6), "dropped without a CAD representation");
            continue;
        }
        ASSERT_TRUE(mesh.isComplete(*blocks.target));
        const auto& partEdge = *blocks.a->renderingMeshes[0]->edges[0];
        // With the flag the conflict is settled by reversing the copy, so the first point now is
        // the part's last one.
        EXPECT_EQ(mesh.edges[0]->points.front().x, partEdge.points.back().x) << "carried in reverse";
        vndatacarrier::RenderGeom3D rdg;
        EXPECT_TRUE(emittedInto(mesh, *blocks.target, rdg).empty());
        EXPECT_EQ(rdg.getAllVertices().size(), 16u);
    }
}

TEST(RenderingMesh3DAssembly, TakesARepeatedPartIdOnlyForTheSameObject)
{
    const TwoBlocks blocks;
    const Recorded graph(blocks, identityPairs(0), identityPairs(1));
    // Both positions name the same object, so its entities must not count as two sources each,
    // which would empty them. The target's second block has no source and stays null.
    vnbase::Prop twice = optionsFor({{1}, {1}});
    const Slots result = RenderingMesh3D::assemble(*blocks.target, {blocks.a, blocks.a}, graph.manager, twice);
    ASSERT_EQ(result.size(), 1u);
    expectSlots(*result[0], entityRange(12, 24), entityRange(6, 12), "block a once");

    vnbase::Prop other = optionsFor({{1}, {1}});
    // One ID for two different objects is ambiguous and ends in an assertion, as does an ID list
    // that is shorter than the list of parts.
    expectAssertion(thrownBy([&] { RenderingMesh3D::assemble(*blocks.target, blocks.parts(), graph.manager, other); }),
                    "two objects under one ID");
    vnbase::Prop short_ = optionsFor({{1}});
    expectAssertion(thrownBy([&] { RenderingMesh3D::assemble(*blocks.target, blocks.parts(), graph.manager, short_); }),
                    "one ID for two parts");
}

TEST(RenderingMesh3DAssembly, AssemblesARowOfManyBlocks)
{
    constexpr int n = 150;
    tqtolvexgeom::PartTables row = blockAt(0);
    std::vector<std::shared_ptr<Geom>> roots;
    Parts parts;
    std::vector<std::vector<int>> ids;
    std::vector<AssocHistory::Entry> entries;
    std::vector<std::vector<std::pair<int, int>>> pairs(4);
    for (int j = 0; j < n; ++j) {
        // Block j starts at x = 2 * j, the place where cachedBlock(2 * j) has its tessellation.
        // Block 0 is already in the row.
        if (j > 0) blocktesting::appendBlock(row, vnvec::DVec3(2 * j, 0, 0), vnvec::DVec3(2 * j + 1, 1, 1), 0, j + 1);
        const auto part = cachedBlock(2 * j);
        roots.push_back(part);
        parts.push_back(part);
        // The parts use the IDs 1 .. 150, which leaves 0 free for the target.
        ids.push_back({j + 1});
        for (int d = 0; d < 3; ++d) {
            // The four lists are reused from part to part, so the old pairs have to go before the
            // new ones are added.
            pairs[d].clear();
            // Every other part enters reversed.
            for (int s = 0; s < blockCounts[d]; ++s)
                pairs[d].emplace_back(s, j % 2 && d == 1 ? -1 - (s + j * 12) : s + j * blockCounts[d]);
        }
        pairs[3] = {{0, 0}, {1, j + 1}};
        entries.emplace_back(j, std::make_shared<vngeom::GeomAssoc>(
                                    std::vector<std::vector<std::pair<int, int>>*>{&pairs[0], &pairs[1], &pairs[2],
                                                                                   &pairs[3]},
                                    std::vector<int>{8, 12, 6, 2}, std::vector<int>{8 * n, 12 * n, 6 * n, n + 1}));
    }
    row.numDomains = n;
    const auto target = Tolvex3Part::fromTables(row);
    // The target's edges are turned to match the negative entries. Map and geometry then agree, so
    // no edge is dropped although no cad flag is set here.
    for (int j = 1; j < n; j += 2)
        for (int e = 0; e < 12; ++e) target->swapEdgOrient(12 * j + e);
    target->setAssocHistory(std::make_shared<AssocHistory>(entries));
    GeomManager manager;
    manager.addAssoc(roots, ids, {}, 0);
    manager.addAssoc({target}, {{0}}, ids, 0);
    vnbase::Prop options;
    options.setVectorInt("thisAssocID", {0});
    options.setVector2Int("inAssocIDs", ids);

    const Slots result = RenderingMesh3D::assemble(*target, parts, manager, options);
    ASSERT_EQ(result.size(), 1u);
    ASSERT_TRUE(result[0]->isComplete(*target));
    // An even part's edge is the part's own polyline object, while an odd one's is a reversed
    // copy.
    for (int j = 0; j < n; ++j)
        EXPECT_EQ(result[0]->edges[12 * j] == parts[j]->renderingMeshes[0]->edges[0], j % 2 == 0) << "part " << j;
    vndatacarrier::RenderGeom3D rdg;
    EXPECT_TRUE(emittedInto(*result[0], *target, rdg).empty());
    // The blocks are apart, so each adds its eight corners and 1200 distinct vertices are
    // expected.
    EXPECT_EQ(rdg.getAllVertices().size(), static_cast<std::size_t>(8 * n));
}

TEST(RenderingMesh3DAssembly, RefusesBrokenEntityMaps)
{
    const TwoBlocks blocks;
    // Edges and faces in the map need exactly one source, from a listed part, and a target inside
    // the object. Parts are numbered 0 and 1, and target edges 0 .. 23, so part 2 and edge 24 are
    // just outside.
    const std::vector<std::pair<std::string, std::function<void(RenderingMesh3D::targetSources&)>>> cases{
        {"edge with two sources", [](auto& sources) { sources[1][3].push_back({1, 3}); }},
        {"face with two sources", [](auto& sources) { sources[2][3].push_back({1, 3}); }},
        {"edge without source", [](auto& sources) { sources[1][3].clear(); }},
        {"part outside the list", [](auto& sources) { sources[2][3][0].first = 2; }},
        {"target edge outside the object", [](auto& sources) { RenderingMesh3D::addSource(sources, 1, 0, 13, 24); }},
    };
    for (const auto& [what, damage] : cases) {
        RenderingMesh3D::targetSources sources = blocks.identity();
        // The inverse maps are made before the damage, so it is appendPart that has to refuse the
        // broken sources and not partTargetsOf.
        const RenderingMesh3D::partTargets targets = RenderingMesh3D::partTargetsOf(sources, 2);
        damage(sources);
        expectAssertion(
            thrownBy([&] { RenderingMesh3D::appendPart(*blocks.target, blocks.parts(), sources, targets, false); }),
            what);
    }

    TwoBlocks damaged;
    // Copying the mesh copies pointers only, so the face is copied as well before its vertex list
    // is shortened. Its embedding then names three vertices, while the triangle mesh has four
    // places for them.
    auto mesh = std::make_shared<RenderingMesh3D>(*damaged.a->renderingMeshes[0]);
    auto face = std::make_shared<EmbeddedFaceRenderingMesh>(*mesh->faces[1]);
    face->vertices.pop_back();
    mesh->faces[1] = face;
    damaged.a->renderingMeshes[0] = mesh;
    expectAssertion(thrownBy([&] { damaged.append(damaged.identity()); }), "embedding shorter than its mesh");

    // Part edge 5 would go to the targets 5 and 6, and a face could not tell which to name, so
    // this is refused. A vertex may be repeated, as happens when an edge is split, and then one of
    // its targets is kept.
    RenderingMesh3D::targetSources twice;
    RenderingMesh3D::addSource(twice, 1, 0, 5, 5);
    RenderingMesh3D::addSource(twice, 1, 0, 5, 6);
    expectAssertion(thrownBy([&] { RenderingMesh3D::partTargetsOf(twice, 1); }), "edge source mapped twice");
    RenderingMesh3D::targetSources vertexTwice;
    RenderingMesh3D::addSource(vertexTwice, 0, 0, 5, 5);
    RenderingMesh3D::addSource(vertexTwice, 0, 0, 5, 6);
    EXPECT_EQ(RenderingMesh3D::partTargetsOf(vertexTwice, 1)[0][0].size(), 1u) << "a vertex keeps one target";
}

}  // namespace
