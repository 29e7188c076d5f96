#pragma once

#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/param2d.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"
#include "vnvec/smallset.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class EdgePolygon;
class Geom2;
class GeomSurf;
struct CircularEdgeData;
struct FaceShapeData;
struct VirtualFacTopo;
struct VirtualFacFac;
namespace vngeom {
class Box;
struct FacParRep;
}  // namespace vngeom

enum FaceShape : int;

// The base of 3D geometry objects: vertices, edges, faces (parametric surfaces, each with a domain
// on its up and on its down side) and domains. Direction codes in adjacency pairs are +1 (with the
// edge or face), -1 (against it) or 2 (both ways).
class TQGEOM_API Geom3 : public Geom {
public:
    // Construction, counts, types: geom3.cpp.
    Geom3();
    // Geom(type, 1e-10).
    explicit Geom3(int type);
    Geom3(int type, double tol);
    ~Geom3() override = 0;

    int getSDim() const override { return 3; }
    // Vertices, edges, faces, domains; 0 for another dimension.
    int getNumEnt(int dim) const override;
    // "Unsupported_operation_on_this_type_of_object".
    int getNumParts() const override;
    bool isSolid() const override;
    void getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                           BoxType type) const override;
    // The adjacency cache reset first.
    void canonize(vnbase::Prop& opts) override;
    // Type codes: -1 anything; 0 point, 1 curve, 2 surface, 3 solid. "Internal_geometry_error"
    // naming the first offending entity (0-based) or the offence; the code itself for another.
    void checkType(int type) const override;

    // Adjacency: geom3adjacency.cpp.
    // One graph per pair (pairs[0][k], pairs[1][k]), appended after emptying graphs: the +1
    // entries sorted and unique, then the -1 entries, then the entries of value 2; a pair with
    // d1 > d2 is the transpose of (d2, d1). Without ext finite voids become 0. A dimension
    // outside 0 .. 3 raises "Illegal_domain_type_in_adjacency_algorithm", the graphs of the
    // pairs before it kept.
    void adj(const std::vector<std::vector<int>>& pairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs,
             bool ext) const override;
    // The cached adjacency when there is one, whatever the pairs; else a new one of the pairs,
    // not cached.
    std::shared_ptr<vngeom::DomAdj> getDomAdjPartial(const std::vector<std::vector<int>>& pairs) const override;
    // The adjacency of every pair, built on first use outside any lock; the first of concurrent
    // builders publishes it, the others return the published one. A cached adjacency whose vertex
    // or edge count no longer fits the object raises "TOLVEX_assertion_failure".
    std::shared_ptr<vngeom::DomAdj> getDomAdj() const override;
    // Empties the cache; an adjacency handed out stays valid.
    void resetAdjCache() override;
    // Orientation: geom3orientation.cpp.
    // Reverses every face (unless the object has a CAD representation) and every edge, then
    // postSwapOrient(false), flags the reversed dimensions in the history and empties the
    // adjacency cache.
    void swapBndOrient() override;

    using Geom::getVtxCoord;

    // Edge parameters: geom3evaluation.cpp.
    // 2 x edges: column e is (0, the arc length of edge e's polygon).
    void getEdgParam(Array<double, 2>& par) const override;
    // Linear entity data and boundary samples: geom3entitydata.cpp.
    // An edge: Geom::getLinearEntityDataForEdge. A face: the first of its vertices at which
    // getFacNormalInVtx succeeds, and that oriented normal; "Failed_to_compute_normal_on_face."
    // with "Face" when there is none. An entity outside the object raises "Edge_index_not_valid"
    // with "Edge" or "Face_index_not_valid" with "Face"; another dimension "Internal_geometry_error".
    void getLinearEntityData(int dim, int ent, LinearEntityData& data) const override;
    // An edge as Geom samples it. A face of m surfaces: S = ceil(sqrt(ceil(n / m)))^2 strictly
    // interior grid points per surface over the face's parameter box (a virtual face: each
    // surface's own), points and the unnormalised xu x xv in 3 x (m S) arrays. A face outside the
    // object raises "Face_index_not_valid" with "Face"; another dimension
    // "Unsupported_operation_on_this_type_of_object".
    void sampleBoundaryEntity(int dim, int ent, int n, Array<double, 2>& pts,
                              Array<double, 2>& normals) const override;

    // The slots of the kinds, in vtable order: each kind's own but for the groups named.
    virtual int getNumFac() const = 0;
    // Per vertex, the faces inside which it lies isolated.
    virtual void getIsolVtxFac(std::vector<std::vector<int>>& out) const = 0;
    // The (face, direction code) pairs of the faces adjacent to the edge.
    virtual void getEdgAdjFac(int edg, vnvec::SmallSet<std::pair<int, int>, 4>& out) const = 0;
    // Per edge: isolated inside a domain, and that domain (from 1, 0 outside, negative voids).
    virtual void getEdgIsolDomExt(std::vector<std::pair<bool, int>>& out) const = 0;
    virtual void faceEval(int fac, double u, double v, int nDeriv, vnvec::DVec3* x, vnvec::DVec3* xu,
                          vnvec::DVec3* xv, vnvec::DVec3* xuu, vnvec::DVec3* xuv, vnvec::DVec3* xvv) const = 0;
    virtual void faceDeriv(const Array<int, 1>& fac, const Array<double, 2>& par, int nDeriv,
                           Array<double, 3>& out) const = 0;
    virtual void evalCoordFac(const vngeom::Param2d& p, vnvec::DVec3& x) const = 0;
    // The unit normal of a face at a parameter point.
    virtual void faceNormal(int fac, const vngeom::Param2d& p, vnvec::DVec3& n, bool flag) const = 0;
    virtual void faceNormal(int fac, const std::vector<vngeom::Param2d>& p, std::vector<vnvec::DVec3>& n) const = 0;
    // vnbase::Exception when the normal cannot be computed.
    virtual void getFacNormalInVtx(int fac, int vtx, vnvec::DVec3& n) const = 0;
    virtual void evalNormal(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 2>& n) const = 0;
    // Second fundamental forms.
    virtual void faceFF2(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 3>& ff2,
                         Array<double, 2>& out) const = 0;
    // The distance of the projection.
    virtual double pointProjectFac(int fac, const vngeom::Param2d& guess, const vnvec::DVec3& x,
                                   vngeom::Param2d& p) const = 0;
    virtual void edgProjectFac(int fac, const std::vector<vnvec::DVec3>& pts, std::vector<vngeom::Param2d>& p) const = 0;
    // A NaN end parameter means that end is not given.
    virtual void edgProjectFac(int fac, const std::vector<vnvec::DVec3>& pts, bool startSingular, bool endSingular,
                               const vnvec::DVec2& startPar, const vnvec::DVec2& endPar,
                               std::vector<vnvec::DVec2>& par) const = 0;
    virtual void graphProjectFac(int fac, const std::vector<vnvec::DVec3>& pts,
                                 const std::vector<vnvec::SmallSet<int, 8>>& graph, std::vector<vngeom::Param2d>& p,
                                 std::vector<vnvec::DVec3>& x) const = 0;
    virtual void getVtxCoord(Array<double, 1>& x, int vtx) const = 0;
    virtual void getVtxParFac(int fac, int vtx, vnvec::DVec2& par) const = 0;
    virtual int getEdgNumMeshResPoints(int edg) const = 0;
    virtual std::shared_ptr<GeomSurf> getFacMfd(int fac) const = 0;
    virtual bool isSingularFac(int fac) const = 0;
    virtual bool isSingularFac(const vngeom::Param2d& p) const = 0;
    virtual vngeom::SingularVertexType singularParamFac(const vngeom::Param2d& p) const = 0;
    virtual std::shared_ptr<vngeom::Box> getFacBox(int fac) const = 0;
    // 2 x 2, one column per parameter holding (minimum, maximum).
    virtual void getFacParBox(Array<double, 2>& box, int fac) const = 0;
    // Per position the largest angle between the two faces along the edge.
    virtual void edgeMaxFaceAngle(const std::vector<int>& edg, const std::vector<int>& fac1,
                                  const std::vector<int>& fac2, std::vector<double>& angle, bool flag) const = 0;
    // Empty unless the face has the shape.
    virtual std::shared_ptr<FaceShapeData> getFaceShapeData(int fac, vngeom::Direction& dir, FaceShape shape) const = 0;
    virtual std::shared_ptr<CircularEdgeData> getCircularData(int edg, double tol) const = 0;
    virtual Array<double, 2> faceParallelWorkPlane(int fac, const std::string& name, bool flag) const = 0;
    // Per edge the dimension it spans.
    virtual std::vector<int> getEdgeSpannedDimension() const = 0;
    virtual Array<double, 2> planarEdgeWorkPlane(int edg, bool flag) const = 0;
    // A 3 x 3 plane; false when the edge is not circular.
    virtual bool getWorkPlaneFromCircularEdge(int edg, Array<double, 2>& plane, bool flag) const = 0;
    virtual Array<double, 2> edgeFaceWorkPlane(int edg, int fac, double value, bool flag) const = 0;
    // Edge partition: geom3.cpp.
    // Splits the edges in place; "Unsupported_operation_on_this_type_of_object" here.
    virtual void partitionEdges(const std::vector<int>& edg, vnbase::Prop& opts);
    // Local face topology: geom3virtualfactopo.cpp.
    // Describes every face once per object (getVirtFacTopo), here each as its own single real
    // face: its vertices with coordinates, its edges with the given polygons (one per edge,
    // indexed by edge number), intervals (0, arc length) and side marks, and the real face with
    // its parameter data. Without effect once described; "Internal_geometry_error" when the face
    // count changed since ("The geometry has been modified") or for a shorter polygon list. A
    // failure describing face i gets the level "Failed_to_analyze_local_face_topology" ("Face" =
    // i + 1) and leaves the list as it was. Not from two threads at once.
    virtual void setupVirtFacTopo(const std::vector<std::shared_ptr<EdgePolygon>>& polygons) const;
    // Each kind's own.
    virtual void getRealToVirtualMap(const std::vector<std::vector<int>>& real,
                                     std::vector<std::vector<int>>& virt) const = 0;
    // A native-kernel object equivalent to this one.
    virtual std::shared_ptr<Geom> convertToTolvex() const = 0;
    // Called once before a series of swapEdgOrient / swapFacOrient calls.
    virtual void preSwapOrient() = 0;
    // Called once after the series: true after orientBndAux, false after swapBndOrient.
    virtual void postSwapOrient(bool oriented) = 0;
    virtual void swapEdgOrient(int edg) = 0;
    virtual void swapFacOrient(int fac) = 0;
    virtual void getSurfacesForFace(int fac, std::vector<std::shared_ptr<GeomSurf>>& surf) const = 0;
    // Face parameter data: geom3facparrep.cpp.
    // The parameter data of rec's vertices (vtx: their geometry numbers, at least one per entry
    // of rec.vertices) on the real face rec.realFac: vertexParams, singular, parBox.
    virtual void fillParRepData(VirtualFacFac& rec, const std::vector<int>& vtx) const;

    // Face parameter representations and projections: geom3facparrep.cpp.
    // rep for the face from adj, which holds the pairs (2, 0), (2, 1) and (1, 0). Failures of the
    // surface and the projections pass through, rep then partly filled.
    // "Unsupported_operation_on_virtual_face" for a virtual face (also below).
    void getFacParRep(int fac, const vngeom::DomAdj& adj, vngeom::FacParRep& rep) const;
    // The parameters on the face of the points of edge edg through the end-condition
    // edgProjectFac: the flags from rep's vertices, startPar from the start vertex, or without one
    // endPar from the end vertex. An edge not in rep is refused with "Edge_index_not_valid"
    // ("Edge" = edg) before any projection (also below).
    void edgProjectFac(int fac, int edg, const std::vector<vnvec::DVec3>& pts, const vngeom::FacParRep& rep,
                       std::vector<vnvec::DVec2>& par) const;
    // The same by chain projections of the face's surface that never start at a singular vertex:
    // from the projected first point (no start vertex), forwards from a regular start, backwards
    // from a regular end, or outwards from the projected middle point pts[n / 2], which needs at
    // least 4 points ("Edge_adjacent_to_singularity_in_both_ends_must_be_resolved_by_at_least_4_points",
    // "Edge" = edg + 1). poly is not read.
    void chainProjectEdgFac(int edg, int fac, const EdgePolygon& poly, const vngeom::FacParRep& rep,
                            const std::vector<vnvec::DVec3>& pts, std::vector<vnvec::DVec2>& par) const;
    // Local face topology: geom3virtualfactopo.cpp.
    // One description per face; "Internal_geometry_error" ("Incorrect virtual face description")
    // unless the list has the face count.
    const std::vector<std::shared_ptr<const VirtualFacTopo>>& getVirtFacTopo() const;
    // Evaluation: geom3evaluation.cpp (the one-line faceNormal and edgeEvalPoint here).
    // faceNormal with false.
    void faceNormal(int fac, const vngeom::Param2d& p, vnvec::DVec3& n) const { faceNormal(fac, p, n, false); }
    // The edge's polygon at arc length s with nDeriv arc-length derivatives (outputs above it may
    // be null); an edge outside the object raises "Edge_index_not_valid" with "Edge".
    void edgeEvalArcLenPar(int edg, double s, int nDeriv, vnvec::DVec3* x, vnvec::DVec3* d1, vnvec::DVec3* d2,
                           vnvec::DVec3* d3) const;
    // edgeEvalArcLenPar of the point alone.
    void edgeEvalPoint(int edg, double s, vnvec::DVec3& point) const
    {
        edgeEvalArcLenPar(edg, s, 0, &point, nullptr, nullptr, nullptr);
    }
    // Arc lengths and distances of n points following the edge's polygon from s0, at the object's
    // absolute tolerance; the index checked as in edgeEvalArcLenPar.
    void edgeChainProject(int edg, int n, const vnvec::DVec3* pts, double s0, double* par, double* dist) const;
    // The oriented unit normal at the singular parameter point p of face p.face, the limit of the
    // normals at points approaching p from the face points a and b. On virtual geometry p.face
    // names a real face: the real geometry's derivatives and sense, turned where that face lies
    // reversed in its virtual face.
    void faceNormalSingular(const vngeom::Param2d& p, const vnvec::DVec2& a, const vnvec::DVec2& b,
                            vnvec::DVec3& n) const;
    // The cosine between the direction arriving at a vertex along the first of two (edge,
    // code) pairs and the direction leaving it along the second (code +1: the vertex starts the
    // edge, -1: ends it), from the polygons indexed by edge: 1 for a smooth continuation, -1 for
    // a turn back. "TOLVEX_assertion_failure" unless there are two pairs of codes +1 or -1 whose
    // edges have a polygon.
    static double getEdgTangentDeviationAtVtx(const vnvec::SmallSet<std::pair<int, int>, 4>& edges,
                                              const std::vector<std::shared_ptr<EdgePolygon>>& polys);
    // Work planes and transformations: geom3placement.cpp.
    // The 3 x 3 work plane of a circular edge (getWorkPlaneFromCircularEdge); an edge outside the
    // object raises "Edge_index_not_valid", one that is not circular
    // "You_must_specify_a_circular_edge".
    Array<double, 2> circularEdgeWorkPlane(int edg, bool flag) const;
    // The similarity carrying the three points p onto the three points q (reflected with
    // mirror) as a 4 x 4 homogeneous matrix in t; false, t untouched, when the triangles do not
    // match.
    bool getTransformation(const double (*p)[3], const double (*q)[3], Array<double, 2>& t, bool mirror) const;
    // Edge-face lists: geom3.cpp.
    // One getEdgAdjFac entry per edge.
    virtual void getEdgFac(std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const;
    // Adjacency: geom3adjacency.cpp.
    // getEdgIsolDomExt; without ext an isolated edge in a finite void gets domain 0.
    void getEdgIsolDom(std::vector<std::pair<bool, int>>& out, bool ext) const;
    // +1 when the two faces pass the edge in opposite directions, else -1 (also for a face not at
    // the edge).
    int getFacAdjFacSense(int fac1, int fac2, int edg) const;
    // Components of faces linked across edges (no seam, code 2, on either side) whose largest
    // face angle (radians, edgeMaxFaceAngle) is at most maxAngle; the count, and comp per face as
    // DomAdj::getAdjConCompResult gives them.
    int getContinuousNormalFaceCC(const std::set<int>& faces, const vngeom::DomAdj& adjacency,
                                  std::map<int, int>& comp, double maxAngle) const;
    // Orientation: geom3orientation.cpp.
    // Reverses faces so that a face bounding one domain has it below, floods the orientation of
    // the others across manifold edges, reverses edges against their single oriented face and
    // floods the others through vertices of two edges. The reversed faces and edges are negated
    // in the history. The adjacency cache is left as it is.
    void orientBndAux(vnbase::Prop& opts);
    // Debug output, copy mappings, face shapes, primitives: geom3.cpp.
    // A duplicate written alone with saveTextFile to "geomdebug.vna" in the working directory.
    void dumpToFile() const;
    // The mesh-copy mapping within this object (getCopyMapping3d onto itself), without progress
    // and with a copy record that is dropped.
    void getCopyMapping(vnbase::Prop& opts, vnbase::Prop& out) const;
    void getCopyMapping(vnbase::Prop& opts, vnbase::Prop& out, std::shared_ptr<vnutil::SimpleProgress>& progress,
                        TnVnCopyData& copyData, bool flag) const;
    // The mapping from other onto this object.
    void getCopyMapping(const GeomMesh& other, vnbase::Prop& opts, vnbase::Prop& out,
                        std::shared_ptr<vnutil::SimpleProgress>& progress) const;
    void getCopyMapping(const GeomMesh& other, vnbase::Prop& opts, vnbase::Prop& out,
                        std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData, bool flag) const;
    // The face is a cylinder (a sphere) as getFaceShapeData recognises it.
    bool isCylindrical(int fac) const;
    bool isSpherical(int fac) const;
    // Moves a primitive from its standard pose (axis z, base point at the origin) in place: a
    // point x ends at M (Tr(pos) Rz(phi) Ry(pi/2 - theta) Rz(rot) x), theta and phi the elevation
    // and azimuth of axis (three values each; phi 0 when axis lies on z). M is a homogeneous
    // matrix as vngeom::Transform takes it; its refusals and transform's pass unchanged.
    void transformPrim(double* pos, double* axis, double rot, Array<double, 2> M);

    // Sweeps: geom3sweep.cpp.
    // The faces "faces" (int vector) of geom extracted into a part of their own, each face turned
    // to agree with its surface, and swept by the kernel's extrude (opts, flag 1) into a new solid
    // whose history leads from geom. "inputhandling" (text, exactly "unite") asks for the union
    // of geom and that solid instead, its history led through the solid's by extrudeCompose with
    // the kernel's count. Refusals before the kernel is called: a face outside geom
    // "Face_index_not_valid" ("Face"), faces off the plane of the first
    // "Input_faces_must_lie_in_a_plane", virtual geometry and assemblies "Internal_geometry_error".
    // Any vnbase::Exception of the union becomes "The_union_between_input_and_extruded_geometry_failed"
    // alone. geom is not changed.
    static std::shared_ptr<Geom> extrudeFaces(std::shared_ptr<Geom3> geom, vnbase::Prop& opts);
    // The same with the kernel's revolve (opts, out, flag 1), the union's history composed with 0
    // and "The_union_between_input_and_revolved_geometry_failed".
    static std::shared_ptr<Geom> revolveFaces(std::shared_ptr<Geom3> geom, vnbase::Prop& opts, vnbase::Prop& out);

    // Partitioning: geom3partition.cpp.
    // Geom::partitionEntities of the faces at dimension 2, failures thrown.
    static std::shared_ptr<Geom> partitionFaces(std::shared_ptr<Geom>& geom, const std::vector<int>& faces,
                                                const std::vector<std::vector<std::shared_ptr<Geom>>>& tools,
                                                vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run);
    // Per face the segments or disks joining each of its selected vertices to the nearest other
    // one (ties to the smaller number), and its vertex pairs flattened in ascending order. Refused
    // before anything is built: a face or vertex outside the object ("Face_index_not_valid" /
    // "Vertex_index_not_valid"). A face with fewer than two selected vertices gives
    // "Each_selected_face_must_be_adjacent_to_at_least_two_selected_vertices", a vertex on no
    // selected face or repeated "Each_selected_vertex_must_be_adjacent_to_a_selected_face".
    void createPartitioningObjectsFromVtx(const std::vector<int>& faces, const std::vector<int>& vertices,
                                          std::vector<std::vector<std::shared_ptr<Geom>>>& objects,
                                          std::vector<std::vector<int>>& pairs) const;
    // One object per pair in order: the straight segment on a planar face whose surface passes
    // through both vertices within 1e-7 times the scale, else the disk through both vertices in
    // the plane of the chord and the mean face normal. coords: 3 x vertices. Numbers outside the
    // object or the array are refused as above.
    std::vector<std::shared_ptr<Geom>> createPartitioningObjectsFromVtxPairs(
        int face, const Array<double, 2>& coords, const std::set<std::pair<int, int>>& pairs) const;
    // plane (3 x 3): origin base, x along the coordinate axis least aligned with the unit normal
    // made orthogonal to it, y = normal x x; "TOLVEX_assertion_failure" when no component of
    // the normal is below 1 in magnitude.
    static void createWorkPlaneFromBaseNormal(const vnvec::DVec3& base, const vnvec::DVec3& normal,
                                              Array<double, 2>& plane);
    // The square of side four times the largest extent of box (3 x 2: lower corner, extent; 1
    // for an empty box) in the plane, centred at the projection of the box centre.
    static std::shared_ptr<Geom3> createPartitioningRectangle(const Array<double, 2>& box, const Array<double, 2>& plane);
    // Per face, for each selected edge on it in ascending order: on a planar face the line of a
    // straight edge across the face box enlarged by 20 % or the full circle of a circular one,
    // both associated to the edge; on a curved face a partitioning rectangle of the face box in
    // the edge's plane (curved) or in the plane through the edge and the mean face normal
    // (straight), associated to nothing. Refused before anything is built: a face or edge outside
    // the object ("Face_index_not_valid" / "Edge_index_not_valid"). A face without selected
    // edge, an edge on no selected face or repeated give
    // "Each_selected_edge_must_be_adjacent_to_a_selected_face", a curved edge of a planar face that
    // is not circular "Edge_adjacent_to_planar_face_must_be_straight_or_circular".
    void createPartitioningObjectsFromEdg(const std::vector<int>& faces, const std::vector<int>& edges,
                                          std::vector<std::vector<std::shared_ptr<Geom3>>>& objects) const;
    // With "partitionwith" = "faces" one object per tool of its selected faces; else per tool,
    // coincident shapes merged, the square of each tool plane over the box of the domains, the
    // cylinder surface of each tool cylinder that meets the ball about the box centre of half
    // its diagonal (1.2 times that radius either side of the centre's projection), and the
    // sphere of each tool sphere, oriented as the tool faces. Each object's history has the
    // tool's position as its parent. A tool face outside its tool is refused before anything is
    // built ("Face_index_not_valid"); one of no such shape gives "Internal_geometry_error".
    static void createPartitioningSurfFromFac(const std::vector<std::shared_ptr<Geom>>& objects,
                                              const std::vector<std::vector<int>>& domains,
                                              const std::vector<std::shared_ptr<Geom3>>& tools,
                                              const std::vector<std::vector<int>>& toolFaces,
                                              std::vector<std::shared_ptr<Geom3>>& out, vnbase::Prop& opts);
    // The kernel's embedInWorkPlane of geom with "wrkpln" = a copy of plane (3 x 3).
    static std::shared_ptr<Geom3> embedInPlane(const std::shared_ptr<Geom2>& geom, const Array<double, 2>& plane);

protected:
    // Derivatives from evaluation: geom3evaluation.cpp.
    // out (3 x faces x (nDeriv + 1)(nDeriv + 2) / 2) from faceEval at every parameter column;
    // the callers have checked the shapes and the order (0 to 2).
    void faceDerivFromEval(const Array<int, 1>& fac, const Array<double, 2>& par, int nDeriv,
                           Array<double, 3>& out) const;

    // One entry per face once setupVirtFacTopo ran.
    mutable std::vector<std::shared_ptr<const VirtualFacTopo>> virtFacTopo;
    mutable std::shared_ptr<vngeom::DomAdj> adjCache;
};

// Position and arc-length derivative of the polygon at arc length s.
TQGEOM_API void evalEdgeChainPointTangent(const EdgePolygon& polygon, double s, vnvec::DVec3* x, vnvec::DVec3* dx);

// A geometry (not a mesh) of space dimension 3 as Geom3; "Internal_geometry_error" with "Geom3
// object expected" for a mesh or another dimension, std::bad_cast for another class.
TQGEOM_API const Geom3& geom3_cast(const GeomMesh& object);
// Tests the space dimension only; the result shares ownership.
TQGEOM_API std::shared_ptr<Geom3> geom3_cast(const std::shared_ptr<Geom>& geom);
// The same for a constant object; "Internal_geometry_error" with "Geom3 object expected" also
// for an empty pointer.
TQGEOM_API std::shared_ptr<const Geom3> geom3_const_ptr_cast(const std::shared_ptr<const Geom>& geom);
