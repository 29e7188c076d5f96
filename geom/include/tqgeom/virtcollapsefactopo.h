#pragma once

#include "tqgeom/domadj.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"
#include "vnvec/smallset.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class EdgePolygon;
class Geom3;
class Geom3Virtual;
class GeomRealCopyWrapper;

namespace vngeom {

class VirtualTopo;
class VirtCollapseFacTopo;

// The shape analysis of one face of a 3D virtual geometry that is to collapse: its two sides
// (edge sets that merge into one chain) and the edges that vanish. Both sides empty with every
// edge of the face collapsed means a collapse to a vertex. Entity numbers are 0-based; failures
// name the source "virtcollapsefactopo" and report faces and edges 1-based. adj is the plain
// adjacency of the geometry, fullAdj that of its full mesh geometry.
class TQGEOM_API FaceCollData {
public:
    using Records = std::vector<std::shared_ptr<FaceCollData>>;

    // Construction: facecolldata.cpp.
    FaceCollData(int face, bool sidesGiven);
    FaceCollData(int face, bool sidesGiven, const std::set<int>& side1, const std::set<int>& side2,
                 const std::set<int>& collapsedEdges);
    virtual ~FaceCollData();

    // Decides the sides and collapsed edges; false when undecided (sets left empty).
    virtual bool determineSides(const Geom3Virtual& geom, const DomAdj& adj, const std::set<int>& faceEdges,
                                bool force, std::vector<int>& vertices, double tol) = 0;
    // (first, last) vertex of the side.
    virtual std::pair<int, int> getSide1EndVertices(const DomAdj& adj) const = 0;
    virtual std::pair<int, int> getSide2EndVertices(const DomAdj& adj) const = 0;
    // The collapse description of the decided (or given) sides.
    virtual std::shared_ptr<VirtCollapseFacTopo> createCollapseTopo(const Geom3Virtual& geom, const DomAdj& adj,
                                                                    const DomAdj& fullAdj) = 0;

    // Sides by cost: facecollcosts.cpp.
    // Side A is the cheaper side (with given sides side1, cost 0 against 1), both ordered into
    // chains on adj; true when side A is side1.
    bool chooseSides(const Geom3Virtual& geom, const DomAdj& adj, const DomAdj& fullAdj, DomAdj::EdgeChain& chainA,
                     std::vector<int>& verticesA, double& costA, DomAdj::EdgeChain& chainB,
                     std::vector<int>& verticesB, double& costB) const;

    // Classification: facecolldata.cpp.
    // Appends one record per collapsible face, in the order of faces; faceEdges[i] is the edge
    // set of faces[i]. Non-empty kept edges mean sides given by the caller. With report the
    // faces touching mesh control, then (without kept edges or without any record) unsupported
    // faces, then faces with isolated vertices are refused.
    static void classifyFaces(const std::vector<int>& faces, const std::set<int>& keptEdges,
                              const std::set<int>& removedEdges, const std::vector<std::set<int>>& faceEdges,
                              const Geom3Virtual& geom, const VirtualTopo& topo, const DomAdj& adj,
                              const DomAdj& fullAdj, bool oneLoopOnly, bool report, Records& out);

    int face;
    bool sidesGiven;
    std::set<int> side1;
    std::set<int> side2;
    std::set<int> collapsedEdges;
    // The largest face angles of the edges of fullAdj (NaN until measured), shared by the records
    // of one collapse of the geometry as it is; null when none is kept.
    std::vector<double>* edgeAngles = nullptr;
};

// A face whose boundary is one connected chain of edges.
class TQGEOM_API FaceCollDataOneEdgeComp : public FaceCollData {
public:
    // Construction: facecolldata.cpp.
    explicit FaceCollDataOneEdgeComp(int face);
    // Given sides.
    FaceCollDataOneEdgeComp(int face, const std::set<int>& side1, const std::set<int>& side2,
                            const std::set<int>& collapsedEdges);

