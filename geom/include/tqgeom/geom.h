#pragma once

#include "tqgeom/geommesh.h"
#include "tqgeom/tqgeom_export.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class ISerialStream;
class OSerialStream;
template <typename T>
class AdjacencyGraph;
class AssocHistory;
class GeomMfd;
class GeomVirtual;
namespace vnbase {
class Attribute;
class Prop;
}  // namespace vnbase
namespace vnutil {
class RunInfo;
}
namespace vngeom {
class Box;
class GeomAssoc;
class Transform;
// Start and end vertex of one edge.
using StartEnd = std::pair<int, int>;
}  // namespace vngeom

// The base of every geometry object of 0 to 3 space dimensions: the object type, the
// geometric tolerance, two lazily built coordinate boxes under the object's own mutex, the
// attribute list, and the interface every kind answers. Slots without a body of their own
// throw "Unsupported_operation_on_this_type_of_object" (source "geom"). Type codes: -1 unset
// or mixed, else the one dimension in which all free isolated entities lie.
class TQGEOM_API Geom : public GeomMesh {
public:
    static constexpr int VERSION = 0;

    // Construction: geom.cpp.
    Geom();
    // A gtol of exactly 0 becomes the default; the type is not checked.
    Geom(int type, double gtol);
    // Every field; boxes and attributes shared, a mutex of its own.
    Geom(const Geom& other);
    Geom& operator=(const Geom&) = delete;
    ~Geom() override = 0;

    // GeomMesh's slots, by source in order: geomchecksum.cpp, geomboxes.cpp, geomedgepolygons.cpp,
    // geom.cpp (two), geomsampling.cpp.
    // Deterministic over coordinates, manifolds and adjacency (1 for a point object), ending
    // with checksumTopology.
    std::uint64_t calculateCheckSum() const override;
    // The second box when second, else the first; 2 x sdim zeros for an empty box.
    void getBounds(double* out, bool second) const override;
    // Every edge's computeEdgePolygon: below 50 edges in order on the calling thread; else in
    // parallel chunks of 50 the edges that are not isEdgePolygonSerial (a failure ends its chunk,
    // the first one is rethrown after all chunks ran), then the serial ones on the calling thread.
    void computeEdgePolygons() const override;
    // getTrueGScale, or 1 when that is 0.
    double getGScale(BoxType type) const override;
    std::shared_ptr<vndatacarrier::RenderDrawGeom> generateRenderDraw(const std::shared_ptr<GeomMesh>& mesh,
                                                                      int option) const override;
    // From 16 samples of sampleBoundaryEntity; straight or planar when the directions at the first
    // and the most turned sample are parallel: then the samples' summed distance from the line or
    // plane is the last entry, and above tol "Internal_geometry_error".
    void getCurvaturePropertiesStartGuess(int dim, int entity, double tol, bool withAxis, Array<double, 2>& points,
                                          Array<double, 1>& guess) const override;

