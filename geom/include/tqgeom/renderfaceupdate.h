#pragma once

#include "tqdatacarrier/fwd.h"
#include "tqgeom/domadj.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/directlevelmap.h"
#include "tqutil/sortedintpairhash.h"
#include "tqutil/vnvec.h"
#include "vnvec/smallset.h"
#include "vnvec/sparseindexset.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vngeom {
class VirtualTopo;
}

// Implemented in geom/render/renderfaceupdate.cpp.
// One triangle of a face re-triangulation: three local point indices, taken as the edges
// (0, 1), (1, 2), (2, 0) in this order everywhere.
class TQGEOM_API RenderTriUpdate {
public:
    // Local points: position, then unit normal.
    using Points = std::vector<std::pair<vnvec::DVec3, vnvec::DVec3>>;
    // Constrained segments: true for a segment that must stay a triangle edge.
    using Constrained = SortedIntPairHashMap<bool>;

    // The normal from the points; the reference normal is that normal.
    RenderTriUpdate(int c0, int c1, int c2, const Points& points);
    // The normal from the points, the given reference normal.
    RenderTriUpdate(int c0, int c1, int c2, const vnvec::DVec3& refNormal, const Points& points);

    // Recomputes the unit normal, (0, 0, 0) for a degenerate triangle (squared cross product
    // at most 1e-14 times the larger squared edge from corner 0). True when the triangle is
    // degenerate or its new normal does not point to the side of the previous one.
    bool updateNormal(const Points& points);
    // Replaces the corner's point only.
    void setVtx(int corner, int v) { vtx[static_cast<std::size_t>(corner)] = v; }
    // Replaces the corner's point and recomputes the normal; a flip or degeneration sets the
    // corner's flag.
    void setVtx(int corner, int v, const Points& points);
    // The corner after v in corner order; corner 0 when v is none of them.
    int nextVtx(int v) const;

    // Adds to out, as ascending pairs, the two edges at every flagged corner (0, 1, 2 in order)
    // that are not constrained segments marked true. False at once without a flagged corner;
    // otherwise true when out grew.
    bool addSwapEdges(const Constrained& constrained, std::set<std::pair<int, int>>& out) const;
    // The same for the corners whose source vertex is a merge vertex.
    bool addSwapEdges(const std::set<int>& mergeVertices, const std::vector<int>& sourceOf,
                      const Constrained& constrained, std::set<std::pair<int, int>>& out) const;

    std::array<int, 3> vtx;
    vnvec::DVec3 normal;
    vnvec::DVec3 refNormal;
    std::array<bool, 3> flipped;

private:
    // Inserts the two unconstrained edges at the corner; true when out grew.
    bool addCornerEdges(int corner, const Constrained& constrained, std::set<std::pair<int, int>>& out) const;
};

// The inputs of the re-triangulation of one virtual face, by reference: the record owns nothing
// and must not outlive its arguments. The repair steps are static members working on the
// caller's local point and triangle lists. Each group of members below names the source in
// geom/render/ that implements it.
class TQGEOM_API RenderFaceUpdate {
public:
    using Points = RenderTriUpdate::Points;
    using Constrained = RenderTriUpdate::Constrained;
    using Collapsed = SortedIntPairHash<int>;
    using Tris = std::vector<RenderTriUpdate>;
    // Ascending pair of source vertices of a curve segment -> (the curve's direction relative to
    // the ascending order, the source vertices inserted into the segment in the curve's order).
    using SegmentSplits = std::map<std::pair<int, int>, std::pair<vngeom::Direction, vnvec::SmallSet<int, 2>>>;
    // Per common point, one (a, a) or (a, a + 1) pair per polyline.
    using Placement = std::vector<std::vector<std::pair<int, int>>>;
    // Triangles listed per local point.
    using Incidence = std::vector<vnvec::SmallSet<int, 6>>;
    using Chain = std::vector<int>;
    using Rings = std::vector<vnvec::SmallSet<int, 4>>;
    using Removal = vnvec::SparseIndexSet<4>;

    // The record (renderfaceupdate.cpp).
    RenderFaceUpdate(const vngeom::VirtualTopo& topo, const std::vector<std::pair<int, vngeom::Direction>>& faces,
                     const vndatacarrier::RenderDrawGeom3D& src, const SortedIntPairHash<int>& curveSegments,
                     const std::set<int>& mergeVertices, const std::map<int, int>& collapsedEdges,
                     const std::set<int>& faceEdges,
                     const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgeFaces,
                     const std::vector<std::vector<int>>& curveVertexIds,
                     const std::vector<std::vector<int>>& sheetVertexIds, const vnvec::TqBoolVector& usedFaces,
                     const std::map<int, int>& vertexMerge, const std::map<int, int>& mergeOrigin);

