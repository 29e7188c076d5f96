#pragma once

#include "tqgeom/geommesh.h"
#include "tqgeom/tqgeom_export.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class Geom;
class GeomReal;
class ISerialStream;
class OSerialStream;
class GeomRealCopyWrapper;
struct CircularEdgeData;
namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
}
namespace vnvec {
class TqBoolVector;
}
namespace vngeom {
class DomAdj;
class GeomAssoc;
class VirtualTopo;
enum Direction : int;
}  // namespace vngeom

// The mixin of virtual geometry objects, which present a real object through a virtual
// topology. It holds no data: the derived classes keep the real geometry, the topology and the
// per-edge polygon cache and answer the virtual operations; the ordinary members combine them.
// Vertices, edges and faces count from 0; domain numbers of Geom operations from 1 (0 the
// outside), inside the topology from 0. Failures name the source "geomvirtual".
class TQGEOM_API GeomVirtual {
public:
    // Answered by Geom2Virtual and Geom3Virtual (the destructor's empty body in geomvirtual.cpp).
    virtual ~GeomVirtual() = 0;
    // Takes the real geometry, the identity topology on it and its type.
    virtual void initVirtual(const std::shared_ptr<GeomReal>& real) = 0;
    // The object itself.
    virtual Geom& geomVirtual() = 0;
    virtual const Geom& geomVirtual() const = 0;
    virtual const GeomReal& geomRealConstRef() const = 0;
    virtual GeomReal& geomRealRef() = 0;
    virtual std::shared_ptr<const GeomReal> geomRealConstPtr() const = 0;
    virtual std::shared_ptr<GeomReal> geomRealPtr() = 0;
    // The held pointer; callers may reseat it.
    virtual std::shared_ptr<vngeom::VirtualTopo>& virtualTopo() = 0;
    virtual const vngeom::VirtualTopo& virtualTopoConstRef() const = 0;
    // Replaces the real geometry by a duplicate of it.
    virtual void copyGeomReal() = 0;

    // Booleans on virtual geometry: geomvirtualcsg.cpp. The real operation on the real
    // geometries under the inputs, its result this object's real geometry, the inputs' virtual
    // topologies carried onto it and the history set from the inputs' virtual entities to this
    // object's. Failures of the real operation leave this object untouched (only opts may hold
    // "createpairs" 7).
    // The Boolean of the inputs, with assembly an assembly of them: "imprint" and "createpairs"
    // read then, "solidify" always. The requested pair lists of out are rewritten in virtual
    // boundary entities, a pair with an empty side dropped; a list that would read outside
    // itself is refused with "Internal_geometry_error".
    virtual void csgVirtual(std::vector<std::shared_ptr<Geom>>& inputs, bool assembly, vnbase::Prop& opts,
                            vnbase::Prop& out, vnutil::RunInfo& run);
    // Part part of asmGeom (real or virtual; "Assembly object expected." for no assembly) united
    // with the tools.
    virtual void compAssemblyPartVirtual(std::shared_ptr<Geom>& asmGeom, int part,
                                         std::vector<std::shared_ptr<Geom>>& tools, vnbase::Prop& opts,
                                         vnbase::Prop& out, vnutil::RunInfo& run);
    // Solidifies a copy of the real geometry and installs it; holders sharing the old one keep it.
    void solidifyVirtual();
    // Carries the inputs' topologies onto this object, whose real geometry is the one wrapper
    // holds (no inputs: this object before the change), and sets the history. One input without
    // solidify: its topology copied, partitioned like the real entities; otherwise the
    // topology composed from the inputs' and the real pair lists of out, wrapper's copy of the
    // real geometry installed when it made one.
    void composeVirtTopo(GeomRealCopyWrapper& wrapper, const vnbase::Prop& out,
                         std::vector<std::shared_ptr<Geom>>& inputs, bool assembly, bool imprint, bool solidify);

