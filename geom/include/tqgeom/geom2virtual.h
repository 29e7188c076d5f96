#pragma once

#include "tqgeom/edgepolygonslots.h"
#include "tqgeom/geom2.h"
#include "tqgeom/geomvirtual.h"
#include "tqgeom/tqgeom_export.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Geom2Real;
namespace vngeom {
class VirtualTopo;
}

// A real 2D geometry presented through a virtual topology: every query maps the virtual
// indices to real ones through the topology and asks the real geometry, which several virtual
// objects may share read-only. An edge of several real edges, a reversed one and a mesh-control
// one are evaluated through their edge polygon with arc-length parameters from 0. The polygon
// cache is filled by const queries; it is resized on one thread only. Failures name the source
// "geom2virtual".
class TQGEOM_API Geom2Virtual : public Geom2, public GeomVirtual {
public:
    // Construction, record, real geometry, topology and saved state: geom2virtual.cpp (the
    // one-line accessors here).
    // No real geometry and no topology; voidsLabeled false.
    Geom2Virtual();
    // Geom(type, 1e-10), otherwise as the default.
    explicit Geom2Virtual(int type);
    ~Geom2Virtual() override;
    // Record version 0: type, voidsLabeled, gtol, resTol, then the real geometry and the
    // topology, both written polymorphically with the same options.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // A version other than 0 is refused with "Incompatible_native_file_version" before anything
    // is read; the topology read over one made from the real geometry, then completed and the
    // arc-length parameters set up. A refused record leaves the object as it was.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    // The real geometry's checksum through the topology of this object and of its mesh
    // geometry.
    std::uint64_t calculateCheckSum() const override;
    // A copy owning a duplicate of the real geometry (duplicate) or sharing it (duplicateVirt),
    // the topology copied.
    std::shared_ptr<Geom> duplicate() const override;
    std::shared_ptr<Geom> duplicateVirt() const override;
    // Takes the real geometry (refused, the old one kept, unless it is 2D real geometry), a
    // topology made from it and its type.
    void initVirtual(const std::shared_ptr<GeomReal>& real) override;
    // A private duplicate of the real geometry.
    void copyGeomReal() override;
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
    void setVirtualTopo(const std::shared_ptr<vngeom::VirtualTopo>& topo) override;
    // Refused, the old real geometry kept, unless 2D real geometry; the topology unchanged.
    void setGeomReal(const std::shared_ptr<GeomReal>& real) override;
    // A topology when there is none, filled from the real geometry when empty.
    void init();
    // The real geometry (shared or duplicated), a copy of the topology, the flags unless target
    // is this object, and the base state into target.
    void duplicateTo(Geom2Virtual& target, bool shareReal) const;

