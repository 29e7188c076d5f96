/*
 * Tests a cache of rendering meshes that is linked to ancestors through parent. A mesh is stored
 * in a slot derived from its render index and its edges-only flag. When a slot is empty, the cache
 * looks up the chain for the nearest ancestor that holds it, starts from that mesh and adjacency
 * record, and runs the sub-operations of the caches below the source, ending with its own.
 * CachedBlock supplies real geometry with slot 3 filled, CacheChain links three caches, and
 * ScriptedSubOp logs each run so that the tests can check order and count.
 */
#include "tqgeom/geom3virtualrendercache.h"

#include "rendertesting.h"
#include "subopmeshtesting.h"
#include "tqgeom/geomvirtualsubop.h"
#include "tqgeom/mutableadjdata.h"

#include <functional>
#include <string>

namespace {

using vngeom::Geom3VirtualRenderCache;
using vngeom::MutableAdjData;
using vngeom::RenderingMesh3D;
using Cache = std::shared_ptr<Geom3VirtualRenderCache>;

// A sub-operation that logs its name and then runs change, if any.
class ScriptedSubOp : public vngeom::GeomVirtualSubOp {
public:
    using Change = std::function<void(RenderingMesh3D&, MutableAdjData&)>;

    ScriptedSubOp(std::string name, std::vector<std::string>& log, Change change = {})
        : name_(std::move(name)), log_(log), change_(std::move(change))
    {
    }
    // Logs before the change runs, so the log shows the call order even if a change throws.
    void updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj) override
    {
        log_.push_back(name_);
        if (change_) change_(mesh, adj);
    }

private:
    std::string name_;
    // Held by reference: the log must outlive the sub-operation.
    std::vector<std::string>& log_;
    Change change_;
};

// The block with its full mesh of render index 1 cached.
struct CachedBlock : BlockRender {
    // Index 1 with the flag false is slot 3, the slot that the tests below look for.
    CachedBlock() { part->updateRenderingMeshCache(1, false, *carrier, {}); }
};

void expectCacheAssertion(const vnbase::Exception& e, const std::string& what)
{
    EXPECT_TRUE(e.is("TOLVEX_assertion_failure")) << what << ": " << e.toString();
    // Guards getFile(0), which needs a recorded frame. The ASSERT leaves just this helper; the
    // calling test goes on.
    ASSERT_GT(e.getDepth(), 0) << what;
    EXPECT_EQ(e.getFile(0), "geom3virtualrendercache") << what;
}

TEST(Geom3VirtualRenderCache, SlotsNumberEdgesOnlyMeshesFirst)
{
    const std::vector<std::tuple<int, bool, int>> cases = {{1, true, 0}, {3, true, 2}, {1, false, 3}, {2, false, 4}};
    // Edges-only meshes take slot index - 1 and full ones index + 2: (3, true) gives 2 and (1,
    // false) gives 3. Index 0 would give -1 and is refused below.
    for (const auto& [index, edgesOnly, slot] : cases)
        EXPECT_EQ(Geom3VirtualRenderCache::slot(index, edgesOnly), slot) << index << edgesOnly;
    const vnbase::Exception e = thrownBy([] { Geom3VirtualRenderCache::slot(0, true); });
    EXPECT_TRUE(e.is("Internal_geometry_error")) << e.toString();
}

TEST(Geom3VirtualRenderCache, ARootTakesOverTheCompleteMeshesOfTheRealGeometry)
{
    const CachedBlock block;
    const Geom3VirtualRenderCache root(*block.part);
    ASSERT_EQ(root.meshes.size(), block.part->renderingMeshes.size());
    // Compares pointers: the root shares the mesh with the geometry instead of copying it.
    EXPECT_EQ(root.meshes[3], block.part->renderingMeshes[3]);
    EXPECT_FALSE(root.parent);
    EXPECT_TRUE(root.subOps.empty());
    ASSERT_TRUE(root.adjData);
    // The counts are in the order vertices, edges, faces; each edge of the block borders two faces
    // and each vertex three.
    EXPECT_EQ(root.adjData->numEnt, (std::array<int, 3>{8, 12, 6}));
    EXPECT_EQ(root.adjData->vertexEdges.size(), 8u);
    EXPECT_EQ(root.adjData->edgeVertices.size(), 12u);
    EXPECT_EQ(root.adjData->edgeFaces.size(), 12u);
    for (const auto& faces : root.adjData->edgeFaces) EXPECT_EQ(faces.size(), 2);
    for (const auto& faces : root.adjData->vertexFaces) EXPECT_EQ(faces.size(), 3);

    // A mesh without render data for edge 0 and its faces is incomplete; a block without meshes
    // has none.
    const BlockRender incomplete;
    auto holed = incomplete.copy();
    holed->curve(0).setValid(false);
    incomplete.part->updateRenderingMeshCache(1, false, *holed, {});
    const BlockRender bare;
    for (const BlockRender* b : {&incomplete, &bare}) {
        const Geom3VirtualRenderCache none(*b->part);
        EXPECT_TRUE(none.meshes.empty());
        EXPECT_FALSE(none.adjData);
    }
}

