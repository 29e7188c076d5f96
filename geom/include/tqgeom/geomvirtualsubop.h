#pragma once

#include "tqgeom/tqgeom_export.h"

#include <utility>
#include <vector>

namespace vngeom {

class RenderingMesh3D;
struct MutableAdjData;
enum Direction : int;

// One elementary change of a 3D virtual geometry, recorded by the virtual operation that made
// it, so that a cached rendering mesh of the older geometry can be brought up to date by
// replaying the change instead of triangulating anew. A record is never changed after
// construction and may be replayed on any number of copies.
class TQGEOM_API GeomVirtualSubOp {
public:
    // Per new entity, the old entities it is made of with their orientation in it.
    using IndexList = std::vector<std::vector<std::pair<int, Direction>>>;

    virtual ~GeomVirtualSubOp();
    // Replays the change on mesh and adj, which describe the topology before it, so that both
    // describe the topology after it. A broken invariant, also an old entity outside the
    // record, raises "TOLVEX_assertion_failure" (source "geomvirtualsubop"); the failures of
    // the mesh update pass through. Nothing is rolled back: after a failure mesh and record
    // are partly updated and not to be used further.
    virtual void updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj) = 0;
};

// Counts nEntMesh: the mesh entities after the change per dimension (vertices, edges, faces,
// domains). The lists cover every new entity of their dimension, unchanged ones included.

// Vertices ignored, the edges around them joined: vtxMap per old vertex its new one (-1 for an
// ignored vertex), edgLists per new edge its old edges.
class TQGEOM_API IgnoVtxCompEdg : public GeomVirtualSubOp {
public:
    IgnoVtxCompEdg(std::vector<int> nEntMesh, std::vector<int> vtxMap, IndexList edgLists);
    void updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj) override;

    std::vector<int> nEntMesh;
    std::vector<int> vtxMap;
    IndexList edgLists;
};

// Edges ignored, the faces around them joined: edgMap per old edge its new one (-1 ignored),
// facLists per new face its old faces.
class TQGEOM_API IgnoEdgCompFac : public GeomVirtualSubOp {
public:
    IgnoEdgCompFac(std::vector<int> nEntMesh, std::vector<int> edgMap, IndexList facLists);
    void updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj) override;

    std::vector<int> nEntMesh;
    std::vector<int> edgMap;
    IndexList facLists;
};

// Faces ignored, the domains around them joined: facMap per old face its new one (-1 ignored),
// domLists per new domain its old domains (recorded only).
class TQGEOM_API IgnoFacCompDom : public GeomVirtualSubOp {
public:
    IgnoFacCompDom(std::vector<int> nEntMesh, std::vector<int> facMap, IndexList domLists);
    void updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj) override;

    std::vector<int> nEntMesh;
    std::vector<int> facMap;
    IndexList domLists;
};

// Edges collapsed, their end vertices merged: vtxGroups per new vertex its old vertices, the
// kept one first; edgLists per new edge its old edges; collapsedEdg per old edge non-zero when
// it collapsed. The face and domain counts of nEntMesh are those before the change.
class TQGEOM_API MergVtxCollEdg : public GeomVirtualSubOp {
public:
    MergVtxCollEdg(std::vector<int> nEntMesh, IndexList vtxGroups, IndexList edgLists, std::vector<int> collapsedEdg);
    void updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj) override;

    std::vector<int> nEntMesh;
    IndexList vtxGroups;
    IndexList edgLists;
    std::vector<int> collapsedEdg;
};

// Faces collapsed, the edges along them merged: edgLists per new edge its old edges (one each
// can be replayed); collapsedFac per old face non-zero when it collapsed.
class TQGEOM_API MergEdgCollFac : public GeomVirtualSubOp {
public:
    MergEdgCollFac(std::vector<int> nEntMesh, IndexList edgLists, std::vector<int> collapsedFac);
    void updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj) override;

    std::vector<int> nEntMesh;
    IndexList edgLists;
    std::vector<int> collapsedFac;
};

}  // namespace vngeom
