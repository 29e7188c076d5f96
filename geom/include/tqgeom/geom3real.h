#pragma once

#include "tqgeom/geom3.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/hashutil.h"
#include "vnvec/tqboolvector.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class Geom3Edg;
class Geom3Fac;
class Geom3Vtx;
class GeomCurve3;
class GeomManager;
class GeomSurf;
namespace vndatacarrier {
class RenderDrawGeom;
class RenderDrawGeom3D;
}  // namespace vndatacarrier
namespace vngeom {
class RenderingMesh3D;
class Transform;
}  // namespace vngeom

// Real (not virtual) 3D geometry: the boundary queries answered through the vertex, edge and
// face records that the concrete class hands out by number (owned by the object, valid while
// its topology is unchanged). Entity numbers are not checked unless said.
class TQGEOM_API Geom3Real : public Geom3, public GeomReal {
public:
    // Construction, the records' geometry, tolerances and checksums: geom3real.cpp.
    Geom3Real();
    // Geom(type, 1e-10).
    explicit Geom3Real(int type);
    Geom3Real(int type, double gtol);
    // The bases and the recorded transformation; the caches start empty.
    Geom3Real(const Geom3Real& other);
    Geom3Real& operator=(const Geom3Real&) = delete;
    ~Geom3Real() override = 0;
    bool isVirtualGeom() const override { return false; }
    bool isVirtual(int, int) const override { return false; }
    // Computed once: Geom's estimate plus the sizes of every face's surface and every edge's curve.
    // Concurrent first callers all compute and store the same value.
    std::uint64_t getSizeInMemory() const override;
    // Per edge 1 when its curve (else its polygon's curve) is a circle within
    // getCircularEdgeRelTol, else 0.
    std::vector<int> isEdgeCircular() const override;
    // x resized to 3: the vertex's coordinates; a vertex outside the object raises
    // "Vertex_index_is_not_valid" with "Point" = vtx + 1, as the virtual geometry does.
    void getVtxCoord(Array<double, 1>& x, int vtx) const override;
    int getEdgNumMeshResPoints(int edg) const override;
    // The face record's surface.
    std::shared_ptr<GeomSurf> getFacMfd(int fac) const override;
    // A vertex of the face lies on a collapsed side of its surface (absolute tolerance).
    bool isSingularFac(int fac) const override;
    bool isSingularFac(const vngeom::Param2d& p) const override;
    // The collapsed side the point lies on (tolerance 1e-8 times the geometric scale), else -1.
    vngeom::SingularVertexType singularParamFac(const vngeom::Param2d& p) const override;
    // The surface's box over the face's parameter box.
    std::shared_ptr<vngeom::Box> getFacBox(int fac) const override;
    // "Face_index_not_valid" ("Face" = fac) outside the object; "Internal_geometry_error" for a
    // parameter box of fewer than two dimensions.
    void getFacParBox(Array<double, 2>& box, int fac) const override;
    // Per edge the dimension its curve (else its polygon's curve) spans within 1e-6; 0 without.
    std::vector<int> getEdgeSpannedDimension() const override;
    // real is not read: virt[d] = 0 .. getNumEnt(d) - 1 for d = 0 .. 3.
    void getRealToVirtualMap(const std::vector<std::vector<int>>& real, std::vector<std::vector<int>>& virt) const override;
    // surf = {getFacMfd(fac)}.
    void getSurfacesForFace(int fac, std::vector<std::shared_ptr<GeomSurf>>& surf) const override;
    Geom& geomReal() override { return *this; }
    const Geom& geomReal() const override { return *this; }
    // Forwards to partitionEdgeFromParam.
    void partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                    std::vector<int>& newVertices, std::vector<int>& newEdges) override;
    // With a CAD representation the vertex's own absolute tolerance; otherwise factor times its
    // relative tolerance, or times gtol when that is NaN.
    double getVtxAbsTol(int vtx, double factor) const;
    std::shared_ptr<GeomSurf> getFaceSurface(int fac) const;
    // Empty for an edge without a curve.
    std::shared_ptr<GeomCurve3> getEdgeCurve(int edg) const;
    // flags resized to the face count: isSingularFac per face.
    void getSingularFaces(vnvec::TqBoolVector& flags) const;
    // Over the surface and sense, the edges' checksums in any order and the vertices' in the
    // tolerant vertex order (coordinates compared within the absolute tolerance), so that the
    // result does not depend on the numbering; computed modulo 2^64.
    std::int64_t calculateFaceChecksum(int fac) const;
    // par and dist resized to the points: the curve parameters of their projections onto the
    // edge (its polygon's arc length without a curve) and the distances, within gtol.
    // "Edge_index_not_valid" ("Edge" = edg) outside the object.
    void edgeProject(int edg, const std::vector<vnvec::DVec3>& pts, std::vector<double>& par,
                     std::vector<double>& dist) const;
    // Records the transformation from the parent geometry onto this object, as a new shared
    // constant copy of t.
    void setTransformFromParentGeom(const vngeom::Transform& t) const;

    // Answered by the concrete classes, Geom3Part and Geom3Assembly (the refusing defaults in
    // geom3real.cpp).
    // The records, owned by the object.
    virtual const Geom3Vtx* getVtx(int vtx) const = 0;
    virtual const Geom3Edg* getEdg(int edg) const = 0;
    virtual const Geom3Fac* getFac(int fac) const = 0;
    // The largest angle between the faces f1 and f2 along the edges; safe on many threads.
    virtual double edgeMaxFaceAngleSingle(int e1, int f1, int e2, int f2, bool flag, vngeom::Direction dir,
                                          const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const = 0;
    virtual void partitionEdgeFromParam(int edge, const std::vector<double>& params, bool flag,
                                        std::vector<int>& newVertices, std::vector<int>& newEdges) = 0;
    virtual void partitionEdgeFromCoord(int edge, const std::vector<double>& coords, bool flag,
                                        std::vector<int>& newVertices, std::vector<int>& newEdges) = 0;
    // "Unsupported_operation_on_this_type_of_object" here.
    virtual void makeManifoldBodies(std::vector<std::shared_ptr<Geom3>>& out) const;
    // "Unsupported_operation_on_this_type_of_object" here.
    virtual void generateRenderDrawGeom(std::shared_ptr<vndatacarrier::RenderDrawGeom3D>& out, bool flag,
                                        std::vector<std::vector<int>>& lists, int option) const;

    // Boundary, orientation, edge polygons and face angles: geom3realboundary.cpp.
    // Per vertex (isolated inside a domain, that domain) from the records.
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    int getEdgCrvSense(int edg) const override;
    // The face's sense; a face outside the object raises "Face_index_not_valid" with "Face".
    int getBndMfdSense(int fac) const override;
    // orientBndAux, then the adjacency cache emptied.
    void orientBnd(vnbase::Prop& opts) override;
    // The record's polygon, rebuilt (flag true, resolution tolerance, geometric scale); not
    // while others read that edge's polygon.
    void computeEdgePolygon(int edg) const override;
    // Vertices and domains: true. Faces: the surface is linear within 100 gtol. Edges: the curve,
    // or without one every face at the edge (at least two) linear.
    bool isEntityLinear(int dim, int ent) const override;
    // The record's polygon, built first (flag, resolution tolerance, geometric scale) when it
    // holds none; concurrent first callers publish one polygon.
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edg, bool flag) const override;
    // The geometric scale, then every edge's polygon through Geom.
    void computeEdgePolygons() const override;
    // The polygon of every edge record that holds none built through getEdgePolygon, on the
    // schedule of computeEdgePolygons. No polygon is replaced, so that it may run on several
    // threads at once and beside readers.
    void completeEdgePolygons() const;
    // 3 x vertices.
    void getVtxCoord(Array<double, 2>& x) const override;
    // A duplicate with an identity history.
    std::shared_ptr<Geom> convertToTolvex() const override;
    // edgeMaxFaceAngleSingle, remembered per (e1, e2, f1, f2 or -f2 - 1 by the flag); the angle is
    // computed outside the lock, the first value stored wins.
    double edgeMaxFaceAngleSingleCached(int e1, int f1, int e2, int f2, bool flag, vngeom::Direction dir,
                                        const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const;

    // Face evaluation and normals: geom3realevaluation.cpp.
    using Geom3::edgProjectFac;
    using Geom3::faceNormal;
    using Geom3::getVtxCoord;
    using Geom3::isSingularFac;
    // The face record's evaluation surface; an order outside 0 .. 2 raises
    // "Internal_geometry_error", a face outside the object "Face_index_not_valid" with "Face".
    void faceEval(int fac, double u, double v, int nDeriv, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu, vnvec::DVec3* xuv, vnvec::DVec3* xvv) const override;
    void faceDeriv(const Array<int, 1>& fac, const Array<double, 2>& par, int nDeriv, Array<double, 3>& out) const override;
    void evalCoordFac(const vngeom::Param2d& p, vnvec::DVec3& x) const override;
    void faceNormal(int fac, const vngeom::Param2d& p, vnvec::DVec3& n, bool flag) const override;
    void faceNormal(int fac, const std::vector<vngeom::Param2d>& p, std::vector<vnvec::DVec3>& n) const override;
    void getFacNormalInVtx(int fac, int vtx, vnvec::DVec3& n) const override;
    void evalNormal(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 2>& n) const override;
    void faceFF2(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 3>& ff2, Array<double, 2>& out) const override;
    // Unit tangents and the second fundamental form of unit tangents at the singular point p of
    // face p.face, the limit of its values at points approaching p from a and from b.
    void ff2Singular(const vngeom::Param2d& p, const vnvec::DVec2& a, const vnvec::DVec2& b, vnvec::DVec3& t1,
                     vnvec::DVec3& t2, double& L, double& M, double& N) const;
    // faceEval of the point and its first derivatives.
    void faceEvalDeriv1(int face, double u, double v, vnvec::DVec3& point, vnvec::DVec3& du, vnvec::DVec3& dv) const
    {
        faceEval(face, u, v, 1, &point, &du, &dv, nullptr, nullptr, nullptr);
    }
    // faceEval of the point alone.
    void faceEvalPoint(int face, double u, double v, vnvec::DVec3& point) const
    {
        faceEval(face, u, v, 0, &point, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // Projection onto faces: geom3realproject.cpp.
    // The overrides project by the chain projection of the face's surface at the absolute
    // tolerance without distance limit. A face without record is refused with "Face_index_not_valid"
    // ("Face" = fac) before any point is read; a distant projection is not reported.
    // p = (u, v, fac) of x searched from the guess's (u, v); the distance.
    double pointProjectFac(int fac, const vngeom::Param2d& guess, const vnvec::DVec3& x, vngeom::Param2d& p) const override;
    // p resized to the points: one chain without start guess.
    void edgProjectFac(int fac, const std::vector<vnvec::DVec3>& pts, std::vector<vngeom::Param2d>& p) const override;
    // par[i] for pts[i]; no chain starts at an end flagged singular: forwards from startPar
    // (regular start), backwards from endPar (singular start), or with both ends singular from the
    // middle point pts[n / 2], projected without guess, outwards; then fewer than two points leave
    // par as it was.
    void edgProjectFac(int fac, const std::vector<vnvec::DVec3>& pts, bool startSingular, bool endSingular, const vnvec::DVec2& startPar, const vnvec::DVec2& endPar, std::vector<vnvec::DVec2>& par) const override;
    // p and x resized to the points (new p entries (NaN, NaN, -1)). A point whose p.face is fac
    // is placed: it keeps its parameters and gets x = its point. The others are projected in
    // chains grown through first unplaced neighbours, each chain from the parameters of a placed
    // neighbour of its first point when there is one, and get x = the surface point.
    void graphProjectFac(int fac, const std::vector<vnvec::DVec3>& pts, const std::vector<vnvec::SmallSet<int, 8>>& graph, std::vector<vngeom::Param2d>& p, std::vector<vnvec::DVec3>& x) const override;
    // uv of x, searched without start guess.
    void pointProjectFac(int fac, const vnvec::DVec3& x, vnvec::DVec2& uv) const;
    // The surface's chain projection of n points from start (a NaN u: none).
    void chainProjectFac(int n, int fac, const vnvec::DVec3* pts, double tol, const vnvec::DVec2& start,
                         vnvec::DVec2* params, double* dists) const;
    // par resized to the points: one chain from start, or with reverse from the last point
    // backwards to the first; par[i] always belongs to pts[i].
    void edgProjectFacAux(int fac, const std::vector<vnvec::DVec3>& pts, const vnvec::DVec2& start, bool reverse,
                          std::vector<vnvec::DVec2>& par) const;

    // Face shapes, boundary points and circles: geom3realshape.cpp.
    // From five surface points around the middle of the face's parameter box: a plane when the
    // surface is linear within 100 gtol, a cylinder when an iso-line through the middle is
    // straight, a sphere when exactly one family of iso-circles shares its centre; a cylinder or
    // sphere only when the boundary points lie on it within 100 resTol times the geometric scale,
    // dir then telling whether the oriented normal points away from the axis or centre (+1) or
    // towards it. Empty unless of the shape asked for; FaceShapeAny gives the plain record for a
    // curved face of no recognised kind. dir is +1 in every other outcome. A face outside the
    // object raises "Face_index_not_valid" with "Face".
    std::shared_ptr<FaceShapeData> getFaceShapeData(int fac, vngeom::Direction& dir, FaceShape shape) const override;
    // The circle of the edge's curve, else of its polygon's curve, at the relative tolerance;
    // empty when it is none.
    std::shared_ptr<CircularEdgeData> getCircularData(int edg, double tol) const override;
    // pts becomes the face's vertex coordinates followed by the point at half the arc length of
    // each of its edges' polygons (a stored polygon failure is thrown).
    void getFacBndPoints(int fac, std::vector<vnvec::DVec3>& pts) const;

    // Work planes: geom3realworkplane.cpp.
    // The work plane of a planar face (getFaceWorkPlane); "Face_index_not_valid" for a face
    // outside the object, "You_must_specify_a_planar_face" unless its surface is linear within
    // 100 gtol.
    Array<double, 2> faceParallelWorkPlane(int fac, const std::string& name, bool flag) const override;
    // At the start (flag) or end vertex: X one unit along the edge's tangent, T one unit across
    // it in the plane of the curve (else of its polygon's curve). "Edge_index_not_valid" for an
    // edge outside the object, "You_must_specify_a_planar_curved_edge" without a plane.
    Array<double, 2> planarEdgeWorkPlane(int edg, bool flag) const override;
    // The centre of the circle through both vertices and the curve's middle, X the start (flag)
    // or end vertex, T the centre plus the unit normal; false, plane untouched, for an edge that
    // is not circular. The edge is not checked.
    bool getWorkPlaneFromCircularEdge(int edg, Array<double, 2>& plane, bool flag) const override;
    // The plane through a straight edge and its face's tangent plane, turned about the edge by
    // value radians: O and X the start and end vertex (swapped and the angle negated without
    // flag), T at the edge's length from O. Reseeds the kernel's generator with 1 and draws the
    // test samples from it. Refusals: "Edge_index_not_valid", "Face_index_not_valid",
    // "Face_not_adjacent_to_edge", "Edge_not_straight", "Tangent plane not well-defined.".
    Array<double, 2> edgeFaceWorkPlane(int edg, int fac, double value, bool flag) const override;
    // out becomes the work plane of face faces[0] - 1 (not checked; an empty list raises
    // "Internal_geometry_error"): at "facecenter" the point at the middle of its parameter box,
    // at "boxcorner" the point at the lowest parameters of its vertices ((0, 0) without any; a
    // vanishing derivative taken a parameter tolerance away); X and T one unit along the u and
    // v directions, or with axisFlag false along v and against u. Another corner raises
    // "Internal_geometry_error".
    void getFaceWorkPlane(const std::vector<int>& faces, const std::string& corner, bool axisFlag,
                          Array<double, 2>& out) const;

    // Render cache: geom3realrender.cpp. Per render slot a carrier and a rendering mesh. A slot
    // is index - 1 with flag, else index + 2; a negative slot is refused with
    // "Internal_geometry_error" before anything changes. No lock: the callers serialise the calls
    // on one object.
    // The slot's mesh rebuilt from the carrier: initFaces of the lists (the slot's flag as its
    // edgesOnly) when the slot has a mesh, else a new one from the carrier alone. A vnbase::Exception
    // of the mesh empties the slot and passes on.
    void updateRenderingMeshCache(int index, bool flag, const vndatacarrier::RenderDrawGeom3D& carrier,
                                  const std::vector<std::vector<int>>& lists) const;
    // The slot shares carrier; an empty one empties it.
    void setCachedRendering(int index, bool flag, const std::shared_ptr<vndatacarrier::RenderDrawGeom3D>& carrier) const;
    // lists emptied; out becomes the slot's carrier, else a new RenderGeom3D filled from the slot's
    // mesh with lists the entities it holds no render data for, else stays. With flag false, a CAD
    // representation and more than half the faces (integer division) missing, the mesh is dropped
    // and out and lists come back empty. A vnbase::Exception of the mesh empties both and passes on.
    void getCachedRendering(std::shared_ptr<vndatacarrier::RenderDrawGeom3D>& out,
                            std::vector<std::vector<int>>& lists, int index, bool flag) const;
    // carrier filled from the slot's mesh, else unchanged; a null carrier or one of another space
    // dimension is refused first with "Internal_geometry_error".
    void getRenderDrawGeomFromRenderingMeshCache(vndatacarrier::RenderDrawGeom* carrier, int index, bool flag) const;
    // Every rendering mesh replaced by those taken over from source's cache through the entity
    // maps: per dimension 0 .. 2 (a missing list is empty) pairs (source entity a, entity b of
    // this object, ~b when reversed); the first pair of an a and the first pair onto a b count.
    // The carriers stay.
    void assembleRenderingMeshCache(const std::shared_ptr<const Geom3Real>& source,
                                    const std::vector<std::vector<std::pair<int, int>>>& maps) const;
    // An empty rendering-mesh cache becomes the one RenderingMesh3D::assemble puts together from
    // the earlier geometries' caches through manager with the options; a filled cache stays.
    // Nothing changes when an earlier geometry is not 3D or is virtual; an empty pointer is
    // refused with "Internal_geometry_error" as by geom3real_const_ptr_cast. A failure of the
    // assembly leaves the cache empty.
    void assembleRenderingMeshCache(const std::vector<std::shared_ptr<const Geom>>& earlier,
                                    const GeomManager& manager, vnbase::Prop& options) const;

    // Per render slot.
    mutable std::vector<std::shared_ptr<vndatacarrier::RenderDrawGeom3D>> cachedRenderings;
    mutable std::vector<std::shared_ptr<vngeom::RenderingMesh3D>> renderingMeshes;
    // Empty until recorded.
    mutable std::shared_ptr<const vngeom::Transform> transformFromParent;
    // 0 until computed.
    mutable std::atomic<std::uint64_t> sizeInMemory{0};
    // Never empty.
    mutable std::shared_ptr<VnIntHashMap<double>> edgeAngleCache;

private:
    // Construction, the records' geometry, tolerances and checksums: geom3real.cpp.
    // The curve of the edge, else its polygon's first curve; null without either.
    const GeomCurve3* curveOrApprox(int edg, std::shared_ptr<GeomCurve3>& holder) const;
    // Sorts the vertex numbers by coordinate d, then runs within tol by the next coordinate.
    void sortTolerant(std::vector<int>::iterator first, std::vector<int>::iterator last, int d, double tol) const;

    // Work planes: geom3realworkplane.cpp.
    // The curve of the edge, else its polygon's first curve; "Internal_geometry_error" without
    // either.
    const GeomCurve3& requiredCurve(int edg, std::shared_ptr<GeomCurve3>& holder) const;
};

// A non-virtual 3D object as Geom3Real; "Internal_geometry_error" with "Geom3Real object
// expected" otherwise (an empty pointer too). The shared forms share ownership; the GeomReal
// form gives the object that carries the mixin.
TQGEOM_API const Geom3Real& geom3real_cast(const Geom& geom);
TQGEOM_API Geom3Real& geom3real_cast(Geom& geom);
TQGEOM_API std::shared_ptr<Geom3Real> geom3real_cast(const std::shared_ptr<Geom>& geom);
TQGEOM_API std::shared_ptr<Geom3Real> geom3real_cast(const std::shared_ptr<Geom3>& geom);
TQGEOM_API std::shared_ptr<Geom3Real> geom3real_cast(const std::shared_ptr<GeomReal>& geom);
// A constant non-virtual 3D object (a part or an assembly), sharing ownership.
TQGEOM_API std::shared_ptr<const Geom3Real> geom3real_const_ptr_cast(const std::shared_ptr<const Geom>& geom);
