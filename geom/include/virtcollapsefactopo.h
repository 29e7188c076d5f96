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

}  // namespace vngeom