    // Entity counts, boxes, topology queries and index translation: geom2virtualqueries.cpp.
    int getSDim() const override { return 2; }
    // 2 x vertices; NaN for a vertex without real vertex.
    void getVtxCoord(Array<double, 2>& coords) const override;
    bool isVirtualGeom() const override { return true; }
    bool isVirtual(int dim, int ent) const override;
    bool isAssembly() const override;
    // The real assembly's; "Internal_geometry_error" for a real geometry of one part.
    int getNumParts() const override;
    // The real lists read at the real entities; -1 for an entity without real entity.
    void getEntityPartID(int dim, std::vector<int>& out) const override;
    void getEntityIndicesInPart(int dim, std::vector<int>& out) const override;
    bool hasCadRep() const override;
    int getNumFreeIsolEnt(int dim) const override;
    int getNumVtx() const override;
    int getNumEdg() const override;
    int getNumDom() const override;
    int getNumFiniteVoids() const override { return 0; }
    // A vertex whose real edges are all removed is isolated in its first remaining real domain.
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    void getEdgVtx(Array<int, 2>& out) const override;
    void getUpDownExt(Array<int, 2>& out) const override;
    // The real geometry's coordinate box.
    std::shared_ptr<vngeom::Box> getCoordBox(BoxType type) const override;
    std::shared_ptr<vngeom::Box> makeBox(BoxType type) const override;
    // The real geometry's cache entry.
    std::shared_ptr<vngeom::Box>& getBox(BoxType type) const override;
    void getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                           BoxType type) const override;
    void getGeomToMeshGeom(int dim, std::map<int, std::vector<int>>& map) const override;
    void checkValidityImpl(double tol) const override;
    // Every type is accepted.
    void checkType(int) const override {}
    // Of the real vertex; NaN for a vertex without one.
    void getVertexCoord(int vtx, vnvec::DVec2& xy) const override;
    int getRealVtxIx(int vtx) const;
    int getRealEdgIx(int edge) const;
    // Dimensions 0 to 2; another refused with "Internal geometry error.".
    int getRealEntIx(int dim, int ent) const;
    // Of real entity ent: no virtual entity, and for edges not by collapse.
    bool isRemoved(int dim, int ent) const;
    bool isIgnored(int dim, int ent) const;
    // Per dimension a compact numbering of the mesh entities with a real entity, -1 for the
    // others, and how many were numbered; domains from 1 after the exterior 0.
    void getCompactMaps(std::vector<std::vector<int>>& maps, std::vector<int>& counts) const;

    // Edge polygons, arc-length parameters and linearity: geom2virtualpolygons.cpp.
    // True for vertices and domains; an edge when all its real edges are straight and its points
    // lie on one line within gtol.
    bool isEntityLinear(int dim, int ent) const override;
    // The cached polygon, computed when missing; inside a parallel region only with permission,
    // else "TOLVEX_assertion_failure". Safe from any threads: a missing polygon is published once.
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool mayComputeInParallel) const override;
    // The real geometry's missing polygons, the cache sized, then every edge's polygon in parallel.
    void computeEdgePolygons() const override;
    // Builds the polygon of an edge whose cache entry is empty; the cache holds the entry.
    void computeEdgePolygon(int edge) const override;
    // The largest density of resolution points over the real edges times the total length.
    int getEdgNumMeshResPoints(int edge) const override;
    // Flags the composite and mesh-control edges for arc-length evaluation; a flag once set stays.
    void setupArcLengthParameters() override;
    // Releases every cached polygon.
    void clearEdgePolygons() override;

    // Edge parameters, curves, evaluation and projection: geom2virtualedges.cpp.
    // "Unsupported_operation_on_virtual_edge" for a virtual edge.
    int getEdgCrvSense(int edge) const override;
    int getBndMfdSense(int edge) const override;
    // Arc-length edges (0, length), the others their real edge's parameters.
    void getEdgParam(Array<double, 2>& out) const override;
    void getAltEdgParam(Array<double, 2>& par) const override;
    // "Unsupported_operation_on_virtual_edge" for a virtual edge.
    std::shared_ptr<GeomCurve2> getEdgMfd(int edge) const override;
    // Arc-length edges: a spline through the polygon over [0, its upper bound].
    void getEdgeCurve(int edge, std::shared_ptr<GeomCurve2>& curve, double& t0, double& t1) const override;
    // Arc-length edges wrap the polygon (the given one in the second form); "Edge_index_not_valid"
    // ("Index") outside the edges.
    std::shared_ptr<EdgeWrapper> getEdgeWrapper(int edge) const override;
    std::shared_ptr<EdgeWrapper> getEdgeWrapper(int edge, const std::shared_ptr<EdgePolygon>& poly) const override;
    std::shared_ptr<CircularEdgeData> getCircularData(int edge, vngeom::Direction& dir, double relTol) const override;
    // "Edge_index_not_valid" ("Index") outside the edges; a failed evaluation gains the level
    // "Failed_evaluate_derivative_edge" ("Edge", from 1).
    void edgeEval(int edge, double s, int nDeriv, vnvec::DVec2* x, vnvec::DVec2* xs, vnvec::DVec2* xss,
                  vnvec::DVec2* xsss) const override;
    // Within gtol times the scale; "Edge_index_not_valid" ("Index", for the chain "Edge").
    void edgeProject(int edge, int n, const vnvec::DVec2* pts, double* s, double* dist) const override;
    void edgeChainProject(int edge, int n, const vnvec::DVec2* pts, double s0, double* s,
                          double* dist) const override;
    // Whether the edge is evaluated through its polygon; false for an edge without flag.
    bool useArcLengthParameters(int edge) const;

    // Mesh geometry: geom2virtualmeshgeom.cpp.
    // The adjacency of a copy showing every mesh-control entity, the object's own while its lists
    // are the full ones; this object unchanged.
    std::shared_ptr<vngeom::DomAdj> getDomAdjMeshGeom() const override;
    // Physics plus mesh-control entities per dimension.
    void getNEntMesh(std::vector<int>& counts) const override;
    void getNEntPhysics(std::vector<int>& counts) const override;
    // This object, or a copy kept by holder that shows the mesh-control entities (those of sel
    // only when sel is not empty).
    const Geom& getMeshGeometry(const std::vector<std::vector<int>>& sel,
                                std::shared_ptr<const Geom>& holder) const override;
    // When the topology's mesh geometry is outdated: the adjacency and polygon caches dropped,
    // then the full mesh geometry or the physics one.
    void useFullMeshGeometry(bool full) override;

    // Virtual operations and the operations that change the real geometry: geom2virtualops.cpp.
    // One virtual operation through GeomVirtual::virtualizeVirtual; its 2D steps: the composite
    // of "ignoedg" and "compdom", the collapse of "colledg" and "mergvtx", then the ignored
    // vertices and composite edges of "ignovtx" and "compedg", each on a refreshed adjacency.
    void virtualize(vnbase::Prop& in, vnbase::Prop& out);
    void virtualizeAux(vnbase::Prop& in, vnbase::Prop& out, std::shared_ptr<vngeom::DomAdj>& adj) override;
    // Collapses the edges flagged in edgeSel, or merges vertex vtxB into vtxA across their one
    // common edge (both -1 when not given); mergedVtx gets the new indices of the merged
    // vertices, and the history the vertex, edge and domain maps. Nothing changes when no edge
    // is left to collapse. adj: without mesh-control entities, partialAdj: of the full mesh.
    void collapseEdg(int vtxA, int vtxB, std::vector<int>& edgeSel, vngeom::DomAdj& adj, vngeom::DomAdj& partialAdj,
                     std::vector<int>& mergedVtx);
    // Joins the domains across the flagged edges.
    void compositeDom(std::vector<int>& edgeSel, bool ignoAdj, vngeom::DomAdj& adj, bool keepForMesh) override;
    // The mixin's operations, then the arc-length parameters set up.
    void csgVirtual(std::vector<std::shared_ptr<Geom>>& inputs, bool assembly, vnbase::Prop& in, vnbase::Prop& out,
                    vnutil::RunInfo& run) override;
    void compAssemblyPartVirtual(std::shared_ptr<Geom>& asmGeom, int part, std::vector<std::shared_ptr<Geom>>& tools,
                                 vnbase::Prop& in, vnbase::Prop& out, vnutil::RunInfo& run) override;
    void partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts) override;
    // The real geometry replaced by a transformed duplicate (the old one untouched, nothing
    // changed when that fails); the topology kept, the polygons, boxes and adjacency dropped.
    void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) override;
    // orientBndAux on the full mesh geometry.
    void orientBnd(vnbase::Prop& out) override;
    // Reverses the real edges of the edge in the real geometry, which must not be shared, and
    // drops the adjacency and the edge's polygon.
    void swapEdgOrient(int edge) override;
    // The real geometry's.
    void regenerateMfds() override;

    // Deleting, coercing and taking a part: geom2virtualdel.cpp.
    // del deletes the domains of "subdomain" (from 1 or "all"), the edges of "edge" (a boundary
    // edge with the domain it bounds; one between two kept domains joins them; "all": every edge
    // between two domains joins them) and the vertices of "point" (one between two remaining edges
    // joins them), with "deladjent" the edges that border only deleted domains and with "deladjvtx"
    // the vertices left without remaining edges (both 1 by default); "warningvertices" lists the
    // vertices that could go neither way. Refused before any change: "Domain_index_out_of_range",
    // "Edge_index_not_valid", "Vertex_index_out_of_range", "point" = "all"
    // ("Internal_geometry_error") and unchecked keys.
    void del(vnbase::Prop& in, vnbase::Prop& out) override;
    // Reduced to its points (0), edges (1) or a solid (2 or -1) by a deletion; another dim is
    // refused with "Internal_error_geometry_decomposition" ("Invalid from/to range in coercion").
    // A failure leaves the object as it was.
    void coerce(int dim, vnbase::Prop& in, vnbase::Prop& out) override;
    // The virtual geometry of the domains (from 1), each edge keeping its arc-length flag;
    // edgeMap and vtxMap the source of each of its edges and vertices.
    void getSubReps(const std::vector<int>& domains, std::shared_ptr<Geom2>& sub, std::vector<int>& edgeMap,
                    std::vector<int>& vtxMap) const override;
    // Part part of the real assembly with its topology; maps old-to-new per dimension. Over a
    // single real part, the object itself is part 0.
    std::shared_ptr<Geom> extractPart(int part, std::vector<std::vector<int>>& maps) const;
    // The entities of dimension dim (domains from 1) with everything below them over the full
    // mesh geometry, each edge keeping its arc-length flag; maps[d] the source of each new entity.
    std::shared_ptr<Geom> extractEntities(int dim, const std::vector<int>& entities,
                                          std::vector<std::vector<int>>& maps) const override;