// A grandparent root holding slot 3, a parent without it and the child, each with sub-operations.
struct CacheChain {
    // Members are initialized in this order, and the grandparent's initializer reads block, so
    // block has to come first. The log likewise precedes the caches and is destroyed after them.
    CachedBlock block;
    std::vector<std::string> log;
    Cache grandparent = std::make_shared<Geom3VirtualRenderCache>(*block.part);
    // Built from a block without meshes, so this cache starts with no slots and no adjacency, as
    // does the child.
    Cache parent = std::make_shared<Geom3VirtualRenderCache>(*BlockRender().part);
    Cache child = std::make_shared<Geom3VirtualRenderCache>(*BlockRender().part);

    CacheChain()
    {
        parent->parent = grandparent;
        child->parent = parent;
        grandparent->subOps.push_back(std::make_shared<ScriptedSubOp>("grandparent", log));
        parent->subOps.push_back(std::make_shared<ScriptedSubOp>("parent 1", log));
        // Faces 0 and 2 joined across the ignored edge 0; the record counts one face less.
        parent->subOps.push_back(std::make_shared<ScriptedSubOp>("parent 2", log, [](RenderingMesh3D& m, auto& adj) {
            using vngeom::DirAlong;
            // The first list holds the new entity counts. The second maps old edges to new ones:
            // edge 0 becomes -1 and is dropped, edge 5 becomes 4. The last names the old faces
            // behind each new face, so new face 0 comes from 0 and 2.
            m.updateIgnoEdgCompFac({8, 11, 5}, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                   {{{0, DirAlong}, {2, DirAlong}}, {{1, DirAlong}}, {{3, DirAlong}},
                                    {{4, DirAlong}}, {{5, DirAlong}}});
            adj.numEnt[2] -= 1;
        }));
        child->subOps.push_back(std::make_shared<ScriptedSubOp>("child", log));
    }
};

TEST(Geom3VirtualRenderCache, AMissingMeshIsReplayedFromTheNearestAncestor)
{
    CacheChain c;
    const int slot = Geom3VirtualRenderCache::slot(1, false);
    // With the last argument false this is a plain lookup: no replay runs and no slots are
    // created.
    EXPECT_EQ(c.child->getRenderingMesh(1, false, false), nullptr);
    EXPECT_TRUE(c.log.empty());
    EXPECT_TRUE(c.child->meshes.empty());
    // Slot 4 is held nowhere in the chain, so even a request that may build returns null.
    EXPECT_EQ(c.grandparent->getRenderingMesh(2, false, true), nullptr);

    // The chain runs from the asking cache up to the source, both included. Asked of the
    // grandparent it is empty, because the search wants an ancestor as source and there is none.
    EXPECT_EQ(Geom3VirtualRenderCache::findMeshSource(c.child.get(), slot),
              (std::vector<Geom3VirtualRenderCache*>{c.child.get(), c.parent.get(), c.grandparent.get()}));
    EXPECT_TRUE(Geom3VirtualRenderCache::findMeshSource(c.grandparent.get(), slot).empty());

    const RenderingMesh3D& source = *c.grandparent->meshes[3];
    const std::string before = contentOf(source);
    RenderingMesh3D* mesh = c.child->getRenderingMesh(1, false, true);
    ASSERT_NE(mesh, nullptr);
    // The oldest cache below the source goes first. The grandparent's own sub-operation does not
    // run, as the replay starts from the mesh it already stores.
    EXPECT_EQ(c.log, (std::vector<std::string>{"parent 1", "parent 2", "child"}));
    EXPECT_NE(mesh, &source);
    EXPECT_EQ(contentOf(source), before);
    EXPECT_EQ(contentOf(*c.block.part->renderingMeshes[3]), before);
    ASSERT_EQ(mesh->faces.size(), 5u);
    for (const auto& face : mesh->faces) {
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->ownCopy || face->mesh->ownCopy);
    }
    EXPECT_EQ(mesh->faces[0]->mesh->corners[0].size(), 4u);
    // Old faces behind new faces 1 to 4; face 2 is missing because it went into new face 0.
    const std::vector<std::size_t> kept = {1, 3, 4, 5};
    for (std::size_t f = 1; f < 5; ++f) {
        // Each face object is new while the mesh inside it is still shared with the source, so a
        // later in-place edit of that mesh would reach the source too.
        EXPECT_NE(mesh->faces[f], source.faces[kept[f - 1]]) << f;
        EXPECT_EQ(mesh->faces[f]->mesh, source.faces[kept[f - 1]]->mesh) << f;
    }
    ASSERT_EQ(mesh->edges.size(), 11u);
    for (std::size_t e = 0; e < 11; ++e) EXPECT_EQ(mesh->edges[e], source.edges[e + 1]) << e;
    // The child works on its own copy of the adjacency record: its face count drops to 5 while the
    // source keeps 6. The parent in between receives no record.
    EXPECT_EQ(c.child->adjData->numEnt[2], 5);
    EXPECT_EQ(c.grandparent->adjData->numEnt[2], 6);
    EXPECT_FALSE(c.parent->adjData);

    // Asked again, the slot is there; a rebuild replays anew.
    EXPECT_EQ(c.child->getRenderingMesh(1, false, true), mesh);
    EXPECT_EQ(c.log.size(), 3u);
    c.child->rebuildRenderingMesh(1, false);
    EXPECT_EQ(c.log.size(), 6u);
    // Still 5 and not 4: the rebuild starts again from the source's record instead of applying the
    // change to the child's earlier result.
    EXPECT_EQ(c.child->adjData->numEnt[2], 5);
    // Slot 1 has no source in the chain, so the rebuild runs no sub-operation and the log stays at
    // 6.
    c.child->rebuildRenderingMesh(2, true);
    EXPECT_EQ(c.log.size(), 6u);
}