    // Sides: facecollsides.cpp.
    // From the tangent-continuous pieces of the loop; undecidable faces give false, or with force
    // "Failed_to_determine_how_to_collapse_this_face_Use_the_Merge_Edges_or_Collapse_Edges_operation_instead".
    // vertices gets the loop's vertex sequence.
    bool determineSides(const Geom3Virtual& geom, const DomAdj& adj, const std::set<int>& faceEdges, bool force,
                        std::vector<int>& vertices, double tol) override;
    // End vertices: facecolldata.cpp.
    std::pair<int, int> getSide1EndVertices(const DomAdj& adj) const override;
    std::pair<int, int> getSide2EndVertices(const DomAdj& adj) const override;
    // Collapse topology: facecollcosts.cpp.
    // An edge collapse of side1 and side2, or with both empty a collapse of collapsedEdges' vertices.
    std::shared_ptr<VirtCollapseFacTopo> createCollapseTopo(const Geom3Virtual& geom, const DomAdj& adj,
                                                            const DomAdj& fullAdj) override;
};

// A ring: two boundary loops, or two loops joined by a slit of interior edges (collapsedEdges),
// cut at loop1Vertex on the side-1 loop and loop2Vertex on the side-2 loop.
class TQGEOM_API FaceCollDataAnnulus : public FaceCollData {
public:
    // Construction and sides: facecolldata.cpp.
    FaceCollDataAnnulus(int face, bool sidesGiven, const std::set<int>& side1, const std::set<int>& side2,
                        const std::set<int>& collapsedEdges, int loop1Vertex, int loop2Vertex);

    // The sides of a ring are fixed: true.
    bool determineSides(const Geom3Virtual& geom, const DomAdj& adj, const std::set<int>& faceEdges, bool force,
                        std::vector<int>& vertices, double tol) override;
    // (cut vertex, cut vertex).
    std::pair<int, int> getSide1EndVertices(const DomAdj& adj) const override;
    std::pair<int, int> getSide2EndVertices(const DomAdj& adj) const override;
    // Collapse topology: facecollcosts.cpp.
    // An edge collapse of the two loops as closed rings from their cut vertices, side B turned
    // against side A.
    std::shared_ptr<VirtCollapseFacTopo> createCollapseTopo(const Geom3Virtual& geom, const DomAdj& adj,
                                                            const DomAdj& fullAdj) override;

    int loop1Vertex;
    int loop2Vertex;
};

// Whether the loop of chain.size() edges, cut into nCC tangent-continuous pieces (comp: piece
// number from 1 per chain position, angles[k - 1]: interior corner angle at the end of piece k),
// is a strip: two sides of matching pieces turning in opposite senses, joined at both ends by a
// short cap or a cusp. Then nCC becomes 2 and comp 0 for the caps, 1 for side A, 2 for side B.
// Piece lengths are the arc lengths of the polygons (one per chain position).
TQGEOM_API bool matchStripSides(const DomAdj::EdgeChain& chain, const std::vector<std::shared_ptr<EdgePolygon>>& polygons,
                                const std::vector<double>& angles, int& nCC, std::vector<int>& comp);

// The collapse of one face, to a vertex or onto an edge chain.
class TQGEOM_API VirtCollapseFacTopo {
public:
    // Per edge the faces whose collapse shrinks it to a point.
    using EdgeFaces2 = std::map<int, vnvec::SmallSet<int, 2>>;
    using EdgeFaces4 = std::map<int, vnvec::SmallSet<int, 4>>;

    // Construction and closed edges: virtcollapsefactopo.cpp.
    explicit VirtCollapseFacTopo(int face);
    virtual ~VirtCollapseFacTopo();

    virtual bool collapsesToVertex() const = 0;
    // Appends the vertex merges (each pair both ways), lowers the merged vertices' weights and
    // records the face for the edges that vanish.
    virtual void collectMerges(std::vector<int>& mergeFrom, std::vector<int>& mergeTo, std::map<int, double>& weights,
                               EdgeFaces2& edgeFaces) const = 0;

    // Whether the collapse of the edges of edgeFaces joins the two ends of a remaining edge:
    // with force "Failed_to_collapse_face" with "Edge" and the detail "Edge becomes closed.",
    // else the faces collapsing the edges of every group at such an edge's first vertex join
    // failedFaces. An edge with one vertex entry is closed already.
    static void checkClosedEdges(const EdgeFaces4& edgeFaces, const DomAdj& adj, bool force, std::set<int>& failedFaces);

