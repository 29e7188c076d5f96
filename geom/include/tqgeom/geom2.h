#pragma once

#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <utility>
#include <vector>

struct CircularEdgeData;
class EdgePolygon;
class EdgeWrapper;
class GeomCurve2;
namespace vnutil {
class FreeDrawEditGenericRep;
}

// The base of 2D geometry objects: vertices, edges (each from a start to an end vertex, with a
// region on its up and on its down side) and domains in the plane. Its adjacency is built from
// its own tables and cached per object; the cache is shared between threads.
class TQGEOM_API Geom2 : public Geom {
public:
    // Construction, counts, types: geom2.cpp.
    Geom2() = default;
    using Geom::Geom;
    // The base state; the adjacency cache starts empty.
    Geom2(const Geom2& other);
    ~Geom2() override = 0;

    // Vertices, edges, domains; 0 for another dimension.
    int getNumEnt(int dim) const override;
    // Edges only, through getLinearEntityDataForEdge; "Internal_geometry_error" otherwise.
    void getLinearEntityData(int dim, int idx, LinearEntityData& data) const override;
    // "Unsupported_operation_on_this_type_of_object".
    int getNumParts() const override;
    bool isSolid() const override;
    // Per edge 1 when getCircularData finds a circle within getCircularEdgeRelTol, else 0.
    std::vector<int> isEdgeCircular() const override;
    // Type codes: -1 anything; 0 no edges and no isolated vertex in a domain; 1 no edge touching
    // a domain and no isolated vertex; 2 no edge without a domain on a side and no isolated
    // vertex outside every domain. "Internal_geometry_error" naming the first offending entity
    // (0-based) or the code.
    void checkType(int type) const override;
    // The adjacency cache reset first.
    void canonize(vnbase::Prop& opts) override;

    // Adjacency: geom2adjacency.cpp.
    // One graph per pair (pairs[0][k], pairs[1][k]), appended after emptying graphs: the +1
    // entries sorted and unique, then the -1 entries, then the entries of value 2; a pair with
    // d1 > d2 is the transpose of (d2, d1). Unless raw, finite voids become 0. A dimension
    // outside 0 .. 2 raises "Illegal_domain_type_in_adjacency_algorithm", the graphs of the
    // pairs before it kept.
    void adj(const std::vector<std::vector<int>>& pairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs,
             bool raw) const override;
    // The cached adjacency when there is one, whatever the pairs; else a new one of the pairs,
    // not cached.
    std::shared_ptr<vngeom::DomAdj> getDomAdjPartial(const std::vector<std::vector<int>>& pairs) const override;
    // The adjacency of every pair, built on first use outside any lock; the first of concurrent
    // builders publishes it, the others return the published one. A cached adjacency whose counts
    // no longer fit the object raises "TOLVEX_assertion_failure".
    std::shared_ptr<vngeom::DomAdj> getDomAdj() const override;
    // Empties the cache; an adjacency handed out stays valid.
    void resetAdjCache() override;
    // Orientation: geom2orientation.cpp.
    // Reverses every edge, then regenerateMfds, negates the edges in the history and empties the
    // adjacency cache.
    void swapBndOrient() override;

    // Reverses edges so that every boundary edge has its domain on its down side, and orients
    // chains of the other edges (free, or between two domains) through their vertices of two
    // edges from the chain's first edge. Writes "edgswap" (1 per reversed edge) into out and
    // negates the reversed edges in the history. The adjacency cache is left as it is.
    void orientBndAux(vnbase::Prop& out);
    // Copy mappings, circular edges: geom2.cpp.
    // The mesh-copy mapping within this object (getCopyMapping2d onto itself), without progress
    // and with a copy record that is dropped.
    void getCopyMapping(vnbase::Prop& opts, vnbase::Prop& out) const;
    void getCopyMapping(vnbase::Prop& opts, vnbase::Prop& out, std::shared_ptr<vnutil::SimpleProgress>& progress,
                        TnVnCopyData& copyData, bool flag) const;
    // The mapping from other onto this object.
    void getCopyMapping(const GeomMesh& other, vnbase::Prop& opts, vnbase::Prop& out,
                        std::shared_ptr<vnutil::SimpleProgress>& progress) const;
    void getCopyMapping(const GeomMesh& other, vnbase::Prop& opts, vnbase::Prop& out,
                        std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData, bool flag) const;
    // "center" (x, y) and "radius" of a circular edge; "Internal_geometry_error" with out
    // untouched otherwise.
    void getCircularEdgeData(int edg, vnbase::Prop& out) const;
    // The sketch editor's form: geom2drawedit.cpp.
    // The object for the sketch editor: the vertices, and every edge between its vertices as a
    // straight segment (type 0, parameters 0 and 1), a circular arc (type 1: centre, radius,
    // orientation true when counter-clockwise, its interval on the curve) or a B-spline (type 2:
    // degree, knots, control points, one weight per control point); degree -1 for the first two.
    // Kept edge records are reused, an edge of none of these forms keeps its type. A failure
    // leaves what was written so far.
    void generateDrawEditRep(vnutil::FreeDrawEditGenericRep& rep) const;
    // Partitioning curves: geom2partition.cpp.
    // Tool curves from the listed edges of the edge objects, one list per object. "partitionwith"
    // "edges": curves becomes one extraction per edge object. Otherwise per edge object, appended:
    // the carrier line of each straight edge within the domain box of geoms and domains enlarged
    // by 1.2, then the full circle of each circular edge (reversed for a clockwise arc), repeated
    // lines and circles of one object made once. Each curve has the one-parent history from its
    // edge object's index. In the second mode an edge number outside its object is refused with
    // "Edge_index_not_valid" ("Edge") before that object's edges are read, an edge neither
    // straight nor circular with "Internal_geometry_error"; curves made before a failure stay.
    // Edge lists not one per edge object: "Internal_geometry_error" before anything is made.
    static void createPartitioningCurvesFromEdg(const std::vector<std::shared_ptr<Geom>>& geoms,
                                                const std::vector<std::vector<int>>& domains,
                                                const std::vector<std::shared_ptr<Geom2>>& edgeObjects,
                                                const std::vector<std::vector<int>>& edges,
                                                std::vector<std::shared_ptr<Geom2>>& curves, vnbase::Prop& opts);