    // Constrained re-triangulation of one face (renderfacetriangulation.cpp).

    // Rebuilds the mesh of the virtual face of faces from their sheets: gathers the local points
    // and triangles, sets the collapsed and kept segments of the face's edges (those of an
    // ignored edge with the face on one side only are kept too) and runs the repair steps in
    // order. points, sourceOf, tris and triFace must be empty and localOf at a
    // fresh level; on return they hold the face's mesh. keptVertices are the source vertices of
    // the virtual vertices' points.
    void updateTriangulation(const VnIntHashSet& keptVertices, const std::vector<vnvec::DVec3>& sourceVertices,
                             Points& points, DirectLevelMap<int>& localOf, std::vector<int>& sourceOf, Tris& tris,
                             std::vector<int>& triFace, const SegmentSplits& splits) const;

    // Merging of edge meshes (edgemeshmerge.cpp).

    // One common point sequence for polylines that run the same way, matched by relative arc
    // length; polyline 0 is the reference. Appends to placement and common. Every polyline
    // needs two points, else "TOLVEX_assertion_failure".
    static void getCommonEdgeMesh(const std::vector<std::vector<vnvec::DVec3>>& polylines, Placement& placement,
                                  std::vector<vnvec::DVec3>& common);
    // Refines the curve of keptEdge and of the edges merged into it to one common polyline:
    // appends its interior points as merge vertices and copies, and records the redirections
    // and segment splits. Nothing happens without merged edges.
    static void mergeEdgeMesh(int keptEdge, const std::vector<std::pair<int, vngeom::Direction>>& mergedEdges,
                              const std::vector<std::vector<int>>& curveVertexIds,
                              std::vector<vnvec::DVec3>& sourceVertices, std::map<int, int>& vertexMerge,
                              std::map<int, int>& keptMerge, std::set<int>& mergeVertices, SegmentSplits& splits);
    // Splitting at refined segments (triangulationsplit.cpp).

    // Splits every triangle with a refined segment as an edge into a fan through the inserted
    // points, which become constrained segments; a new point's normal is a midpoint's.
    static void partitionMergedTriEdg(const SegmentSplits& splits, const std::vector<vnvec::DVec3>& sourceVertices,
                                      Points& points, DirectLevelMap<int>& localOf, std::vector<int>& sourceOf,
                                      Tris& tris, Constrained& constrained);
    // Bisection of non-manifold and spanning edges (triangulationbisect.cpp). A midpoint's
    // normal is the unit sum of its ends' normals, the split triangle's where they cancel.

    // Splits, per real face, the triangle edges that three or more triangles share at a
    // midpoint of that face; triFace is extended for every triangle added.
    static void bisectNonMfdTriEdg(const Collapsed& collapsed, const Constrained& constrained, Points& points,
                                   DirectLevelMap<int>& localOf, std::vector<int>& sourceOf, Tris& tris,
                                   std::vector<int>& triFace);
    // Splits the triangle edges that join two points of one chain of segments, both on
    // collapsed segments, without being a segment.
    static void bisectSpanningTriEdg(const Collapsed& collapsed, const Constrained& constrained, Points& points,
                                     DirectLevelMap<int>& localOf, std::vector<int>& sourceOf, Tris& tris);
    // Diagonal swaps (edgeswap.cpp).

    // Flips the diagonals of adjacent triangle pairs until their normals agree with the pair's
    // averaged reference normal; a created diagonal is never flipped again. Segments to keep
    // and edges of three or more triangles are neither flipped nor created.
    static void swapTriEdg(const std::set<int>& mergeVertices, const Constrained& constrained, const Points& points,
                           const std::vector<int>& sourceOf, Tris& tris);
    // Adjacency and collapse of point chains (chaincollapse.cpp).

