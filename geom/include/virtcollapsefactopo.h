#pragma once

#include "domadj.h"
#include "tqgeom_export.h"
#include "vnvec.h"
#include "vnvec/smallset.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class EdgePolygon;
class Geom3Virtual;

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

    // Side A is the cheaper side (with given sides side1, cost 0 against 1), both ordered into
    // chains on adj; true when side A is side1.
    bool chooseSides(const Geom3Virtual& geom, const DomAdj& adj, const DomAdj& fullAdj, DomAdj::EdgeChain& chainA,
                     std::vector<int>& verticesA, double& costA, DomAdj::EdgeChain& chainB,
                     std::vector<int>& verticesB, double& costB) const;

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
};

// A face whose boundary is one connected chain of edges.
class TQGEOM_API FaceCollDataOneEdgeComp : public FaceCollData {
public:
    explicit FaceCollDataOneEdgeComp(int face);
    // Given sides.
    FaceCollDataOneEdgeComp(int face, const std::set<int>& side1, const std::set<int>& side2,
                            const std::set<int>& collapsedEdges);

    // From the tangent-continuous pieces of the loop; undecidable faces give false, or with force
    // "Failed_to_determine_how_to_collapse_this_face_Use_the_Merge_Edges_or_Collapse_Edges_operation_instead".
    // vertices gets the loop's vertex sequence.
    bool determineSides(const Geom3Virtual& geom, const DomAdj& adj, const std::set<int>& faceEdges, bool force,
                        std::vector<int>& vertices, double tol) override;
    std::pair<int, int> getSide1EndVertices(const DomAdj& adj) const override;
    std::pair<int, int> getSide2EndVertices(const DomAdj& adj) const override;
    // An edge collapse of side1 and side2, or with both empty a collapse of collapsedEdges' vertices.
    std::shared_ptr<VirtCollapseFacTopo> createCollapseTopo(const Geom3Virtual& geom, const DomAdj& adj,
                                                            const DomAdj& fullAdj) override;
};

// A ring: two boundary loops, or two loops joined by a slit of interior edges (collapsedEdges),
// cut at loop1Vertex on the side-1 loop and loop2Vertex on the side-2 loop.
class TQGEOM_API FaceCollDataAnnulus : public FaceCollData {
public:
    FaceCollDataAnnulus(int face, bool sidesGiven, const std::set<int>& side1, const std::set<int>& side2,
                        const std::set<int>& collapsedEdges, int loop1Vertex, int loop2Vertex);

    // The sides of a ring are fixed: true.
    bool determineSides(const Geom3Virtual& geom, const DomAdj& adj, const std::set<int>& faceEdges, bool force,
                        std::vector<int>& vertices, double tol) override;
    // (cut vertex, cut vertex).
    std::pair<int, int> getSide1EndVertices(const DomAdj& adj) const override;
    std::pair<int, int> getSide2EndVertices(const DomAdj& adj) const override;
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

    int face;
};

// A face shrinking to one vertex.
class TQGEOM_API VirtCollapseFacTopoVtx : public VirtCollapseFacTopo {
public:
    // The weights measured on fullAdj.
    VirtCollapseFacTopoVtx(int face, const std::vector<int>& vertices, const std::set<int>& collapsedEdges,
                           const Geom3Virtual& geom, const DomAdj& fullAdj);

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