TEST(Geom3VirtualRenderCache, ABrokenChainIsRefusedWithNothingChanged)
{
    CacheChain c;
    Geom3VirtualRenderCache* child = c.child.get();
    Geom3VirtualRenderCache* parent = c.parent.get();
    Geom3VirtualRenderCache* grandparent = c.grandparent.get();
    // A valid chain starts at the cache itself, follows parent link by link without nulls, and
    // ends at a different cache that holds the slot. Each case breaks one of these rules.
    const std::vector<std::pair<const char*, std::vector<Geom3VirtualRenderCache*>>> cases = {
        {"empty", {}},
        {"not starting at the cache", {parent, grandparent}},
        {"source is the cache", {child}},
        {"skipping the parent", {child, grandparent}},
        {"null link", {child, nullptr}},
        {"source without the slot", {child, parent}}};
    for (const auto& [what, chain] : cases) {
        // A named copy, because a lambda cannot capture a structured binding before C++20.
        const std::vector<Geom3VirtualRenderCache*> links = chain;
        expectCacheAssertion(thrownBy([&] { child->buildRenderingMesh(3, links); }), what);
        EXPECT_TRUE(child->meshes.empty()) << what;
        EXPECT_FALSE(child->adjData) << what;
    }
    // The slot alone is not enough: a source must also have an adjacency record for the
    // sub-operations to work on.
    c.grandparent->adjData.reset();
    expectCacheAssertion(thrownBy([&] { child->buildRenderingMesh(3, {child, parent, grandparent}); }),
                         "source without adjacency");
    // The chain is checked before any sub-operation runs, so a refusal leaves the log empty as
    // well.
    EXPECT_TRUE(c.log.empty());
}

TEST(Geom3VirtualRenderCache, ASetMeshGrowsTheSlotsAndTakesTheGeometrysAdjacency)
{
    const BlockRender block;
    const CachedBlock cached;
    Geom3VirtualRenderCache cache(*block.part);
    // Index 2 with the flag true is slot 1, so the empty list grows to two entries and slot 0
    // stays null.
    cache.setRenderingMesh(*cached.part, 2, true, *block.carrier);
    ASSERT_EQ(cache.meshes.size(), 2u);
    EXPECT_EQ(cache.meshes[0], nullptr);
    ASSERT_NE(cache.meshes[1], nullptr);
    EXPECT_TRUE(cache.meshes[1]->edgesOnly);
    EXPECT_EQ(cache.meshes[1]->edges.size(), 12u);
    // The cache was built from a block without meshes and had no record; this one comes with the
    // geometry passed to setRenderingMesh.
    ASSERT_TRUE(cache.adjData);
    EXPECT_EQ(cache.adjData->numEnt, (std::array<int, 3>{8, 12, 6}));
    EXPECT_EQ(cache.getRenderingMesh(2, true, false), cache.meshes[1].get());
}

}  // namespace