    // The triangle holding a then b as consecutive corners (left of a -> b), or -1.
    static int getAdjTri(int a, int b, const Incidence& incidence, const Tris& tris);
    // The triangle left of a -> b exists and has c as a corner.
    static bool isTriangle(int a, int b, int c, const Incidence& incidence, const Tris& tris);
    // The edge (a, b) is neither a segment to keep nor a collapsed one and has a kept triangle on
    // each side; sides gets the triangles left of (a, b) and (b, a) as far as found.
    static bool checkEdgPartition(int a, int b, const Constrained& constrained, const Collapsed& collapsed,
                                  const Tris& tris, const Incidence& incidence, const vnvec::TqBoolVector& keep,
                                  std::pair<int, int>& sides);
    // Splits the edge and both triangles on it at a new midpoint without a source vertex.
    static void bisectTriEdg(const std::pair<int, int>& edge, Points& points, std::vector<int>& sourceOf,
                             Incidence& incidence, Tris& tris, vnvec::TqBoolVector& keep,
                             std::map<int, int>& sideOf);
    // Chooses the stretch of the chain from start to last whose points meet, with the points
    // adjacent to both of its ends, and collects the triangles that collapse.
    static void determineTrisToRemove(const Chain& chain, int start, int pass, const std::map<int, int>& sideOf,
                                      const Rings& rings, const Points& points, const Incidence& incidence,
                                      const Tris& tris, Removal& removal, int& last,
                                      vnvec::SmallSet<int, 2>& commonNeighbours,
                                      const std::set<std::pair<int, int>>& excluded);
    // True when the removal loses no kept vertex and no segment to keep; otherwise badEdge is an
    // edge to split, or (-1, -1) and excluded has grown.
    static bool checkTrisToRemove(const Chain& chain, int start, int last, const Removal& removal,
                                  const vnvec::SmallSet<int, 2>& commonNeighbours, const VnIntHashSet& keptVertices,
                                  const Constrained& constrained, const Collapsed& collapsed, const Tris& tris,
                                  const std::vector<int>& sourceOf, const Incidence& incidence,
                                  const vnvec::TqBoolVector& keep, std::pair<int, int>& badEdge,
                                  std::set<std::pair<int, int>>& excluded);
    // Collapses an open chain into its last point (its first when reversed), dropping the
    // triangles between its points; doubleSided: the chain has triangles on both sides.
    static void mergePointsAndRemoveTris(const VnIntHashSet& keptVertices, const Collapsed& collapsed,
                                         const Chain& chain, bool doubleSided, bool reversed,
                                         Constrained& constrained, Points& points, std::vector<int>& sourceOf,
                                         Incidence& incidence, Tris& tris, vnvec::TqBoolVector& keep);
    // Collapse of loops and merge groups (collapsedcomponents.cpp).

    // Merges a closed loop of points into its first point, dropping the triangles along it and
    // the regions it encloses that do not reach the border.
    static void mergePointsAndRemoveTrisLoop(const Chain& chain, const Points& points, Constrained& constrained,
                                             Incidence& incidence, Tris& tris, vnvec::TqBoolVector& keep);
    // Moves the points of every group of vertexMerge onto its merge vertex, collapsing the
    // chains and loops of collapsed segments among them, and drops the triangles each group's
    // moves left covering nothing (a repeated corner, or folded onto another on the same three
    // points) before the next group; dropped triangles get a clear keep bit. A moved triangle's segments to keep at the moved
    // point follow it; its others stay kept.
    static void removedCollapsedComponents(const VnIntHashSet& keptVertices, const Collapsed& collapsed,
                                           const std::map<int, int>& vertexMerge, Constrained& constrained,
                                           Points& points, const DirectLevelMap<int>& localOf,
                                           std::vector<int>& sourceOf, Tris& tris, vnvec::TqBoolVector& keep);
    // Debug dump (renderfaceupdate.cpp).

    // Writes the points and triangles as one triangle mesh object in the native model text
    // layout, replacing the file; a failure is silent.
    static void saveToTextFile(const Points& points, const Tris& tris, const std::string& fileName,
                               const std::string& title);

    // The arguments, by reference.
    const vngeom::VirtualTopo& topo;
    const std::vector<std::pair<int, vngeom::Direction>>& faces;
    const vndatacarrier::RenderDrawGeom3D& src;
    const std::set<int>& mergeVertices;
    const std::map<int, int>& collapsedEdges;
    const std::set<int>& faceEdges;
    const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgeFaces;
    const std::vector<std::vector<int>>& curveVertexIds;
    const std::vector<std::vector<int>>& sheetVertexIds;
    const vnvec::TqBoolVector& usedFaces;
    const std::map<int, int>& vertexMerge;
    const std::map<int, int>& mergeOrigin;
    const SortedIntPairHash<int>& curveSegments;
};