    // Answered by Geom2Virtual and Geom3Virtual.
    // Parses one virtual operation from op and applies it, writing results into out; adjacency
    // is the object's adjacency before the operation.
    virtual void virtualizeAux(vnbase::Prop& op, vnbase::Prop& out, std::shared_ptr<vngeom::DomAdj>& adjacency) = 0;
    // 2D: rebuilds the arc-length parameters of the virtual edges; 3D: nothing.
    virtual void setupArcLengthParameters() = 0;
    // What a virtual operation may change, saved before it runs: an exact copy of the topology,
    // the base state, and shared the real geometry (which the operations replace, never change)
    // and the caches. restoreVirtualState puts a saved state of this object back.
    virtual std::shared_ptr<GeomVirtual> saveVirtualState() const = 0;
    virtual void restoreVirtualState(const GeomVirtual& saved) = 0;
    // Shares the topology (no copy).
    virtual void setVirtualTopo(const std::shared_ptr<vngeom::VirtualTopo>& topo) = 0;
    virtual void setGeomReal(const std::shared_ptr<GeomReal>& real) = 0;
    virtual void compositeDom(std::vector<int>& doms, bool flag, vngeom::DomAdj& adjacency, bool keepForMesh) = 0;
    virtual void clearEdgePolygons() = 0;
    // When the topology's mesh geometry is outdated: drops the adjacency and polygon caches,
    // then makes the mesh geometry the full virtual geometry (full) or the physics one.
    virtual void useFullMeshGeometry(bool full) = 0;

    // Virtual operations: geomvirtual.cpp.
    // Applies one virtual operation in place: the operation keys checked (defaults applied, but
    // not to "keepformesh") and every other key refused before anything changes, then the type
    // unset, the full mesh geometry, virtualizeAux, the physics mesh geometry, the arc-length
    // parameters and the type recomputed. A refused operation leaves the object as it was
    // before the call and passes the failure on.
    void virtualizeVirtual(vnbase::Prop& op, vnbase::Prop& out);
    // Runs change; when it fails, puts the state saved before it (saveVirtualState) back and
    // passes the failure on.
    void restoringOnFailure(const std::function<void()>& change);
    // Queries through the real entities, canonical order: geomvirtualtopo.cpp.
    // The circle of a virtual edge when all its kept real edges lie on one circle within the
    // relative tolerance: the means of their centres and radii; else null. In 2D dir gets the
    // direction of the first real edge, reversed when it runs against the virtual edge.
    std::shared_ptr<CircularEdgeData> getCircularDataVirtual(int edge, vngeom::Direction& dir, double tol) const;
    // The union of the boxes of the real domains of domain dom (from 1); unchanged for a domain
    // without real domains. A number outside the domains is refused with "Invalid_domain_number".
    void getSubMinMaxCoordVirtual(int dom, Array<double, 2>& min, Array<double, 2>& max, GeomMesh::BoxType type) const;
    // The association from the real entities to the virtual entities of every dimension, the
    // outside at index 0 of the top dimension.
    std::shared_ptr<vngeom::GeomAssoc> getRealToVirtAssoc() const;
    // Sorts the entities into canonical order, with canonizeReal after canonizing the real
    // geometry in place and renumbering the real indices by its map (a map moving an entity onto
    // the outside refused with "Internal_geometry_error", the real geometry then canonized and
    // the topology not); then the full mesh geometry. The association from old to new entities.
    std::shared_ptr<vngeom::GeomAssoc> canonizeVirtual(bool canonizeReal);
    // Associations of a topology change: geomvirtual.cpp.
    // The association from the virtual entities before a topology change to those after it.
    // Per dimension: newSets[d][t] the real indices of new entity t, origins[d][k] the real
    // entity current real entity k descends from (-1 for none), oldRealToVirt[d] the old real
    // to virtual map (as VirtualTopo::realToVirt: no key for none), oldCounts[d] the old entity
    // count. A new entity comes from the old entity most of its real entities came from (the
    // larger on a tie), the walk stopping at the first real entity without an old one; when some
    // new entity has none, each old entity maps to the last new entity it labels, an old entity
    // labelling none to nothing.
    std::shared_ptr<vngeom::GeomAssoc> createAssoc(const std::vector<std::vector<std::set<int>>>& newSets,
                                                   const std::vector<std::vector<int>>& origins,
                                                   const std::vector<std::map<int, int>>& oldRealToVirt,
                                                   const std::vector<int>& oldCounts) const;

    // Creation: geomvirtualcreate.cpp.
    // A new virtual geometry of space dimension 2 for sdim 2, else 3, presenting an empty part of
    // the kernel of space dimension sdim.
    static std::shared_ptr<GeomVirtual> createGeomVirtual(int sdim);