private:
    // Entity counts, boxes, topology queries and index translation: geom2virtualqueries.cpp.
    // The kept real edges of edge e with their directions.
    std::vector<std::pair<int, vngeom::Direction>> keptRealEdges(int edge) const;
    // The polygon computeEdgePolygon describes, made anew: geom2virtualpolygons.cpp.
    std::shared_ptr<EdgePolygon> newEdgePolygon(int edge) const;

    // Edge parameters, curves, evaluation and projection: geom2virtualedges.cpp.
    // "Edge_index_not_valid" with the parameter named name outside the edges.
    void checkEdgeIndex(int edge, const char* name) const;
    // The tolerance of the projections: gtol times the scale.
    double projectionTol() const;

    // Deleting, coercing and taking a part: geom2virtualdel.cpp.
    // extractEntitiesVirtual as a Geom2Virtual whose edges take the arc-length flags of their
    // sources, maps[1].
    std::shared_ptr<Geom2Virtual> extractWithArcLengthFlags(int dim, const std::vector<int>& sel, bool fullMesh,
                                                            std::vector<std::vector<int>>& maps) const;

    std::vector<unsigned char> arcLengthFlags;
    std::shared_ptr<Geom2Real> realGeom;
    std::shared_ptr<vngeom::VirtualTopo> topo;
    EdgePolygonSlots edgePolygons;
};

// A virtual object of space dimension 2 as Geom2Virtual; "Internal_geometry_error" with
// "Geom2Virtual object expected" otherwise (an empty pointer too). The shared forms share
// ownership. The GeomVirtual form refuses an object of another dimension with "2D geometry
// expected".
TQGEOM_API Geom2Virtual& geom2virtual_cast(Geom& geom);
TQGEOM_API const Geom2Virtual& geom2virtual_cast(const Geom& geom);
TQGEOM_API std::shared_ptr<Geom2Virtual> geom2virtual_cast(const std::shared_ptr<Geom>& geom);
TQGEOM_API std::shared_ptr<const Geom2Virtual> geom2virtual_const_ptr_cast(const std::shared_ptr<const Geom>& geom);
TQGEOM_API const Geom2Virtual& geom2virtual_cast(const GeomVirtual& geom);