    // The slots of the kinds, in vtable order: each kind's own but for partitionEdges, geom2.cpp.
    // Sub-representation of an entity selection.
    virtual void getSubReps(const std::vector<int>& ents, std::shared_ptr<Geom2>& sub, std::vector<int>& first,
                            std::vector<int>& second) const = 0;
    virtual void getVertexCoord(int vtx, vnvec::DVec2& xy) const = 0;
    // 2 x edges: the alternative parameter interval (start, end) of each edge.
    virtual void getAltEdgParam(Array<double, 2>& par) const = 0;
    virtual std::shared_ptr<GeomCurve2> getEdgMfd(int edg) const = 0;
    // The curve of the edge and the edge's parameter interval on it.
    virtual void getEdgeCurve(int edg, std::shared_ptr<GeomCurve2>& curve, double& t0, double& t1) const = 0;
    virtual std::shared_ptr<EdgeWrapper> getEdgeWrapper(int edg) const = 0;
    virtual std::shared_ptr<EdgeWrapper> getEdgeWrapper(int edg, const std::shared_ptr<EdgePolygon>& poly) const = 0;
    // Resolution points a mesher should use on the edge.
    virtual int getEdgNumMeshResPoints(int edg) const = 0;
    // The circle of an arc within relTol, empty otherwise; dir the arc's direction.
    virtual std::shared_ptr<CircularEdgeData> getCircularData(int edg, vngeom::Direction& dir, double relTol) const = 0;
    // The point and the derivatives up to order nDeriv at t.
    virtual void edgeEval(int edg, double t, int nDeriv, vnvec::DVec2* x, vnvec::DVec2* dx, vnvec::DVec2* d2x,
                          vnvec::DVec2* d3x) const = 0;
    // Parameters and distances of n points projected onto the edge.
    virtual void edgeProject(int edg, int n, const vnvec::DVec2* pts, double* par, double* dist) const = 0;
    // The same for a chain of points, starting from parameter start.
    virtual void edgeChainProject(int edg, int n, const vnvec::DVec2* pts, double start, double* par,
                                  double* dist) const = 0;
    // Splits the edges in place; "Unsupported_operation_on_this_type_of_object" here.
    virtual void partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts);
    // Reverses one edge, its up and down sides with it.
    virtual void swapEdgOrient(int edg) = 0;
    // Rebuilds the manifolds after orientation changes.
    virtual void regenerateMfds() = 0;

private:
    mutable std::shared_ptr<vngeom::DomAdj> adjCache_;
};

// A 2D object as Geom2 (the space dimension is tested); "Internal_geometry_error" with "Geom2
// object expected" otherwise, also for an empty pointer. The shared forms share ownership.
TQGEOM_API std::shared_ptr<Geom2> geom2_cast(const std::shared_ptr<Geom>& geom);
TQGEOM_API std::shared_ptr<const Geom2> geom2_const_ptr_cast(const std::shared_ptr<const Geom>& geom);
TQGEOM_API const Geom2& geom2_cast(const Geom& geom);

namespace vngeom {

// Appends to out (a, b) for every (a, m) of first and (m, b) of second, second sorted by its
// first element. A negative m stands for the flagged key ~m: its results are flagged too, (a, b)
// for a negative b and (a, ~b) otherwise. Duplicates are kept.
TQGEOM_API void composePairRelations(const std::vector<std::pair<int, int>>& first,
                                     const std::vector<std::pair<int, int>>& second,
                                     std::vector<std::pair<int, int>>& out);

}  // namespace vngeom