    // Record and checksum: geomvirtualrecord.cpp.
    // The native record's real geometry (polymorphic) and topology, each after an empty comment.
    void writeRealAndTopology(OSerialStream& out, vnbase::Prop& options) const;
    // Reads them back: the real geometry narrowed by setGeomReal, the stored topology read into
    // one that initFromReal built on it and completed by convertLegacyFaces with this object; the
    // edge polygons and the adjacency dropped. "Error_parsing_file" for a type, read before,
    // outside -1 to the space dimension (which the save refuses), for a virtual record inside
    // the real geometry and for a topology naming real entities the real geometry lacks or
    // physics counts beyond its lists, before the topology is taken.
    void readRealAndTopology(ISerialStream& in);
    // The real geometry's checksum folded with this object's topology, then with that of its
    // mesh geometry for empty entity lists.
    std::uint64_t calculateCheckSumVirtual() const;

    // Mesh geometry: geomvirtualmeshgeom.cpp.
    // The body of useFullMeshGeometry, shared by both dimensions.
    void switchMeshGeometry(bool full);
    // The geometry showing the mesh-control entities: this one when it has none, else a copy
    // (kept alive by holder) showing all of them (ents empty) or those that ents lists per
    // dimension below sdim.
    const GeomVirtual& getMeshGeometryVirtual(const std::vector<std::vector<int>>& ents,
                                              std::shared_ptr<const Geom>& holder) const;
    // The selection sel of dimension dim (domains from 1) in full-mesh indices appended to out;
    // returns the adjacency of the full mesh geometry.
    std::shared_ptr<vngeom::DomAdj> mapSelectionToFullMesh(int dim, const std::vector<int>& sel,
                                                           std::vector<int>& out) const;
    // Sets in sel the full-mesh entities of every selected entity; sel must have one bit per
    // entity of dim in the full-mesh adjacency adj, else "TOLVEX_assertion_failure".
    void mapSelectionToFullMesh(int dim, vnvec::TqBoolVector& sel, std::shared_ptr<vngeom::DomAdj>& adj) const;

    // Composite operations: geomvirtualedit.cpp. The geometry shows its full mesh geometry when
    // they are called, and adj is its adjacency without the mesh-control entities, taken just
    // before. They leave the full mesh geometry shown and store the association from the
    // entities before to those after, composed after the history the geometry had. A 3D geometry
    // with a rendering-mesh cache records the change there; with meshKeepFlag it refuses that
    // with "TOLVEX_assertion_failure" after the topology changed.
    // Joins the selected edges through the vertices flagged in vtxSel; out gets the edge map.
    void compositeEdg(const std::vector<int>& edgSel, vngeom::DomAdj& adj, std::vector<int>& vtxSel,
                      std::vector<int>& out, bool meshKeepFlag);
    // Joins the selected entities of dimension 2 (3D faces, 2D domains) across the edges flagged
    // in edgSel; edgMap gets the edge map. When no edge stays flagged nothing changes.
    void compositeEnt2D(const std::vector<int>& sel, bool option, vngeom::DomAdj& adj, std::vector<int>& vtxSel,
                        std::vector<int>& edgSel, std::vector<int>& edgMap, bool meshKeepFlag);

    // Unused real entities: geomvirtualunused.cpp. When some real entity is used by no virtual
    // entity any more, the real geometry is replaced by one that keeps the used ones and what
    // bounds its domains, and the topology follows its numbering (domains fused by the new real
    // geometry simplified, trailing ignored entries of removed real entities dropped, a kept real
    // entity that no entry holds given an ignored entry, real counts taken). False, nothing
    // changed, when every real entity is used.
    bool deleteUnusedRealGeom();

    // Deletion: geomvirtualdelete.cpp.
    // Deletes the entities marked in del (one bit vector per dimension 0 .. sdim, mesh numbering),
    // then removes those marked in remove (0 .. sdim - 1) by compositing their neighbours; both
    // are widened to the full mesh geometry and changed. The association from the entities
    // before replaces the history, the composites' maps composed after it; without a deletion
    // an identity over the physics entities is stored first, and with nothing marked nothing
    // else happens. Unused real entities are dropped, the physics geometry shown and the type
    // recomputed. An entity to delete or remove next to a mesh-control entity is refused with
    // "Unsupported_operation_on_virtual_geometry"; that and every other failure leave the object
    // as it was before the call.
    void deleteEntitiesVirtual(std::vector<vnvec::TqBoolVector>& del, std::vector<vnvec::TqBoolVector>& remove);