    // Selections: facecollselect.cpp.
    // Merge Edges: the collapses of the faces between the kept and the removed edges, in
    // ascending face order. Refused (before any face is examined) for an edge touching mesh
    // control, kept edges first, "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_control_entities"
    // with "Edge", and for an edge in both lists, "Edge_selected_to_be_both_kept_and_removed";
    // then when a selected edge misses one of the faces,
    // "This_type_of_multiple_face_collapse_is_not_supported_by_this_operation_Use_the_Collapse_Faces_operation_instead"
    // with "Face" (all faces); an edge the collapses would close fails as checkClosedEdges forced.
    static void checkSelection(const std::vector<int>& keptEdges, const std::vector<int>& removedEdges,
                               Geom3Virtual& geom, VirtualTopo& topo, DomAdj& adj, DomAdj& fullAdj,
                               std::vector<std::shared_ptr<VirtCollapseFacTopo>>& out);
    // Collapse Faces: the collapses of the faces that can go now without disturbing each other;
    // faces to retry after them are appended to postponed (ascending). A tolerance below 0
    // becomes 0.001 times the largest extent of the second box. Without force a face whose
    // collapse would close an edge is dropped; with force the request fails.
    static void createForFaces(const std::vector<int>& faces, bool force, Geom3Virtual& geom, VirtualTopo& topo,
                               DomAdj& adj, DomAdj& fullAdj, double& tol,
                               std::vector<std::shared_ptr<VirtCollapseFacTopo>>& out, std::vector<int>& postponed);

    // Merged edge stations: mergededgestations.cpp.
    // Splits the real edges of the merged virtual edges of group (each with its direction to the
    // first, which runs along) so that every real chain has a real vertex at every common station.
    static void updateEdgeTopology(const DomAdj::EdgeChain& group, GeomRealCopyWrapper& holder, VirtualTopo& topo);
    // The common stations of the real chains (ascending from 0 to 1), per chain the normalised
    // arc positions of its vertices and the station of each vertex; returns the absolute width.
    static double computeMergedEdgeStations(const Geom3& real, const std::vector<DomAdj::EdgeChain>& chains,
                                            std::vector<double>& stations,
                                            std::vector<std::vector<double>>& positions,
                                            std::vector<std::vector<int>>& stationIndices);

    int face;
};

// A face shrinking to one vertex.
class TQGEOM_API VirtCollapseFacTopoVtx : public VirtCollapseFacTopo {
public:
    // The weights measured on fullAdj, the edge angles kept in edgeAngles when it is given.
    VirtCollapseFacTopoVtx(int face, const std::vector<int>& vertices, const std::set<int>& collapsedEdges,
                           const Geom3Virtual& geom, const DomAdj& fullAdj, std::vector<double>* edgeAngles = nullptr);

    bool collapsesToVertex() const override { return true; }
    // Every vertex merged with the first.
    void collectMerges(std::vector<int>& mergeFrom, std::vector<int>& mergeTo, std::map<int, double>& weights,
                       EdgeFaces2& edgeFaces) const override;

    // Ascending.
    std::vector<int> vertices;
    std::vector<double> vertexWeights;
    std::set<int> collapsedEdges;
};

// A face whose sides A (from vertex F to L) and B merge into one edge chain; the end chains run
// from the start of B to F and from the end of B to L and vanish.
class TQGEOM_API VirtCollapseFacTopoEdg : public VirtCollapseFacTopo {
public:
    // Construction and merges: virtcollapsefactopo.cpp.
    // The end chains from collapsedEdges (at most two chains, else "Internal_geometry_error"
    // with "Face"), side B turned to start where end 1 starts (or at F) unless it is closed.
    VirtCollapseFacTopoEdg(int face, const DomAdj::EdgeChain& sideAEdges, const std::vector<int>& sideAVertices,
                           const DomAdj::EdgeChain& sideBEdges, const std::vector<int>& sideBVertices, double sideACost,
                           double sideBCost, const std::set<int>& collapsedEdges, const DomAdj& adj);
    // The values as they are.
    VirtCollapseFacTopoEdg(int face, const DomAdj::EdgeChain& sideAEdges, const std::vector<int>& sideAVertices,
                           const DomAdj::EdgeChain& sideBEdges, const std::vector<int>& sideBVertices, double sideACost,
                           double sideBCost, const DomAdj::EdgeChain& end1Edges, const std::vector<int>& end1Vertices,
                           const DomAdj::EdgeChain& end2Edges, const std::vector<int>& end2Vertices);

    bool collapsesToVertex() const override { return false; }
    // The end chains' vertices merged along them; the sides contribute nothing.
    void collectMerges(std::vector<int>& mergeFrom, std::vector<int>& mergeTo, std::map<int, double>& weights,
                       EdgeFaces2& edgeFaces) const override;

