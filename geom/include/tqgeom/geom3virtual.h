#pragma once

#include "tqdatacarrier/fwd.h"
#include "tqgeom/edgepolygonslots.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geomvirtual.h"
#include "tqgeom/tqgeom_export.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Geom3Real;
class Geom3Vtx;
namespace vngeom {
class Geom3VirtualRenderCache;
class NarrowFaceRegions;
class VirtCollapseFacTopo;
}
namespace vnbase {
class ParallelException;
}

// A real 3D geometry presented through a virtual topology: vertices, edges, faces and domains
// are the topology's entities, every point stays on the real geometry. Entity numbers are
// virtual ones unless said; domain numbers of the tables count from 1 (0 the exterior).
// Failures name the source "geom3virtual"; operations not offered yet refuse with
// "Unsupported_operation_on_this_type_of_object". Queries may run at once; the swaps,
// useFullMeshGeometry and the virtual operations change the object and run alone.
class TQGEOM_API Geom3Virtual : public Geom3, public GeomVirtual, public std::enable_shared_from_this<Geom3Virtual> {
public:
    // Construction, entity counts, boxes, edge polygons and orientation: geom3virtualcore.cpp.
    // No real geometry, no topology, empty caches, voidsLabeled false.
    Geom3Virtual();
    // Geom3(type): gtol 1e-10.
    explicit Geom3Virtual(int type);
    // Releases the render cache first, then the polygons, the topology and the real geometry.
    ~Geom3Virtual() override;
    // Member-wise: the real geometry, topology, caches and render cache shared with other, the
    // base state (type, tolerances, attributes with the history) taken over, the boxes dropped.
    Geom3Virtual& operator=(const Geom3Virtual& other);
    // The cached polygon of the edge, the cache first given a slot per edge when the edge lies
    // beyond it; an edge outside the object, or an uncomputed one inside a parallel region
    // without permission, is refused with "TOLVEX_assertion_failure". Safe from any threads: a
    // missing polygon is published once.
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool mayComputeInParallel) const override;
    // The real geometry's missing polygons first, the cache sized to the edge count, then Geom's
    // loop.
    void computeEdgePolygons() const override;
    // 3 x vertices, NaN for a vertex without real vertex.
    void getVtxCoord(Array<double, 2>& coords) const override;
    // A copy owning a duplicate of the real geometry; duplicateVirt shares it. Both copy the
    // topology and start with empty caches.
    std::shared_ptr<Geom> duplicate() const override;
    std::shared_ptr<Geom> duplicateVirt() const override;
    bool isVirtualGeom() const override { return true; }
    // False only for a plain real entity.
    bool isVirtual(int dim, int ent) const override;
    bool isAssembly() const override;
    int getNumParts() const override;
    bool hasCadRep() const override;
    int getNumVtx() const override;
    int getNumEdg() const override;
    int getNumDom() const override;
    int getNumFiniteVoids() const override { return 0; }
    // Per face the virtual domains of its first kept real face, swapped when that face lies
    // reversed; 0 for the exterior and for none.
    void getUpDownExt(Array<int, 2>& out) const override;
    std::shared_ptr<vngeom::Box> getCoordBox(BoxType type) const override;
    std::shared_ptr<vngeom::Box> makeBox(BoxType type) const override;
    std::shared_ptr<vngeom::Box>& getBox(BoxType type) const override;
    void getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                           BoxType type) const override;
    // An empty slot becomes the real polygon of a plain edge run along, else the chain of its
    // real edges' first curves (a stored real failure taken as it is); a real edge -1 in the
    // chain is refused with "TOLVEX_assertion_failure".
    void computeEdgePolygon(int edge) const override;
    void checkValidityImpl(double tol) const override;
    // Every type is accepted.
    void checkType(int) const override {}
    int getNumFac() const override;
    // The cached adjacency's list when there is one; else from the real edges, sides turned for
    // an edge run backwards and for a real face reversed in its composite face.
    void getEdgAdjFac(int edg, vnvec::SmallSet<std::pair<int, int>, 4>& out) const override;
    void getEdgFac(std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const override;
    // The real geometry's.
    void preSwapOrient() override;
    void postSwapOrient(bool oriented) override;
    // Reverses the entity's real entities in the real geometry, then drops the adjacency (and the
    // edge's cached polygon).
    void swapEdgOrient(int edg) override;
    void swapFacOrient(int fac) override;
    // The parameters of the vertices (getVtxParFac of this object), their singular sides on the
    // real face's surface and the real face's parameter box.
    void fillParRepData(VirtualFacFac& rec, const std::vector<int>& vtx) const override;
    // The real geometry becomes an own duplicate.
    void copyGeomReal() override;
    void clearEdgePolygons() override;
    // One virtual operation through GeomVirtual::virtualizeVirtual.
    void virtualize(vnbase::Prop& in, vnbase::Prop& out);
    // Of real entity r.
    bool isRemoved(int dim, int r) const;
    bool isIgnored(int dim, int r) const;

    // Real geometry, topology and saved state: geom3virtual.cpp (the one-line accessors here).
    std::uint64_t calculateCheckSum() const override;
    // The real geometry's size (computed once and kept there) plus four times Geom's estimate.
    std::uint64_t getSizeInMemory() const override;
    // A new object with a copy of the topology over the real geometry's native conversion and
    // an identity history.
    std::shared_ptr<Geom> convertToTolvex() const override;
    void initVirtual(const std::shared_ptr<GeomReal>& real) override;
    Geom& geomVirtual() override { return *this; }
    const Geom& geomVirtual() const override { return *this; }
    const GeomReal& geomRealConstRef() const override;
    GeomReal& geomRealRef() override;
    std::shared_ptr<GeomReal> geomRealPtr() override;
    std::shared_ptr<const GeomReal> geomRealConstPtr() const override;
    std::shared_ptr<GeomVirtual> saveVirtualState() const override;
    void restoreVirtualState(const GeomVirtual& saved) override;
    std::shared_ptr<vngeom::VirtualTopo>& virtualTopo() override { return topo; }
    const vngeom::VirtualTopo& virtualTopoConstRef() const override { return *topo; }
    // Nothing in 3D.
    void setupArcLengthParameters() override {}
    void setVirtualTopo(const std::shared_ptr<vngeom::VirtualTopo>& topo) override;
    void setGeomReal(const std::shared_ptr<GeomReal>& real) override;
    // A new empty topology when there is none; an empty one filled from the real geometry.
    void init();
    // The real geometry shared (shareReal) or duplicated, a copy of the topology, then the base
    // state; the target shares this object's adjacency, its other caches are not touched.
    void duplicateTo(Geom3Virtual& target, bool shareReal) const;
    // The real geometry becomes real, which must have a CAD
    // representation where the current one has none, with the same entity counts in every
    // dimension; "Internal_geometry_error" otherwise, nothing changed. The topology and the caches
    // stay.
    void setCadGeometry(const std::shared_ptr<Geom3Real>& real);

    // Record: geom3virtualrecord.cpp. A refused record leaves the object as it was.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override { return "Geom3Virtual"; }

    // Topology queries and index translation: geom3virtualtopo.cpp.
    // The real geometry's lists through the representative real entities; an entity without one
    // gets -1.
    void getEntityPartID(int dim, std::vector<int>& out) const override;
    void getEntityIndicesInPart(int dim, std::vector<int>& out) const override;
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    // Start and end vertex of every edge from its first and last kept real edge; (-1, -1) for an
    // edge without one, "Internal_geometry_error" when that real edge is -1.
    void getEdgVtx(Array<int, 2>& out) const override;
    int getEdgCrvSense(int edge) const override;
    // Per vertex the faces in which it lies isolated, ascending; vertices joined by collapsed
    // edges count as one.
    void getIsolVtxFac(std::vector<std::vector<int>>& out) const override;
    void getEdgIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    using Geom3::getVtxCoord;
    // The real vertex's coordinates; a vertex without one "Vertex_index_is_not_valid" with
    // "Point" = vtx + 1.
    void getVtxCoord(Array<double, 1>& x, int vtx) const override;
    // A plain vertex as the real geometry; a merged or collapsed one by projecting its kept real
    // vertex onto the real face. A virtual face: "Unsupported_operation_on_virtual_face".
    void getVtxParFac(int fac, int vtx, vnvec::DVec2& par) const override;
    // From the real edges' resolution-point densities over their approximating curves' lengths.
    int getEdgNumMeshResPoints(int edg) const override;
    // Index translation. The edge and face forms refuse a virtual entity with
    // "Unsupported_operation_on_virtual_edge" / "Unsupported_operation_on_virtual_face".
    int getRealVtxIx(int v) const;
    int getRealEdgIx(int e) const;
    int getRealFacIx(int f) const;
    // Dimensions 0 .. 3 without the refusal, -1 for none; another dimension "Internal geometry
    // error.".
    int getRealEntIx(int dim, int i) const;
    // The direction of real face realFace inside the virtual face holding it.
    vngeom::Direction getRealFacDirection(int realFace) const;
    // The real geometry's tolerance of the vertex's real vertex; a vertex without one
    // "Vertex_index_is_not_valid" with "Point" = v + 1.
    double getVtxAbsTol(int v, double scale) const;

    // Topology queries over the real geometry: geom3virtualqueries.cpp.
    // From the adjacency: entities with one adjacent region, outside, and nothing above them
    // below the domains; the domain count from dimension 3 on.
    int getNumFreeIsolEnt(int dim) const override;
    int getBndMfdSense(int ent) const override;
    void getGeomToMeshGeom(int dim, std::map<int, std::vector<int>>& map) const override;
    std::shared_ptr<GeomSurf> getFacMfd(int fac) const override;
    using Geom3::isSingularFac;
    bool isSingularFac(int fac) const override;
    bool isSingularFac(const vngeom::Param2d& p) const override;
    vngeom::SingularVertexType singularParamFac(const vngeom::Param2d& p) const override;
    // Four maps, one per dimension sized by the real counts: the virtual index of every real
    // entity in the mesh geometry of the lists real, -1 for none.
    void getRealToVirtualMap(const std::vector<std::vector<int>>& real,
                             std::vector<std::vector<int>>& virt) const override;
    // The surfaces of the kept real faces in the topology's order.
    void getSurfacesForFace(int fac, std::vector<std::shared_ptr<GeomSurf>>& surf) const override;

    // Mesh geometry: geom3virtualmeshgeom.cpp.
    // The full mesh geometry's adjacency: the object's own while its lists are the full ones,
    // else from a temporary copy; the object is not changed.
    std::shared_ptr<vngeom::DomAdj> getDomAdjMeshGeom() const override;
    // Four entries: the mesh entity counts (physics and mesh control), resp. the physics counts.
    void getNEntMesh(std::vector<int>& counts) const override;
    void getNEntPhysics(std::vector<int>& counts) const override;
    // This object without mesh-control entities, else a copy (kept alive by holder) showing all
    // of them (sel empty) or those sel lists per dimension.
    const Geom& getMeshGeometry(const std::vector<std::vector<int>>& sel,
                                std::shared_ptr<const Geom>& holder) const override;
    void useFullMeshGeometry(bool full) override;

    // Local face topology: geom3virtualfactopo.cpp.
    // The raw description of every face (out sized to the face count, one polygon per virtual
    // edge; else "Internal_geometry_error"), read from an auxiliary virtual
    // geometry on the same real geometry that ignores only the removed vertices that can go and
    // the removed free edges: its real faces with directions, vertices, pieces of the virtual
    // edges with their intervals and side faces, and vertex parameters. A failure for face i
    // gets the level "Failed_to_analyze_local_face_topology" ("Face" = i + 1), the entries
    // before it complete and its own partly filled.
    void getVirtFacTopoAux(const std::vector<std::shared_ptr<EdgePolygon>>& polygons,
                           std::vector<std::shared_ptr<const VirtualFacTopo>>& out) const;
    // The raw descriptions reduced (collapsed pieces dropped, vertices between two outer pieces
    // dissolved, pieces beside collapsed slivers tied, merged vertices made one) and stored once;
    // without effect while the face count is unchanged, refused with "Internal_geometry_error"
    // ("The geometry has been modified") after it changed. A failure stores nothing.
    void setupVirtFacTopo(const std::vector<std::shared_ptr<EdgePolygon>>& polygons) const override;

    // Tangent-continuous edge chains: geom3virtualtangentchain.cpp.
    // Splits the ordered chain of edges of face fac (chain vertices: entry j between elements
    // j - 1 and j; as many as edges for a closed chain, entry 0 where the last meets the first)
    // into tangent-continuous components labelled 1, 2, ... by chain position. Unit tangents
    // continue where their dot product is at least cosTol; every break appends its turning
    // angle about the face normal in [0, 2 pi), 0 for a cusp. breakIndex is the chain vertex
    // of the last break of a closed chain, -1 for none. A smooth closing joint joins the last
    // component to the first. Returns the largest label; a missing polygon is refused with
    // "TOLVEX_assertion_failure".
    int getContinuousTangentEdgeCC(int fac, const std::vector<std::pair<int, vngeom::Direction>>& chain,
                                   const std::vector<int>& chainVertices,
                                   const std::vector<std::shared_ptr<EdgePolygon>>& polygons,
                                   std::vector<int>& labels, std::vector<double>& angles, int& breakIndex,
                                   double cosTol) const;
    // The same for an unordered set of edges of the face, ordered into one chain or loop
    // (DomAdj::getConsecutiveEdges) run in the face's sense of its first edge; polygons are
    // indexed by edge number. components gets edge -> label - 1 for every edge not yet in it.
    int getContinuousTangentEdgeCC(int fac, const std::set<int>& edges,
                                   const std::vector<std::shared_ptr<EdgePolygon>>& polygons,
                                   std::map<int, int>& components, double cosTol) const;

    // Evaluation, boxes, angles and shapes: geom3virtualeval.cpp.
    // Every real entity linear and its samples, with a virtual entity's vertices and boundary
    // points, on one line (edges) or plane (faces); vertices and domains are linear, an edge or
    // face outside the object is not.
    bool isEntityLinear(int dim, int ent) const override;
    // Evaluation forwards to the real face. A face index outside the object is refused with
    // "Face_index_not_valid" ("Index" = fac), a composite face with
    // "Unsupported_operation_on_virtual_face", an order outside 0 .. 2 with
    // "Internal_geometry_error"; faceDeriv has written the points before a refused one. A
    // parameter names its real face; a normal is turned where that face lies reversed.
    void faceEval(int fac, double u, double v, int nDeriv, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv,
                  vnvec::DVec3* xuu, vnvec::DVec3* xuv, vnvec::DVec3* xvv) const override;
    void faceDeriv(const Array<int, 1>& fac, const Array<double, 2>& par, int nDeriv,
                   Array<double, 3>& out) const override;
    void evalCoordFac(const vngeom::Param2d& p, vnvec::DVec3& x) const override;
    using Geom3::faceNormal;
    void faceNormal(int fac, const vngeom::Param2d& p, vnvec::DVec3& n, bool flag) const override;
    void faceNormal(int fac, const std::vector<vngeom::Param2d>& p, std::vector<vnvec::DVec3>& n) const override;
    void evalNormal(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 2>& n) const override;
    void faceFF2(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 3>& ff2,
                 Array<double, 2>& out) const override;
    // The union of the boxes of the face's real faces, collapsed ones included; empty without
    // any. A face outside the object: "Face_index_not_valid" ("Index" = fac).
    std::shared_ptr<vngeom::Box> getFacBox(int fac) const override;
    // The real face's; a composite face is refused with "Unsupported_operation_on_virtual_face".
    void getFacParBox(Array<double, 2>& box, int fac) const override;
    // edgeMaxFacAngleCalc per triple, in parallel from 16 triples on. Inputs of different
    // lengths are refused with "Input_vectors_must_have_the_same_length", an entity outside the
    // object with "Edge_index_not_valid" / "Face_index_not_valid" (index + 1), before any angle.
    void edgeMaxFaceAngle(const std::vector<int>& edg, const std::vector<int>& fac1, const std::vector<int>& fac2,
                          std::vector<double>& angle, bool flag) const override;
    // The largest angle at edge e between faces f1 and f2 over the real edges of e, a real edge
    // meeting one face only through the partner of its merged position that meets the other
    // ("Internal_geometry_error" when none does); with flag the angle nearest a right angle.
    // realEdgFac is the real geometry's edge-to-face adjacency.
    double edgeMaxFacAngleCalc(int e, int f1, int f2, bool flag,
                               const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& realEdgFac) const;
    // The same, the real faces of each real edge read from cache, an entry per real edge that
    // the caller owns: one it lacks is filled with the real faces realEdgFac lists for it.
    double edgeMaxFacAngleCalc(int e, int f1, int f2, bool flag,
                               const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& realEdgFac,
                               std::map<int, std::set<int>>& cache) const;
    // A composite face is a plane, cylinder or sphere when all its kept real faces are that
    // shape within ten resolution tolerances of the scale; the shape of the first, a plane's
    // normal and dir turned when that face lies reversed. Otherwise empty, the plain record
    // when any shape is asked.
    std::shared_ptr<FaceShapeData> getFaceShapeData(int fac, vngeom::Direction& dir, FaceShape shape) const override;
    std::shared_ptr<CircularEdgeData> getCircularData(int edg, double tol) const override;

    // Face normals at vertices: geom3virtualfacenormal.cpp.
    // The real normal at the first real vertex of vtx on a kept real face of fac, negated for a
    // real face running against fac; "Internal_geometry_error" when none meets.
    void getFacNormalInVtx(int fac, int vtx, vnvec::DVec3& n) const override;

    // Projection: geom3virtualproject.cpp.
    // Projections onto a face: a plain face's by the real geometry, a composite face's through
    // pointProjectFacComp over its real faces (a parameter names the real face holding it),
    // along an edge from the previous point, over a graph from the projected neighbours (given
    // nodes, those with a face, keep their parameters). A graph naming a node outside the points
    // is refused with "Internal_geometry_error"; the overload with parameter ends refuses a
    // composite face with "Unsupported_operation_on_virtual_face".
    double pointProjectFac(int fac, const vngeom::Param2d& guess, const vnvec::DVec3& x,
                           vngeom::Param2d& p) const override;
    using Geom3::edgProjectFac;
    void edgProjectFac(int fac, const std::vector<vnvec::DVec3>& pts, std::vector<vngeom::Param2d>& p) const override;
    void edgProjectFac(int fac, const std::vector<vnvec::DVec3>& pts, bool startSingular, bool endSingular,
                       const vnvec::DVec2& startPar, const vnvec::DVec2& endPar,
                       std::vector<vnvec::DVec2>& par) const override;
    void graphProjectFac(int fac, const std::vector<vnvec::DVec3>& pts,
                         const std::vector<vnvec::SmallSet<int, 8>>& graph, std::vector<vngeom::Param2d>& p,
                         std::vector<vnvec::DVec3>& x) const override;
    // One real face of a composite face for projection: its parameter box and the coordinate
    // box of its surface over that box.
    struct ProjCompFace {
        int face = -1;
        std::shared_ptr<vngeom::Box> parBox;
        std::shared_ptr<vngeom::Box> box;
    };
    // The work data of pointProjectFacComp: the faces (the caller's list, not copied), the
    // projection tolerance and storage that serves every point of one call.
    class TQGEOM_API ProjCompData {
    public:
        ProjCompData(const std::vector<ProjCompFace>& faces, double tol);

        const std::vector<ProjCompFace>& faces;
        double tol;

    private:
        friend class Geom3Virtual;
        // The keys of the faces sorted by box distance to p: the face of a single start first,
        // or the faces named by several starts before the others.
        void orderFaces(const vnvec::SmallSet<vngeom::Param2d, 4>& starts, const vnvec::DVec3& p);
        // The key position of the nearest projection inside its face, else outside; -1 for none
        // with a finite distance.
        int nearest() const;

        // (box distance, face position) in projection order.
        std::vector<std::pair<double, int>> keys;
        // Per key position the projection's parameters and distance.
        std::vector<vnvec::DVec2> params;
        std::vector<double> dists;
        // Key positions whose parameters lie inside (outside) the face's enlarged parameter box.
        std::vector<int> inside;
        std::vector<int> outside;
    };
    // The projection of p onto the composite face of data, its real faces tried nearest first by
    // box distance (faces of a start first) from the first start on each; out names the real face.
    // The distance; "Internal_error_geometry_processing" when no face gives a finite one.
    double pointProjectFacComp(const vnvec::SmallSet<vngeom::Param2d, 4>& starts, const vnvec::DVec3& p,
                               ProjCompData& data, vngeom::Param2d& out) const;

    // Work planes and edge ends: geom3virtualworkplanes.cpp.
    // Per edge 1 when its polygon is circular, else 0.
    std::vector<int> isEdgeCircular() const override;
    // The real geometry's work planes of the real face (and edge); a virtual edge, then a virtual
    // face, refused.
    Array<double, 2> faceParallelWorkPlane(int fac, const std::string& name, bool flag) const override;
    // Per edge the dimension its polygon spans within 1e-6.
    std::vector<int> getEdgeSpannedDimension() const override;
    // From the edge polygon at the start (flag) or end, the real end vertex taken where there is
    // one; a polygon without plane normal "You_must_specify_a_planar_curved_edge".
    Array<double, 2> planarEdgeWorkPlane(int edg, bool flag) const override;
    // Centre, start (flag) or end point, centre plus axis of the circle through the ends and the
    // middle of a circular polygon; false, plane untouched, otherwise.
    bool getWorkPlaneFromCircularEdge(int edg, Array<double, 2>& plane, bool flag) const override;
    Array<double, 2> edgeFaceWorkPlane(int edg, int fac, double value, bool flag) const override;
    // The real vertex at the start (end) of the edge: of its first (last) kept real edge, taken
    // in the edge's direction; null for an edge without kept real edges.
    const Geom3Vtx* getRealVtx1(int edg) const;
    const Geom3Vtx* getRealVtx2(int edg) const;

    // Association maps of a collapse: geom3virtualcollapsemaps.cpp.
    // Association maps of one collapse step, each a new map of dimension 3 (extra domain map
    // empty) from the entities before the step to those after it. Each first switches the object
    // to its full mesh geometry and takes the entity counts there as the new ones. Groups list per
    // new entity its old members, a merged entity's kept one first; flags are non-zero for a
    // removed entity. Identity over n: the n x n identity; domain maps count the exterior 0 too.
    using EntGroups = vngeom::DomAdj::EdgeLoops;
    // Vertices from the first member of each group; the other dimensions the identity.
    std::shared_ptr<vngeom::GeomAssoc> setMergeVtxAssoc(int oldVertexCount, const EntGroups& vertexGroups);
    // Vertices as setMergeVtxAssoc; edges through the old-to-new vector of removedEdges; faces
    // and domains the identity while their counts are unchanged, else through the old-to-new
    // vectors of removedFaces and of removedDomains behind the exterior, which always stays.
    std::shared_ptr<vngeom::GeomAssoc> setCollapseEdgAssoc(int oldVertexCount, int oldFaceCount, int oldDomainCount,
                                                           const EntGroups& vertexGroups,
                                                           const std::vector<int>& removedEdges,
                                                           const std::vector<int>& removedFaces,
                                                           const std::vector<int>& removedDomains);
    // Vertices the identity over vertexCount; edges from the first member of each edge group and
    // faces from every member of each face group, each the identity while its count is
    // unchanged; domains as setCollapseEdgAssoc.
    std::shared_ptr<vngeom::GeomAssoc> setCollapseFacAssoc(int vertexCount, int oldEdgeCount, int oldFaceCount,
                                                           int oldDomainCount, const EntGroups& edgeGroups,
                                                           const EntGroups& faceGroups,
                                                           const std::vector<int>& removedDomains);
    // After a partition that added vertices right behind the real ones: old vertex i goes to i
    // below realVertexCount and behind the added vertices otherwise; new edge j from the old edge
    // of its signed label; faces and domains the identity. No added vertex is refused with
    // "TOLVEX_assertion_failure".
    std::shared_ptr<vngeom::GeomAssoc> setPartitionEdgAssoc(int realVertexCount, int oldVertexCount, int oldEdgeCount,
                                                            const std::vector<int>& edgeLabels);
    using GeomVirtual::determineOld2NewEnt;
    // oldCount entries of -1, then every member of group i set to i, later groups winning.
    static void determineOld2NewEnt(int oldCount, const EntGroups& groups, std::vector<int>& oldToNew);
    // The set replaced by the images of its members; members mapping to -1 dropped with
    // allowRemoved. A member outside oldToNew, a negative image without allowRemoved and an image
    // below -1 are refused with "TOLVEX_assertion_failure", the set then unchanged.
    static void updateEntSet(const std::vector<int>& oldToNew, bool allowRemoved, std::set<int>& entitySet);

    // Edge collapse: geom3virtualcollapseedg.cpp.
    // Edge collapse. The edges flagged in edgeFlags collapse, or with keepVertex and
    // removeVertex given (else -1) the second merges into the first across their one common
    // edge: the ends of each collapsed edge become one vertex and faces left without edges
    // vanish, with the domains all of whose faces vanish. adjPhysics and adjMesh are the
    // object's adjacency without and with mesh-control entities. mergedVertices gets the new
    // index of every vertex made of several, ascending. The map from the entities before, also
    // composed after the history the object had into its history; a render cache gets a
    // MergVtxCollEdg and, when faces vanish, a MergEdgCollFac. Empty, nothing changed, when no
    // edge can collapse; the refusals of the topology's check and of determineCollDomFromFac
    // leave the object unchanged.
    std::shared_ptr<vngeom::GeomAssoc> collapseEdg(int keepVertex, int removeVertex, const std::vector<int>& edgeFlags,
                                                   const vngeom::DomAdj& adjPhysics, const vngeom::DomAdj& adjMesh,
                                                   std::vector<int>& mergedVertices);

    // Face collapse: geom3virtual.cpp.
    // Face collapse, in the full mesh numbering. With faces empty, the faces between keepEdges
    // and removeEdges collapse in one pass; otherwise faces (a face named twice collapses once)
    // collapse in passes, the faces a pass sets aside retried in the next one with their new
    // numbers, until a pass finds none. tolerance goes to the description builder, which may
    // replace a negative value. Every pass that changed the topology and the final canonization
    // extend the history. mergedVertices and mergedEdges get the entities made by merging,
    // canonized and ascending; collapsedFaces gets appended the face of every description that
    // collapsed, numbered as its pass began.
    void collapseFac(const std::vector<int>& keepEdges, const std::vector<int>& removeEdges,
                     const std::vector<int>& faces, bool force, double& tolerance, std::vector<int>& mergedVertices,
                     std::vector<int>& mergedEdges, std::vector<int>& collapsedFaces);
    // One collapse pass over the descriptions (numbered as the object is, full mesh numbering;
    // adjPhysics and adjMesh its adjacencies without and with mesh control). Without force a
    // description whose collapse is invalid is left out; with force the check's failure is
    // thrown. realGeometry copies the real geometry on its first change, installed here.
    // vertexSet and edgeSet are carried to the new numbering and get the merged entities;
    // bit k of collapsed tells whether the face of description k is gone. assoc maps the
    // entities before the pass to those after it. True when the topology changed; false, with
    // nothing changed and assoc the identity, otherwise.
    bool collapseFacImpl(std::vector<std::shared_ptr<vngeom::VirtCollapseFacTopo>>& descriptions, bool force,
                         GeomRealCopyWrapper& realGeometry, const vngeom::DomAdj& adjPhysics,
                         const vngeom::DomAdj& adjMesh, std::set<int>& vertexSet, std::set<int>& edgeSet,
                         vnvec::TqBoolVector& collapsed, std::shared_ptr<vngeom::GeomAssoc>& assoc);

    // Collapse groups: geom3virtualcollapsegroups.cpp.
    // Grouping helpers of a collapse; neither changes the object. Face flags are 1 for a face
    // that collapses or vanishes, 0 for a remaining one.
    // One group per remaining face, ascending: the face along, then, breadth first, the
    // collapsing faces it reaches across edges flagged in removedEdges, each with its direction
    // relative to the face. A collapsing face reached in both directions from a remaining face is
    // refused with "TOLVEX_assertion_failure".
    static void determineCompositeFac(const std::vector<int>& removedEdges, const std::vector<int>& faceFlags,
                                      const vngeom::DomAdj::AdjLists& edgeFaces,
                                      const vngeom::DomAdj::AdjLists& faceEdges, EntGroups& compositeFaces);
    // domains (resized to the domain count, entries kept, new ones 0) gets 1 for every domain of
    // adjPhysics whose boundary faces all collapse. Such a domain holding a face inside it, an
    // edge on none of its faces or a vertex on none of its edges is refused with
    // "The_operation_resulted_in_an_invalid_geometry" ("Domain" from 1, detail "A collapsed domain
    // contains interior entities."), one touching mesh control (adjMesh: the full mesh
    // geometry's) with the mesh-control key; earlier domains keep their flags.
    void determineCollDomFromFac(const std::vector<int>& faceFlags, const vngeom::DomAdj& adjPhysics,
                                 const vngeom::DomAdj& adjMesh, std::vector<int>& domains) const;

    // Composite domains and Boolean operations: geom3virtualcompositedom.cpp.
    // Composite domains. The object shows its full mesh geometry and adjacency is its adjacency
    // without mesh-control entities. The domains selected in compositeDomains join across the
    // faces between them, and the faces flagged in ignoreFac are ignored, the domains on both
    // sides joining; with ignoreAdjacent the edges and vertices those faces leave without purpose
    // are flagged in ignoreEdg and ignoreVtx. faceMap gets every old face's new index (-1 for an
    // ignored one). Vertices and edges keep their numbers; the map, composed after the history
    // the object had, becomes its history, and a render cache gets an IgnoFacCompDom (with
    // keepForMesh refused with "TOLVEX_assertion_failure" after the change). When no face stays
    // flagged nothing changes.
    void compositeDom3D(const std::vector<int>& compositeDomains, bool ignoreAdjacent, vngeom::DomAdj& adjacency,
                        std::vector<int>& ignoreVtx, std::vector<int>& ignoreEdg, std::vector<int>& ignoreFac,
                        std::vector<int>& faceMap, bool keepForMesh);
    // compositeDom3D of the faces flagged in ignoreFac alone.
    void compositeDom(std::vector<int>& ignoreFac, bool ignoreAdjacent, vngeom::DomAdj& adjacency,
                      bool keepForMesh) override;
    // GeomVirtual's Boolean, then the adjacency and the edge polygons dropped.
    void csgVirtual(std::vector<std::shared_ptr<Geom>>& objects, bool group, vnbase::Prop& opts, vnbase::Prop& out,
                    vnutil::RunInfo& run) override;

    // Virtual operations: geom3virtualize.cpp.
    // The driver of virtual operations. After parsing, the history starts as the identity and
    // the render cache is dropped; then, in this order and each when selected: composite domains
    // with ignored faces ("compdom", "ignofac"), face collapse ("collfac", "mergedgkeep",
    // "mergedgremove" with "collfactovtxtol" and "forcecollapse"; writes "collfactovtxtol" and,
    // unless "ignomerged" makes the merged entities the ones to ignore with "ignoadj" on,
    // "collapsedfac"), composite faces with ignored edges ("compfac", "ignoedg"; a
    // self-intersecting face is refused with "The_operation_resulted_in_an_invalid_geometry",
    // "forcekeepvtx" vertices kept from ignoring), edge collapse ("colledg", "mergvtx"; an edge
    // left without a real edge or with both ends on one vertex refused with the same key, the
    // merged vertices ignored with "ignomerged") and composite edges with ignored vertices
    // ("compedg", "ignovtx"); "ignoadj" and "keepformesh" go to the ignore steps. The
    // narrow-region collapse ("collfacregions" with "collfacnarrowtol", "forcecollapse", "render"
    // and the render source "meshrender") runs after the face collapse, writes
    // "collfacnarrowtol", "facprocessed", "narrowfound" and "narrowcoll", and its history is
    // composed after the earlier steps'. Ignores made by a step feed the later ones, and
    // adjacency is refreshed into the argument between them. A "render" that is no 3D carrier or
    // an empty "meshrender" ("Internal_geometry_error"), a "forcekeepvtx" entry outside the
    // vertices ("Vertex_index_is_not_valid"), a "collfac" or "collfacregions" face outside the
    // faces ("Face_index_not_valid", "Face" from 1) and a "mergedgkeep" or "mergedgremove" edge
    // outside the edges ("Edge_index_is_not_valid", "Edge" from 1) are refused before anything
    // changes; a later failure leaves the steps done so far.
    void virtualizeAux(vnbase::Prop& op, vnbase::Prop& out, std::shared_ptr<vngeom::DomAdj>& adjacency) override;
    // Some face lies on both sides of an edge and, along one real edge of it, touches more than
    // two of its real faces or two with one of them on both sides.
    bool selfIntersectingFac() const;

    // Narrow regions, arc lengths: geom3virtualarclen.cpp.
    // Arc lengths of the render polylines of edges, for narrow face regions. Per listed edge (a
    // repeat taken once) its entry becomes the arc lengths along its edge polygon of the
    // vertices of its curve polyline in render after the first, the last the polygon's length;
    // empty for a polyline of fewer than two vertices. The table gets one entry per edge, those
    // of unlisted edges untouched. From 50 listed edges on the work runs in parallel in blocks
    // of 50 edges. An edge outside the object or without a curve in render, or a vertex number
    // outside the carrier's vertices, is refused with "TOLVEX_assertion_failure"; on a failure
    // the table is unchanged.
    void computeEdgVtxArcLen(const vndatacarrier::RenderDrawGeom3D& render, const std::vector<int>& edges,
                             std::vector<std::vector<double>>& arcLen) const;
    // The entry of one edge: the interior vertices projected one after another onto the polygon
    // within tolerance, the first from the distance between the first two; the buffers are
    // scratch space. Fewer than two vertex numbers leave arcLengths unchanged; a number outside
    // coordinates is refused with "TOLVEX_assertion_failure" before anything changes.
    static void computeEdgVtxArcLen(const EdgePolygon& polygon, const std::vector<int>& vertexNumbers,
                                    const std::vector<vnvec::DVec3>& coordinates, double tolerance,
                                    std::vector<double>& arcLengths, std::vector<vnvec::DVec3>& pointBuffer,
                                    std::vector<double>& distanceBuffer);

    // Narrow regions, detection: geom3virtualnarrow.cpp.
    // The narrow regions, strips narrower than width, of the listed faces on their display
    // triangulation render with its vertex coordinates: one region set per face that has a
    // region, in list order. The arc lengths are taken for all edges when the list has as many
    // entries as the object has faces, else for the edges met along the listed faces (edges with
    // the face on both sides passed over). From 20 faces on the faces are detected in parallel,
    // one at a time per thread; a failure there surfaces after the loop as the system's error. A
    // face outside the object is refused with "Face_index_not_valid" ("Face" from 1) before any
    // work.
    std::vector<std::shared_ptr<vngeom::NarrowFaceRegions>>
    determineNarrowFaceRegions(const std::vector<int>& faces, const vndatacarrier::RenderDrawGeom3D& render,
                               const std::vector<vnvec::DVec3>& coordinates, double width) const;

    // Narrow regions, collapse: geom3virtualnarrowcollapse.cpp.
    // One attempt at cutting the narrow regions of the sets out of their faces and collapsing
    // them. entityCounts and adjacency describe the object at the call, realGeometry is the
    // attempt's holder of the real geometry, failed is empty at the call. Edges are split where
    // region ends lie inside them (split positions closer than ten resolution tolerances merged),
    // the faces are partitioned along the sets' vertex pairs ("checkignore" on), every region's
    // face is collapsed and the side edges the regions mark are collapsed; the sets follow each
    // change. The map from the object at the call to the object after it, the faces left over
    // from the cut appended to work in the new numbering. A region or face that cannot be cut out
    // or collapsed enters failed (face of its set to its positions, an empty set for the whole
    // face) and the result is empty, the object then changed up to that step. With force a
    // failing partition is thrown with "Failed_to_determine_narrow_face_region" added; a failing
    // face collapse becomes that key with "Face collapse failed.", a failing edge collapse gets
    // it added; broken invariants are "TOLVEX_assertion_failure".
    std::shared_ptr<vngeom::GeomAssoc> cutOutAndCollapseNarrowFaceRegions(
        const std::vector<int>& entityCounts, const vngeom::DomAdj& adjacency,
        std::vector<std::shared_ptr<vngeom::NarrowFaceRegions>>& regionSets, GeomRealCopyWrapper& realGeometry,
        bool force, std::map<int, vnvec::SmallSet<int, 4>>& failed, std::vector<int>& work);
    // The narrow regions, narrower than width, of the faces removed in passes: the regions found
    // on render (later on the render data renderSource generates for this object) are cut out and
    // collapsed in one attempt per pass; an attempt that fails for some regions is undone and
    // retried without them, and the next pass looks at the faces the cut left over. Faces next to
    // mesh control are left out, and without force the regions capping a thin wall too. width -1
    // becomes 0.001 times the scale; found and collapsed count the regions found and removed,
    // processed gets the faces of the first successful batch with regions. After a successful
    // batch the object is canonized, its history becomes one map from the object at the call and
    // its type is recomputed; otherwise nothing changes. With force a face next to mesh control
    // ("Face" from 1, with the move-the-operation detail) and, in the first pass, a face whose
    // regions all failed are refused with "Failed_to_determine_narrow_face_region", the latter
    // after the attempt was undone; generated render data of another kind is
    // "Internal_geometry_error".
    void collapseFacNarrowRegions(const std::vector<int>& faces, const vndatacarrier::RenderDrawGeom3D& render,
                                  bool force, const std::shared_ptr<GeomMesh>& renderSource, double& width,
                                  int& found, int& collapsed, std::vector<int>& processed);

    // Render data and cache: geom3virtualrender.cpp (the cache accessors here).
    // Render data from the render cache, which builds a missing mesh from its ancestors: false
    // without a cache or a mesh for the slot; else the carrier filled and, for a RenderGeom3D,
    // its entity maps sized to this object's counts. A null carrier or one of another kind is
    // refused with "Internal_geometry_error".
    bool getRenderDrawGeomFromRenderingMeshCache(vndatacarrier::RenderDrawGeom* carrier, int index, bool flag) const;
    // Does nothing: no operation fills a render cache.
    void setVirtRenderCache(int index, bool flag, const vndatacarrier::RenderDrawGeom3D& rdg) const;
    // The render cache, empty for none; shared, never copied.
    const std::shared_ptr<vngeom::Geom3VirtualRenderCache>& getRenderCache() const { return renderCache; }
    void setRenderCache(const std::shared_ptr<vngeom::Geom3VirtualRenderCache>& cache) { renderCache = cache; }

    // Render update: geom3virtualrenderupdate.cpp.
    // Fills dst from the render carrier of the real geometry without sampling again: points of
    // the virtual vertices, chained curves, re-triangulated sheets (a face whose re-triangulation
    // fails gets an invalid sheet with its real sheets' box), adjacency and boxes. compact leaves
    // out the entities without real ones; a RenderGeom3D dst gets the maps to virtual indices.
    void updateRenderVirtual(const vndatacarrier::RenderDrawGeom3D& src, bool compact,
                             vndatacarrier::RenderDrawGeom3D& dst) const;

    // Remove details: removedetails/geom3virtualautomatic.cpp.
    // Runs the process under "virtopprocess" (a new empty one without it) until a step applies
    // an operation (true, its record in out), the next step needs another display triangulation,
    // the run is cancelled or the process finishes; "VirtOpContinue" 1, -1 or 0 tells which.
    bool automaticVirtualProcessing(vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run) override;

    // Deletion and coercion: geom3virtualdel.cpp.
    // Deletes the domains of "subdomain" (from 1 or "all"), the faces of "face" (a boundary face
    // with the domain behind it; one between two kept domains, or with "all" every such face,
    // joins them), the edges of "edge" and the vertices of "point" (one whose faces, or edges,
    // remain two or none joins them, others are listed in "warningedges" or "warningvertices"),
    // with "deladjent" (default 1) also what only served the deleted entities. Refused before any
    // change: "Domain_index_out_of_range", "Face_index_not_valid" ("Face" from 1),
    // "Edge_index_not_valid", "Vertex_index_out_of_range", "edge" or "point" "all"
    // ("Internal_geometry_error") and unchecked keys.
    void del(vnbase::Prop& opts, vnbase::Prop& out) override;
    // Reduced by a deletion to its vertices (0), edges (1), faces (2) or, solidified first, its
    // solids (3 or -1), the real geometry's type set to the target unchecked on a copy of it;
    // another target is refused with "Internal_error_geometry_decomposition" ("Invalid from/to
    // range in coercion"). A failure leaves the object as it was.
    void coerce(int type, vnbase::Prop& opts, vnbase::Prop& out) override;

    // Derived geometries: geom3virtualderived.cpp.
    // Geom3::orientBndAux over the full mesh geometry, then the physics one (left at the full one
    // on a failure).
    void orientBnd(vnbase::Prop& opts) override;
    // The real geometry replaced by a transformed duplicate; the topology and the caches stay,
    // nothing changes on a failure.
    void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) override;
    // extractEntitiesVirtual over the full mesh geometry.
    std::shared_ptr<Geom> extractEntities(int dim, const std::vector<int>& ents,
                                          std::vector<std::vector<int>>& labels) const override;
    void partitionEdges(const std::vector<int>& edg, vnbase::Prop& opts) override;
    using Geom::scale;
    // A new object over the scaled real geometry with a copy of the topology and the base state.
    std::shared_ptr<Geom> scale(Array<double, 2>& factor, Array<double, 2>& center) const override;
    // The domains with everything below them (extractEntitiesVirtual without the full mesh
    // geometry); the maps give the source face, edge and vertex of every new one.
    void getSubReps(const std::vector<int>& doms, std::shared_ptr<Geom3>& sub, std::vector<int>& faceMap,
                    std::vector<int>& edgeMap, std::vector<int>& vtxMap) const;
    // Part part of the real assembly with its share of the topology, its type recomputed; maps
    // gets the topology's labels. Over a single real part, the object itself is part 0.
    std::shared_ptr<Geom> extractPart(int part, std::vector<std::vector<int>>& maps) const;
    // GeomVirtual's, then the adjacency and the edge polygons dropped.
    void compAssemblyPartVirtual(std::shared_ptr<Geom>& asmGeom, int part, std::vector<std::shared_ptr<Geom>>& tools,
                                 vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run) override;