    // Extraction: geomvirtualextract.cpp.
    // A new virtual geometry of the entities of dimension dim listed in sel (domains from 1) with
    // everything below them, of type dim, labels per dimension giving the source entity of each
    // new one (domains from 1 after the exterior 0). fullMesh: sel is carried to the full mesh
    // geometry, the ignored entries that go with the selection are taken along, and the result's
    // real geometry is reduced to what it uses or else copied; otherwise it shares this one's.
    // An index outside the entities is refused with "Invalid_entity_number". This object is
    // unchanged.
    std::shared_ptr<GeomVirtual> extractEntitiesVirtual(int dim, const std::vector<int>& sel, bool fullMesh,
                                                        std::vector<std::vector<int>>& out) const;
    // Part 0 of an object whose real geometry is a single part: a duplicate, with maps that give
    // every entity its own number (domains from 1). Any other part is "Internal_geometry_error"
    // of the source given.
    std::shared_ptr<Geom> extractSinglePartVirtual(int part, std::vector<std::vector<int>>& maps,
                                                   const char* source) const;

    // Renumbering helpers of the collapse maps: geomvirtualgroupmaps.cpp.
    // oldToNew gets one entry per flag: -1 for a non-zero flag, else the number of unflagged
    // entries before it.
    static void determineOld2NewEnt(const std::vector<int>& flags, std::vector<int>& oldToNew);
    // maps[d][d] of assoc, nOut x nIn: new entity i from the first member of groups[i] with that
    // member's direction. A group count other than nOut, or an empty group, is refused with
    // "TOLVEX_assertion_failure" before the map changes.
    static void setFirstMemberMap(vngeom::GeomAssoc& assoc, int d,
                                  const std::vector<std::vector<std::pair<int, vngeom::Direction>>>& groups,
                                  int nOut, int nIn);

    // Edge partitioning: geomvirtualpartition.cpp. Positions are relative arc lengths along a
    // virtual edge, 0 at its start.
    // Splits the edges at "arclenparam" (required): each edge at every position, sorted, or with
    // "vtxcoordproj" present and several edges edge i at position i. An edge index below 0, a
    // position that is not a number or lies outside [0, 1], or a count of projected positions
    // other than the edge count is refused with "Internal_geometry_error", an edge with mesh
    // control with the mesh-control key and "Edge" (index + 1), all before anything changes.
    // Then canonizes and stores the association from the old entities as the history.
    void partitionEdgesVirtual(const std::vector<int>& edges, vnbase::Prop& opts);
    // Splits edges[j] at positions[j] in order through the holder and returns the association
    // from the virtual entities before to those after.
    std::shared_ptr<vngeom::GeomAssoc> partitionEdgesFromParam(const std::vector<int>& edges,
                                                               const std::vector<std::vector<double>>& positions,
                                                               bool endVertices, GeomRealCopyWrapper& holder);
    // Splits one virtual edge at ascending positions (tol NaN: the edge length times the
    // resolution tolerance), appending -1 to vertexOrigins per new real vertex and the cut real
    // edge to edgeOrigins per new real edge; then takes the holder's copy as the real geometry.
    // endVertices: a position within tol of an end uses the end vertex. An edge outside the
    // virtual edges or a position as above is refused with "Internal_geometry_error", positions
    // less than tol / 2 apart with "Partitioning_vertices_coincide", before the edge changes.
    void partitionEdgeFromParam(int edge, const std::vector<double>& positions, bool endVertices,
                                GeomRealCopyWrapper& holder, std::vector<int>& vertexOrigins,
                                std::vector<int>& edgeOrigins, double tol);
};

// The mixin of a virtual object of space dimension 2 or 3; anything else is refused with
// "Internal_geometry_error" and "Virtual geometry object expected". The shared form shares
// ownership.
TQGEOM_API GeomVirtual& geomvirtual_cast(Geom& geom);
TQGEOM_API const GeomVirtual& geomvirtual_cast(const Geom& geom);
TQGEOM_API std::shared_ptr<GeomVirtual> geomvirtual_cast(std::shared_ptr<Geom>& geom);