    DomAdj::EdgeChain sideAEdges;
    std::vector<int> sideAVertices;
    double sideACost;
    DomAdj::EdgeChain sideBEdges;
    std::vector<int> sideBVertices;
    double sideBCost;
    DomAdj::EdgeChain end1Edges;
    std::vector<int> end1Vertices;
    DomAdj::EdgeChain end2Edges;
    std::vector<int> end2Vertices;

    // Renumbering: facecollcomponent.cpp.
    // Maps the description through the new numbering after its end edges were collapsed: side
    // vertices keep their first occurrence (a closed side stays closed), edges mapped below 0
    // go, the end edges are cleared and each end vertex list becomes its last vertex.
    void renumber(const std::vector<int>& vertexMap, const std::vector<int>& edgeMap);
};

// A point at which an edge is to be split: param is the fraction of its length in its own
// direction, vertices those of other sides that the new vertex merges with.
struct EdgePartParam {
    double param;
    vnvec::SmallSet<int, 3> vertices;
};

// Per edge its split points, ascending in param.
using EdgePartParams = std::map<int, std::vector<EdgePartParam>>;

// The pieces of a split edge in its own direction, the edge itself first, and the new vertices
// between them.
struct EdgePartitionInfo {
    DomAdj::EdgeChain edges;
    std::vector<int> vertices;
};

// Per split edge its pieces.
using EdgePartitions = std::map<int, std::shared_ptr<EdgePartitionInfo>>;

// The edge collapses of faces lying side by side, whose distinct sides merge into one edge:
// oriented side chains from the first side's first vertex, their lengths and normalised arc
// positions, and the width of the component. Failures name the source "virtcollapsefactopo".
class TQGEOM_API VirtCollapseFacTopoCC {
public:
    // Construction and end vertices: facecollcomponent.cpp.
    // From descriptions[i] for i in indices, all edge collapses; a side whose first edge another
    // side brought is skipped. An empty side or an edge on two sides is "Internal_geometry_error",
    // sides that differ in closedness "TOLVEX_assertion_failure".
    VirtCollapseFacTopoCC(Geom3Virtual& geom, const std::vector<std::shared_ptr<VirtCollapseFacTopo>>& descriptions,
                          const std::vector<int>& indices);

    // First and last vertex of the first side.
    std::pair<int, int> getEndVertices() const;
    // Collapse: facecollstations.cpp.
    // Settles common stations of the side vertices and adds to points the split points that
    // give every side a vertex at each station inside its edges; true when a point was added.
    bool processCollapse(Geom3Virtual& geom, EdgePartParams& points) const;
    // Boundary partition: facecollpartition.cpp.
    // Splits the side edges at their points (an edge in partitions is reused, not split again)
    // and appends the vertex and edge pairs that merge, the lowest side costs at vertices and
    // edges and, per new edge, the edge it came from; true when this call split an edge.
    bool partitionBoundary(const EdgePartParams& points, Geom3Virtual& geom, GeomRealCopyWrapper& holder,
                           EdgePartitions& partitions, std::vector<std::pair<int, int>>& vertexPairs,
                           std::vector<std::pair<int, int>>& edgePairs, std::map<int, double>& vertexCosts,
                           std::map<int, double>& edgeCosts, std::vector<int>& edgeOrigins) const;

    std::vector<int> faces;
    bool closed;
    std::vector<DomAdj::EdgeChain> edgeChains;
    std::vector<double> sideCosts;
    std::vector<std::vector<int>> vertexChains;
    std::vector<std::vector<double>> arcPositions;
    double relWidth;
    double absWidth;
    std::vector<double> sideLengths;
};

// The collapse costs of two sides with end vertices ends1 and ends2: lower for edges with more
// mesh-geometry faces and sharper face angles, and at vertices that matter more, separated by
// the smallest edge index; equal costs are "TOLVEX_assertion_failure".
TQGEOM_API void computeFaceCollapseCosts(const Geom3Virtual& geom, const DomAdj& fullAdj,
                                         const std::pair<int, int>& ends1, const std::set<int>& side1,
                                         const std::pair<int, int>& ends2, const std::set<int>& side2, double& cost1,
                                         double& cost2);

// The chain's vertex sequence: the start of every edge in chain direction, then the end of the
// last.
TQGEOM_API void getChainVertices(std::vector<int>& out, const DomAdj& adj, const DomAdj::EdgeChain& chain);

// The position at arc length s.
TQGEOM_API void evalEdgeChainPoint(const EdgePolygon& polygon, vnvec::DVec3& point, double s);

}  // namespace vngeom