    // The slots of the kinds, in vtable order, grouped by the sources of the base's bodies.
    // Copies, parts, tolerances: geom.cpp.
    virtual std::shared_ptr<Geom> duplicate() const = 0;
    virtual std::shared_ptr<Geom> duplicateVirt() const;
    virtual bool isVirtualGeom() const = 0;
    virtual bool isVirtual(int dim, int ent) const = 0;
    virtual bool isAssembly() const = 0;
    virtual int getNumParts() const = 0;
    // A single part: all 0, with one entry more (the exterior) at the domain dimension.
    virtual void getEntityPartID(int dim, std::vector<int>& out) const;
    // A single part: entity k is k, the same sizes as getEntityPartID.
    virtual void getEntityIndicesInPart(int dim, std::vector<int>& out) const;
    virtual bool hasCadRep() const;
    // getGScale(FirstBox) * gtol.
    virtual double getAbsTol() const;
    // Size: geomchecksum.cpp.
    // A byte estimate from the entity counts.
    virtual std::uint64_t getSizeInMemory() const;
    // Circular edges, entity counts: geom.cpp.
    virtual std::vector<int> isEdgeCircular() const;
    virtual bool isSolid() const = 0;
    virtual int getNumFreeIsolEnt(int dim) const;
    virtual int getNumVtx() const = 0;
    virtual int getNumEdg() const = 0;
    virtual int getNumDom() const = 0;
    virtual int getNumFiniteVoids() const = 0;
    // Components, vertex, edge and boundary tables: geomtopology.cpp.
    // The connected components of getDomAdj().
    virtual int getNumConComp() const;
    // Per vertex: isolated inside a domain, and that domain (0 outside, negative finite voids).
    virtual void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const = 0;
    virtual void getEdgVtx(Array<int, 2>& out) const = 0;
    // getEdgVtx as one (start, end) pair per edge.
    virtual void getEdgVtxVec(std::vector<vngeom::StartEnd>& out) const;
    // 2 x boundary entities: the domain on the up side, then on the down side.
    virtual void getUpDownExt(Array<int, 2>& out) const = 0;
    virtual std::shared_ptr<vngeom::DomAdj> getDomAdjPartial(const std::vector<std::vector<int>>& sel) const = 0;
    virtual void adj(const std::vector<std::vector<int>>& dimPairs,
                     std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs, bool ext) const = 0;
    // Mesh adjacency, senses, orientation, boxes, manifolds, edge polygons: geom.cpp.
    // getDomAdj().
    virtual std::shared_ptr<vngeom::DomAdj> getDomAdjMeshGeom() const;
    virtual int getEdgCrvSense(int edge) const = 0;
    virtual int getBndMfdSense(int ent) const = 0;
    // Does nothing here.
    virtual void setUseSurfaceNormal(bool use);
    virtual void orientBnd(vnbase::Prop& opts);
    virtual void swapBndOrient();
    // The cached box of the type, built by makeBox on first use under the object's mutex, at most
    // once from any threads; a copy of the cache entry, after that without a lock.
    virtual std::shared_ptr<vngeom::Box> getCoordBox(BoxType type) const;
    virtual std::shared_ptr<vngeom::Box> makeBox(BoxType type) const = 0;
    // The cache entry: the first for FirstBox, the second for any other value.
    virtual std::shared_ptr<vngeom::Box>& getBox(BoxType type) const;
    virtual void getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                                   BoxType type) const = 0;
    virtual void getEdgParam(Array<double, 2>& out) const = 0;
    virtual std::vector<std::shared_ptr<GeomMfd>> getManifolds() const;
    // Builds the polygon of one edge; may run for several edges at once.
    virtual void computeEdgePolygon(int edge) const = 0;
    // Edges whose polygon must be built on the calling thread; none here.
    virtual bool isEdgePolygonSerial(int edge) const;
    // Boundary samples: geomsampling.cpp.
    // n points of an edge (dim 1) of a 2D or 3D object, evenly spaced in arc length without the
    // ends, and the unit tangents there, sdim x n each; a failure kept in the edge's polygon is
    // rethrown. "Unsupported_operation_on_this_type_of_object" for anything else.
    virtual void sampleBoundaryEntity(int dim, int entity, int n, Array<double, 2>& points,
                                      Array<double, 2>& tangents) const;
    // Canonizing and solidifying: geomcsg.cpp.
    // selfCsg with a new CanonizationOpts record; "TOLVEX_assertion_failure" when that changes
    // the type.
    virtual void canonize(vnbase::Prop& opts);
    // selfCsg with "solidify" on and a new CanonizationOpts record; virtual geometry solidifies
    // its real geometry and carries its topology onto it (GeomVirtual::solidifyVirtual).
    virtual void solidify();
    // Scaling and transforming: geomplacement.cpp.
    // A scaled duplicate (scale with one fresh set as options and results); when that fails on an
    // object with a CAD representation, its native-kernel conversion scaled instead.
    virtual std::shared_ptr<Geom> scale(Array<double, 2>& factor, Array<double, 2>& center) const;
    virtual void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) = 0;
    // Coercion, deletion, extraction: geom.cpp.
    // "Unsupported_operation_on_assembly_object" here.
    virtual void coerce(int type, vnbase::Prop& opts, vnbase::Prop& out);
    // "Unsupported_operation_on_assembly_object" here.
    virtual void del(vnbase::Prop& opts, vnbase::Prop& out);
    // A new object of the listed entities with their closure; labels[d] holds the old index of
    // every new entity of dimension d, the domain list starting with 0 for the exterior.
    // "Unsupported_operation_on_this_type_of_object" here.
    virtual std::shared_ptr<Geom> extractEntities(int dim, const std::vector<int>& ents,
                                                  std::vector<std::vector<int>>& labels) const;
    // Splitting: geomplacement.cpp.
    // One part per entity of the type's dimension (domains from 1), each extracted with a
    // one-parent history; "Unsupported_operation_on_this_type_of_object" for a mixed type. opts
    // and out are not used.
    virtual void split(vnbase::Prop& opts, vnbase::Prop& out, std::vector<std::shared_ptr<Geom>>& parts) const;
    // Parts: geomparts.cpp.
    // Copies of the parts that "part" lists ("all", "none" or part indices; checked with its
    // default), in list order, and in out per dimension for every entity the position of the copy
    // that holds it ("entToGeomPart") and its number there ("entToIndexInPart"), -1 outside every
    // listed part, domains from 1; a part listed twice counts at its later position. An object of
    // no class with parts (a single part, 1D and virtual geometry here) fails with std::bad_cast,
    // parts already resized and out not written.
    void getParts(vnbase::Prop& opts, vnbase::Prop& out, std::vector<std::shared_ptr<Geom>>& parts) const;
    // Counts for mesh and physics: geomtopology.cpp.
    // getNEnt.
    virtual void getNEntMesh(std::vector<int>& counts) const;
    // getNEnt.
    virtual void getNEntPhysics(std::vector<int>& counts) const;
    // Mesh geometry, automatic processing, CAD link maps, checks: geom.cpp.
    // The object itself; holder is left untouched.
    virtual const Geom& getMeshGeometry(const std::vector<std::vector<int>>& sel,
                                        std::shared_ptr<const Geom>& holder) const;
    // Empties map: no entity needs a translation.
    virtual void getGeomToMeshGeom(int dim, std::map<int, std::vector<int>>& map) const;
    // True when a step applied an operation; refused here.
    virtual bool automaticVirtualProcessing(vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run);
    virtual std::shared_ptr<AssocHistory> calcCADLinkAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                                                           bool flag) const;
    virtual void checkValidityImpl(double tol) const = 0;
    // Throws when the class does not allow the type code.
    virtual void checkType(int type) const = 0;

    // Type, tolerances, base state and boxes: geom.cpp.
    // Stores the values unchecked (a gtol of 0 stays 0), then drops the boxes.
    void init(int type, double gtol, double resTol);
    // checkType first: a rejected code leaves the type as it was.
    void setType(int type);
    // An unset type from the free isolated entities: the highest dimension that has some,
    // unless a lower one has some too (mixed) or none has any.
    void updateType();
    int getType() const { return type; }
    double getGTol() const { return gtol; }
    // The flag stored as "voidsLabeled" in the native record.
    bool voidsAreLabeled() const { return voidsLabeled; }
    // No entity below the space dimension.
    bool empty() const;
    // The base state into target: type, tolerances, flag, new copies of the boxes with their
    // flags, and after target's own attributes new attributes re-created through the serial
    // factories from this object's. target keeps its mutex; on a failure it is unchanged.
    void duplicateGeom(Geom& target) const;
    // Under the mutex, clears both box flags, so that the next getCoordBox of each type builds its
    // box again, and drops the boxes in this object's own slots (a virtual object's getBox names
    // its real geometry's, which are left alone). A box handed out stays valid for its holder.
    void resetBoxes();
    double getTrueGScale(BoxType type) const;
    // Box measures: geomboxes.cpp.
    // Along the axis of the box of the type; 0 for an empty box or an axis it lacks.
    double getMinCoord(int axis, BoxType type) const;
    double getMaxCoord(int axis, BoxType type) const;
    // The largest extent of the box over the axes, 1 when that is not positive.
    double getMaxDist(BoxType type) const;
    // sdim x 2, lower corner and extent, around the domains doms[i] of geoms[i] (first boxes),
    // scaled by factor about its centre. "Internal_geometry_error" with "No domain selected."
    // when no listed domain has coordinates, box unchanged.
    static void getDomBoundingBox(const std::vector<std::shared_ptr<Geom>>& geoms,
                                  const std::vector<std::vector<int>>& doms, Array<double, 2>& box, double factor);
    // The vertex coordinates of the mesh geometry.
    void getVtxCoordMesh(Array<double, 2>& coords) const;

    // Topology tables: geomtopology.cpp.
    // getVtxIsolDomExt; unless ext, an isolated vertex in a finite void gets domain 0.
    void getVtxIsolDom(std::vector<std::pair<bool, int>>& out, bool ext) const;
    // getUpDownExt; unless ext, finite voids become the outside 0.
    void getUpDown(Array<int, 2>& out, bool ext) const;
    // Under "adj" in out, one Sparse per pair (dimPairs[0][i], dimPairs[1][i]) holding the
    // graph's values; the domain dimension has a row or column for the outside first. A pair
    // that adj cannot answer fails there and leaves out unchanged.
    void adjSparse(const std::vector<std::vector<int>>& dimPairs, vnbase::Prop& out) const;
    // The entity count of every dimension 0 .. sdim.
    void getNEnt(std::vector<int>& counts) const;

    // Placement, extraction, vertex derivatives, linear edge data: geomplacement.cpp.
    // Placement in place through transform with one transformation of the space dimension,
    // taken in the local system of "coordsys" (S M S^-1) when that is present and checked. The
    // history then becomes an identity history: boundary entities reversed by mirror, and by
    // scale when the map reverses orientation; scale keeps the history when "keepassoc" is
    // non-zero. Real 3D geometry records the map when "saveTransform" is present. Bad arguments
    // ("Bad_transformation_inputs") are refused before the object changes; after a failure of
    // transform neither the history nor the record changes.
    void move(Array<double, 2>& displacement, vnbase::Prop& opts, vnbase::Prop& out);
    void scale(Array<double, 2>& factor, Array<double, 2>& center, vnbase::Prop& opts, vnbase::Prop& out);
    // The axis is used in 3D only.
    void rotate(double angle, Array<double, 2>& center, Array<double, 2>& axis, vnbase::Prop& opts,
                vnbase::Prop& out);
    void mirror(Array<double, 2>& point, Array<double, 2>& normal, vnbase::Prop& opts, vnbase::Prop& out);
    // A homogeneous matrix, or the map that carries the system from onto the system to; the
    // history stays, "saveTransform" as above.
    void transform(const Array<double, 2>& matrix, vnbase::Prop& opts, vnbase::Prop& out);
    void transform(const Array<double, 2>& from, const Array<double, 2>& to, vnbase::Prop& opts, vnbase::Prop& out);
    // The labelled extraction and its map: below the domain dimension from the labels; every
    // input domain onto the output domain that names it, the others onto the exterior.
    std::shared_ptr<Geom> extractEntities(int dim, const std::vector<int>& ents,
                                          std::shared_ptr<vngeom::GeomAssoc>& assoc) const;
    // result (sdim x vertices x 1): the coordinates of the vertices; "Vertex_index_not_valid"
    // ("Vertex") for an index outside the object, result already resized. parameters and order
    // are not used.
    void vertexDeriv(const Array<int, 1>& vertices, const Array<double, 2>& parameters, int order,
                     Array<double, 3>& result);
    // The start point of the edge and the unit tangent there, from its polygon; linearity is not
    // tested. "Unsupported_operation_on_this_type_of_object" below two space dimensions.
    void getLinearEntityDataForEdge(int edge, LinearEntityData& data) const;
    // Checksums: geomchecksum.cpp.
    // The seed extended by every entry of the adjacency graphs of the pairs (i, j), i < sdim,
    // i <= j <= sdim, in sorted order.
    std::uint64_t checksumTopology(std::uint64_t seed) const;
    // The vertex count of a point object, else the adjacency's own 32-bit checksum.
    int calcAdjChecksum() const;

    // Attributes and histories: geomattributes.cpp.
    // Attributes in insertion order; several may share a class id, lookups take the first.
    std::shared_ptr<vnbase::Attribute> getAttrib(const std::string& classId) const;
    void addAttrib(std::shared_ptr<vnbase::Attribute>& attr);
    // Every attribute of the class id; the others keep their order.
    void rmAttrib(const std::string& classId);
    // The history of the "AssocHistoryAttrib" attribute, shared; vnboost::bad_any_cast when it
    // holds another type.
    std::shared_ptr<AssocHistory> getAssocHistory() const;
    // An existing history attribute takes h shared (an empty h removes it); without one, a new
    // attribute keeps a copy of h.
    void setAssocHistory(const std::shared_ptr<AssocHistory>& h);
    // One parent, the identity map of the entity counts (negateBnd: boundary entities reversed).
    void setIdentityAssocHistory(bool negateBnd);
    // The map of the "AssocAttrib" attribute, shared; vnboost::bad_any_cast as above.
    std::shared_ptr<vngeom::GeomAssoc> getGeomAssoc() const;
    // The attribute record; "assocattrib" = "off" (got) writes none of them.
    void serializeAttributes(OSerialStream& s, vnbase::Prop& opts) const;
    // Appends the attributes of a record; an "AssocAttrib" holding no map is dropped.
    void deserializeAttributes(ISerialStream& s);

    // Boolean operations: geomcsg.cpp.
    // The combining ones (csg, group, comp, convertUnion) leave their inputs
    // as they are; the others change this object in place.
    // The kernel's Boolean without option checks: the CAD kernel's when "geomrep" is the checked
    // "cadps", the list is not empty and, with "sf" checked, no object is of type 0 nor of type
    // -1 with free isolated vertices; else the native kernel's. An object of another space
    // dimension raises "TOLVEX_assertion_failure", virtual geometry
    // "Unsupported_operation_on_this_type_of_object".
    static std::shared_ptr<Geom> csg(std::vector<std::shared_ptr<Geom>>& objects, int sdim, bool group,
                                     vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run);
    // The grouping Boolean after its pair keys and csgPropCheck; with a checked non-zero
    // "composeassoc" the result's parents become the inputs' predecessors (parent 0 of each
    // input's history) and their common source (parent 1), which maps into the whole result.
    static std::shared_ptr<Geom> group(std::vector<std::shared_ptr<Geom>>& objects, int sdim, vnbase::Prop& opts,
                                       vnbase::Prop& out, vnutil::RunInfo& run);
    // The union after csgPropCheck, then postDecompose; with two inputs and a checked non-zero
    // "composeassoc" the result traces through the first input's history and takes the second
    // input as one more parent without domain associations.
    static std::shared_ptr<Geom> comp(std::vector<std::shared_ptr<Geom>>& objects, int sdim, vnbase::Prop& opts,
                                      vnbase::Prop& out, vnutil::RunInfo& run);
    // comp with "coercion" (and for target sdim "solidify" 1) set from the target dimension.
    static std::shared_ptr<Geom> convertUnion(int target, std::vector<std::shared_ptr<Geom>>& objects, int sdim,
                                              vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run);
    // The union of part index of the assembly with the objects, as a new assembly whose history
    // has the assembly as parent 0 and object i as parent i + 1; the assembly and the list are
    // not changed. An object of another space dimension raises "TOLVEX_assertion_failure", a
    // non-assembly the failure of geomassembly_cast; virtual geometry is refused with
    // "Unsupported_operation_on_this_type_of_object".
    static std::shared_ptr<Geom> compAssemblyPart(std::shared_ptr<Geom>& assembly, int index,
                                                  std::vector<std::shared_ptr<Geom>>& objects, vnbase::Prop& opts,
                                                  vnbase::Prop& out, vnutil::RunInfo& run);
    // Checks and completes the options of a Boolean of space dimension sdim; the entity keys
    // still absent become "none"; any other unchecked key raises
    // "Unknown_or_unsupported_property".
    static void csgPropCheck(vnbase::Prop& opts, int sdim);
    // "gtol" with its default, "repairtol" without.
    static void csgParamCheck(vnbase::Prop& opts);
    // The kernel's Boolean of this object alone by the record under "csgopts", whose first flag it
    // sets; "TOLVEX_assertion_failure" for virtual geometry, an assembly or a CAD object.
    void selfCsg(vnbase::Prop& opts);
    // selfCsg with a new BooleanOpts record.
    void selfUnion(vnbase::Prop& opts);
    // Coerces and deletes as "coercion" and the entity keys ask; the history keeps starting at
    // this object's parents.
    void postDecompose(vnbase::Prop& opts);

    // Partitioning: geompartition.cpp.
    // Partitioning by tool objects: entity i is cut by its tools, whose parts inside it (its
    // partitioning object) are united with the object; other entities stay. The result's
    // history: parent 0 the object; with "toolsassoc" non-zero one parent per tool group, by
    // the tool's position ("toolshistory" 0) or by the parent index of the tool's own single
    // parent. "usedrepairtol" and "usedabsrepairtol" of the final union go to out. A failing
    // entity is appended to failed when collectFailures (the result is then empty), else its
    // failure is thrown, at dimension 2 under "Failed_to_partition_face" ("Face" = index + 1);
    // a cancel always passes. On an assembly the entities must lie in one part, whose union it is.
    // A non-zero "checkignore" hides the new entities that carry no information in a virtual
    // result (the result itself when virtual), its history still from the parents above: for
    // dim 2 the new vertices with two edges, for dim 3 the new edges with two faces unless both
    // are new cylinders and one has another new edge; for another dim it is refused with
    // "Unsupported_operation_on_this_type_of_object" before any union.
    // With "partobjtovtxpair" (3D faces) every curve between two vertices must end in exactly
    // one new edge at each of them.
    static std::shared_ptr<Geom> partitionEntities(std::shared_ptr<Geom>& geom, int dim, const std::vector<int>& ents,
                                                   const std::vector<std::vector<std::shared_ptr<Geom>>>& tools,
                                                   bool collectFailures, std::vector<int>& failed, vnbase::Prop& opts,
                                                   vnbase::Prop& out, vnutil::RunInfo& run);
    // partitionEntities of the domains, every domain by all the tools.
    static std::shared_ptr<Geom> partitionDomains(std::shared_ptr<Geom> geom, const std::vector<int>& domains,
                                                  const std::vector<std::shared_ptr<Geom>>& tools, vnbase::Prop& opts,
                                                  vnbase::Prop& out, vnutil::RunInfo& run);
    // The parts of the tools inside one entity as one object (an empty part when none), and
    // with "toolsassoc" non-zero the map from every tool (or its single parent) to it; out is
    // not touched.
    static void getPartitioningObjectForEntity(const Geom& geom, int dim, int ent,
                                               const std::vector<std::shared_ptr<Geom>>& tools, vnbase::Prop& opts,
                                               vnbase::Prop& out, vnutil::RunInfo& run, std::shared_ptr<Geom>& partObj,
                                               std::vector<std::shared_ptr<vngeom::GeomAssoc>>& toolAssocs);
    // Pairs the edges (columns: object, edge) with the vertices (object, vertex) and writes per
    // object the edge of every partition point under "edges" and its coordinates under "coord"
    // (real objects) or its normalised arc-length parameter under "param" (virtual ones). One
    // edge or one vertex: every edge takes every vertex; else as many edges as vertices, each
    // edge in turn taking the nearest free vertex, its own end vertices last. Other counts are
    // refused with "For_multiple_edge_and_vertex_selection_the_number_of_selected_edges_and_
    // vertices_must_be_the_same".
    static void findPartitionEdgeProjections(std::vector<std::shared_ptr<Geom>>& geoms, const Array<int, 2>& vertices,
                                             const Array<int, 2>& edges, std::shared_ptr<vnbase::Prop>& out);

    // Native files: geomsave.cpp.
    // A geometry-only native file: header, tags, types, one record per object.
    static void save(std::vector<std::shared_ptr<Geom>>& geoms, OSerialStream& s);
    static void saveBinaryFile(std::vector<std::shared_ptr<Geom>>& geoms, const std::wstring& path);
    static void saveTextFile(std::vector<std::shared_ptr<Geom>>& geoms, const std::wstring& path);