private:
    // Construction, entity counts, boxes, edge polygons and orientation: geom3virtualcore.cpp.
    // The real entities of entity i: kept children only (merged entities give their kept one).
    vngeom::DomAdj::EdgeChain keptRealEnts(int dim, int i) const;
    // The polygon computeEdgePolygon describes, made anew.
    std::shared_ptr<EdgePolygon> newEdgePolygon(int edge) const;

    // Topology queries and index translation: geom3virtualtopo.cpp.
    // out[k + i] = real[k + the real entity of i] (-1 for none), k = 1 for domains with the
    // exterior's entry first.
    void mapPartList(int dim, const std::vector<int>& real, std::vector<int>& out) const;

    // Evaluation, boxes, angles and shapes: geom3virtualeval.cpp.
    // The vertices of a virtual edge (exactly two, else "TOLVEX_assertion_failure") or of a
    // virtual face followed by three points on each of its edges' polygons.
    void linearityBoundaryPoints(int dim, int ent, std::vector<vnvec::DVec3>& points) const;

    // Projection: geom3virtualproject.cpp.
    // The real faces of composite face f (collapsed ones left out) with their boxes.
    std::vector<ProjCompFace> projCompFaces(int f) const;

    // Work planes and edge ends: geom3virtualworkplanes.cpp.
    const Geom3Vtx* realEdgeEnd(int edg, bool atStart) const;

    // Narrow regions, arc lengths: geom3virtualarclen.cpp.
    // One thread's share of the parallel arc-length loop: blocks of 50 listed edges taken one at
    // a time; a block's failure is kept in failure and the thread goes on with the next block.
    void computeEdgVtxArcLenPar(const std::vector<int>& edges, const std::vector<std::vector<int>>& curveVertexLists,
                                const std::vector<vnvec::DVec3>& coordinates, double tolerance,
                                std::vector<std::vector<double>>& arcLengths,
                                vnbase::ParallelException& failure) const;
    void computeEdgVtxArcLenBlock(int block, const std::vector<int>& edges,
                                  const std::vector<std::vector<int>>& curveVertexLists,
                                  const std::vector<vnvec::DVec3>& coordinates, double tolerance,
                                  std::vector<std::vector<double>>& arcLengths, std::vector<vnvec::DVec3>& pointBuffer,
                                  std::vector<double>& distanceBuffer, vnbase::ParallelException& failure) const;

    // Narrow regions, detection: geom3virtualnarrow.cpp.
    // One thread's share of the parallel detection: faces taken one at a time, perFace[i] the
    // regions of faces[i] (null for none); after a failure, kept in failure, the thread takes no
    // further face.
    void determineNarrowFaceRegionsPar(const std::vector<int>& faces, const vndatacarrier::RenderDrawGeom3D& render,
                                       const std::vector<vnvec::DVec3>& coordinates, double width,
                                       const std::vector<std::vector<double>>& arcLengths,
                                       std::vector<std::shared_ptr<vngeom::NarrowFaceRegions>>& perFace,
                                       vnbase::ParallelException& failure) const;

    // Data: the real geometry, the topology, the edge polygon cache and the render cache.
    std::shared_ptr<Geom3Real> realGeom;
    std::shared_ptr<vngeom::VirtualTopo> topo;
    EdgePolygonSlots edgePolygons;
    std::shared_ptr<vngeom::Geom3VirtualRenderCache> renderCache;
};

// The object as a 3D virtual geometry (space dimension 3, virtual and of this class); else
// "Internal_geometry_error" with "Geom3Virtual object expected". The pointer form shares
// ownership.
TQGEOM_API Geom3Virtual& geom3virtual_cast(Geom& geom);
TQGEOM_API const Geom3Virtual& geom3virtual_cast(const Geom& geom);
TQGEOM_API std::shared_ptr<Geom3Virtual> geom3virtual_cast(const std::shared_ptr<Geom>& geom);
TQGEOM_API std::shared_ptr<const Geom3Virtual> geom3virtual_const_ptr_cast(const std::shared_ptr<const Geom>& geom);
// The object behind the mixin; another space dimension "Internal_geometry_error" with "3D
// geometry expected".
TQGEOM_API const Geom3Virtual& geom3virtual_cast(const GeomVirtual& geom);