protected:
    // Edge polygons: geomedgepolygons.cpp.
    // The schedule of computeEdgePolygons with build(edge) in place of computeEdgePolygon(edge).
    void buildEdgePolygons(const std::function<void(int)>& build) const;
    // Attribute record: geomattributes.cpp.
    // "Attributes", n, "nof attributes", the first n attributes, each followed by an empty
    // comment when separated.
    void writeAttributeRecord(OSerialStream& s, std::size_t n, bool separated) const;
    // Saved state: geom.cpp.
    // The base state into saved for restoreGeom: duplicateGeom's, with this object's
    // association history itself.
    void saveGeom(Geom& saved) const;
    // The base state of saved into this object: type, tolerances, flag, saved's attributes
    // shared, and the boxes with their flags.
    void restoreGeom(const Geom& saved);

    int type;
    double gtol;
    bool voidsLabeled;
    std::vector<std::shared_ptr<vnbase::Attribute>> attributes;

private:
    static int boxSlot(BoxType type) { return type == FirstBox ? 0 : 1; }

    mutable std::array<std::shared_ptr<vngeom::Box>, 2> boxes_;
    // Guards building, replacing and dropping the boxes.
    mutable std::mutex boxLock_;
    // Stored after the box with release, tested with acquire.
    mutable std::array<std::atomic<bool>, 2> boxValid_;
};

// The object as a geometry object, sharing ownership; "Internal_geometry_error" with "Geom
// object expected" for another class or an empty pointer.
TQGEOM_API std::shared_ptr<Geom> geom_cast(const std::shared_ptr<vnbase::Serializable>& object);
TQGEOM_API std::shared_ptr<Geom> geom_cast(const std::shared_ptr<GeomVirtual>& object);
