#pragma once

#include "tqgeom/domadj.h"
#include "tqgeom/geomassembly.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/tqgeom_export.h"
#include "tqgeom/virtualentity.h"
#include "tqutil/serializable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class EdgePolygon;
class Geom;
class GeomVirtual;
class Geom3;
class Sparse;
namespace vnvec {
class TqBoolVector;
}

namespace vngeom {

// The zone of a full entity list an inserted entity goes to.
enum class EntityType : int { Physics = 0, MeshControl = 1, Ignored = 2 };

// The checked selections of one virtual operation. Per-entity arrays hold 1 for a selected mesh
// entity; index lists hold the key's indices unchanged.
struct TQGEOM_API VirtualOpSelection {
    bool hasIgnoVtx = false;
    std::vector<int> ignoVtx;
    bool hasIgnoEdg = false;
    std::vector<int> ignoEdg;
    bool hasIgnoFac = false;
    std::vector<int> ignoFac;
    bool hasCollEdg = false;
    std::vector<int> collEdg;
    bool hasCompEdg = false;
    std::vector<int> compEdg;
    bool hasCompFac = false;
    std::vector<int> compFac;
    bool hasCompDom = false;
    std::vector<int> compDom;
    int keepVtx = -1;
    int removeVtx = -1;
    std::vector<int> mergEdgKeep;
    std::vector<int> mergEdgRemove;
    bool hasCollFac = false;
    std::vector<int> collFac;
    bool hasCollFacRegions = false;
    std::vector<int> collFacRegions;
    double collFacToVtxTol = 0;
    double collFacNarrowTol = 0;
    bool ignoreAdjacent = false;
    bool ignoreMerged = false;
    bool keepForMesh = false;

    // Moves collEdg and compEdg to a new edge numbering of count edges; map gives per old edge
    // its new index, -1 dropping it.
    void remapSelection(const std::vector<int>& map, int count);
    // The same for compFac.
    void remapFaceSelection(const std::vector<int>& map, int count);
    // Whether some entry of ignoEdg (ignoVtx) is still 1.
    void updateHasIgnoEdg();
    void updateHasIgnoVtx();
};

// How every vertex, edge, face and domain of a virtual geometry is made of the entities of its
// real geometry: per dimension (0 .. sdim) the current and the full entity lists and the index
// maps. The full list of a dimension holds the physics entities, then the mesh-control entities,
// then trailing ignored entries. Used by one thread at a time; queries check no dimension or
// virtual index except where said.
class TQGEOM_API VirtualTopo : public vnbase::Serializable {
public:
    // Types of the members.
    using EntList = VirtualEnt::EntList;
    using RealEntList = VirtualEnt::RealEntList;
    // Groups of (entity index, direction) pairs; also chains of edges.
    using Groups = DomAdj::EdgeLoops;
    using EntityType = vngeom::EntityType;
    // Per dimension, per result real entity of a Boolean operation, the (input number, input
    // real entity) pairs that became it.
    using SourceLists = std::vector<std::vector<std::vector<std::pair<int, int>>>>;

    // Construction, counts, index queries and orientation: virtualtopo.cpp.
    // Empty: sdim -1, version 1.
    VirtualTopo();
    // Every per-dimension container sized for sdim, every element empty or 0; no full-mesh map.
    explicit VirtualTopo(int sdim);
    // A copy of the maps, sets and counts with a clone of every entity; version -1, not
    // modified, no full-mesh map.
    VirtualTopo(const VirtualTopo& other);
    VirtualTopo& operator=(const VirtualTopo& other);
    ~VirtualTopo() override;
    // An exact copy to put back after a refused operation: the version, the modified flag and the
    // full-mesh maps are kept. It shares the entity objects until this topology first changes one
    // in place (detachSavedCopies); then it takes clones, entries shared by the current and the
    // full lists staying shared.
    std::shared_ptr<VirtualTopo> savedCopy();
    std::string getClassID() const override;
    // One real entity per real entity of each dimension, the same objects in both lists.
    void initFromReal(const Geom& real);
    // Never initialised.
    bool isEmpty() const;
    int getNumEnt(int d) const;
    // One more than the last entry of the full list that is not ignored.
    int getNumMeshEnt(int d) const;
    int getNumPhysicsEnt(int d) const;
    int getNumRealEnt(int d, int i, bool withCollapsed) const;
    int getNumKeptRealEnt(int d, int i, bool withCollapsed) const;
    // Append the entity's (real index, orientation) pairs to out.
    void getRealEnt(int d, int i, RealEntList& out, bool withCollapsed) const;
    void getKeptRealEnt(int d, int i, RealEntList& out, bool withCollapsed) const;
    // False only for a plain real entity.
    bool isVirtualEnt(int d, int i) const;
    // The real index that represents current entity i; -1 outside the list.
    int getRealVtxIx(int i) const;
    int getRealEdgIx(int i) const;
    int getRealFacIx(int i) const;
    int getRealDomIx(int i) const;
    // The virtual index of real entity r, -1 when it is removed.
    int getVirtualEntIx(int d, int r) const;
    bool isRemoved(int d, int r) const;
    // Removed, and for edges and faces not by collapse.
    bool isIgnored(int d, int r) const;
    bool hasMeshControl(int d, int i) const;
    // Sets the bit of every real entity with a virtual entity; clears nothing.
    void markRealEntWithVirtual(int d, vnvec::TqBoolVector& bits) const;
    // Appends the removed real entities in ascending order.
    void getRemovedRealEnts(int d, std::vector<int>& out) const;
    // The orientation of real edge (face) r inside its virtual edge (face);
    // "TOLVEX_assertion_failure" for a real entity that no current virtual entity holds.
    Direction getRealEdgDirection(int r) const;
    Direction getRealFacDirection(int r) const;
    // Per real vertex the real index of the kept vertex of the merged vertex that holds it, -1
    // for a vertex of no merged vertex; with includeIgnored also through trailing ignored entries.
    void getMergedVtxKeptVtx(bool includeIgnored, std::vector<int>& out) const;
    // getMergedVtxKeptVtx with ignored entries.
    std::vector<int> getRealVtxToVirtual() const;
    // Per real entity its position in the full list, -1 for none; with includeIgnored a removed
    // one is also found in the trailing ignored entries.
    std::vector<int> getRealToVirtualIndices(int d, bool includeIgnored) const;
    // Reverse the full list's edge or face entity i in the real geometry.
    void swapEdgOrient(int i, GeomReal& real);
    void swapFacOrient(int i, Geom3& real);

    // Record and entity texts: virtualtoporecord.cpp.
    // Writes record version 5: the full lists as entity texts, the collapsed sets and the
    // physics counts. A "compat" naming a format without virtual geometry is refused with
    // "Internal_geometry_error" before anything is written.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Reads a record of version 0 to 5 into a topology on which initFromReal has run.
    void deserializeRaw(ISerialStream& in) override;
    // The token text of full entry i of dimension d.
    std::string getEntityText(int d, int i) const;
    // Full entry i of dimension d read from its token text; a text that breaks the grammar
    // fails with "Error_parsing_file".
    void setEntityFromText(int d, int i, const std::string& text);

    // Operation parsing: virtualtopoparse.cpp.
    // Reads and checks the operation keys against the full mesh adjacency and the virtual one;
    // the first refused value throws, sel then partly filled.
    void parseOperation(const vnbase::Prop& prop, const DomAdj& meshAdj, const DomAdj& virtAdj,
                        VirtualOpSelection& sel) const;
    // Whether edge e, with its face (domain) lists in both adjacencies, carries no mesh control.
    bool isEdgeFreeOfMeshControl(int e, const DomAdj::AdjList& meshUp, const DomAdj::AdjList& virtUp) const;

    // Mesh control: virtualtopomeshcontrol.cpp.
    // Whether entity i of dimension d (domains from 0) touches a mesh-control entity: it, or for
    // d below sdim an entity of d + 1 it bounds, stands for two or more mesh-geometry entities,
    // or it or one of its lower entities has more neighbours in full, the mesh geometry's
    // adjacency, than in phys, the physics one. An entity outside the adjacency is refused with
    // "Internal_geometry_error".
    bool touchesMeshControl(int d, int i, const DomAdj& phys, const DomAdj& full) const;

    // Collapse checks: virtualtopocollapsecheck.cpp.
    // Collapse of edges and faces. phys is the adjacency without mesh-control entities, full the
    // full mesh geometry's, real the real geometry's; flags hold 1 for a collapsing entity.
    // Whether edge e may collapse: it touches no mesh control (else, with throwIfTouching,
    // "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_control_entities"
    // with "Edge"), it has two different vertices and no other edge between them stays.
    bool checkMeshControlForCollapse(int e, const std::vector<int>& flags, const DomAdj& phys, const DomAdj& full,
                                     bool throwIfTouching) const;
    // Checks the planned collapse (an edge flagged 1 and not undone): every face (2D: domain)
    // keeps two boundary edges or collapses cleanly, marked in entityFlags, and no remaining
    // edge becomes closed. With report an invalid result throws
    // "The_operation_resulted_in_an_invalid_geometry"; without, the edges to undo join undone.
    // True when some entity collapses completely.
    bool checkCollapseResult(const std::vector<int>& edgeFlags, const DomAdj& phys, const DomAdj& full, bool report,
                             std::vector<int>& entityFlags, std::set<int>& undone) const;

    // Edge and face collapse, vertex and edge merges: virtualtopocollapse.cpp.
    // Plans the collapse of the flagged edges, or with two vertices given (else -1) the merge of
    // the second into the first across their one common edge: edges that cannot collapse are
    // unflagged, vertexGroups gets one group per result vertex (kept vertex first), edgeChains
    // one chain per result edge, topFlags the vanishing top entities. False, nothing planned,
    // when no edge is left. The topology is not changed.
    bool collapseEdg(int vertex1, int vertex2, const GeomVirtual& geometry, const DomAdj& phys, const DomAdj& full,
                     const DomAdj& real, std::vector<int>& edgeFlags, std::vector<int>& topFlags,
                     bool& entitiesCollapsed, Groups& vertexGroups, Groups& edgeChains) const;
    // Applies a planned edge collapse; face and top flags name the entities that vanish.
    void collapseEdges(const Groups& vertexGroups, const Groups& edgeChains, const std::vector<int>& edgeFlags,
                       const std::vector<int>& faceFlags, const std::vector<int>& topFlags);
    // Applies a planned face collapse: merged edges, collapsed faces, regrouped faces.
    void collapseFaces(const Groups& edgeGroups, const Groups& faceGroups, const std::vector<int>& faceFlags,
                       const std::vector<int>& topFlags);
    // Appends to every group of several vertices the trailing ignored vertex entries that the
    // collapse contracts into it, ascending: those reached from its members through real edges
    // collapsed before or under an edge flagged 1. An ignored vertex inside a remaining edge stays.
    void addIgnoredVerticesToGroups(const DomAdj& phys, const DomAdj& real, const std::vector<int>& edgeFlags,
                                    Groups& groups) const;
    // Rebuild the full vertex (edge) list from the groups: a group of several becomes a merged
    // entity of its members, the first kept. Sets modified.
    void mergeVertices(const Groups& groups);
    void mergeEdges(const Groups& groups);
    // Every entry flagged 1 becomes a collapsed entity, its real entities collapsed. Sets modified.
    void collapseEntities(int d, const std::vector<int>& flags);
    // Records the real entities of full entry i (collapsed children left out) as collapsed.
    void addToCollapsedSet(int d, int i);

    // Consistency: virtualtopoconsistency.cpp.
    // Throws "TOLVEX_assertion_failure" with a detail naming the first broken rule of a valid
    // topology, read against real, the real geometry's adjacency: on the current lists, the real
    // vertices of a vertex are joined by collapsed real edges or faces; every edge keeps a real
    // edge, starts and ends at vertices, runs through none between two kept real edges, and has
    // both ends on one vertex only where its real chain is closed; every real entity is held by
    // an entry of the full lists (collapsed parts included) or by a collapsed set. For tests: no
    // operation runs it.
    void checkConsistency(const DomAdj& real) const;

    // Ignorable entities: virtualtopoignorable.cpp.
    // Whether vertex v may disappear between its two edges (or has none); with
    // skipMeshKeepEdges its mesh-keep edges are not counted.
    bool isIgnorableVtx(int v, bool skipMeshKeepEdges, const DomAdj& full, const DomAdj& phys) const;
    // Whether a vertex of an ignored edge may disappear too: at most one remaining edge, a short
    // one, or two meeting at a kink of at most pi / 8. vEdges are its edges in the full adjacency.
    bool isIgnorableAdjacentVtx(const std::vector<std::shared_ptr<EdgePolygon>>& polygons, int v,
                                const std::vector<int>& edgeFlags, const DomAdj::AdjList& vEdges, int vPhysEdgeCount,
                                int numPhysEdges, bool keepForMesh) const;
    // Clear the flags of the edges (faces) that cannot be ignored: those on a boundary, between
    // more than two entities, and with checkMeshGeometry those split in the mesh geometry.
    void filterIgnorableEdges(const DomAdj& full, const DomAdj& phys, const std::vector<int>& meshKeepFlags,
                              std::vector<int>& edgeFlags, bool keepForMesh, bool checkMeshGeometry) const;
    void filterIgnorableFaces(const DomAdj& full, std::vector<int>& faceFlags, bool keepForMesh,
                              bool checkMeshGeometry) const;

    // Composite groups: virtualtopogrouping.cpp.
    // The connected groups of the upper entities joined across lower entities flagged 1 (the
    // excluded upper entities join nothing), in increasing order; slots gets one entry per
    // component or, with perEntitySlots, per upper entity (-1 but at a component's first member).
    // False when no lower flag is 1.
    bool getCompositeComponents(const DomAdj::AdjLists& lowerToUpper, const DomAdj::AdjLists& upperToLower,
                                const std::vector<int>& exclude, const std::vector<int>& lowerFlags,
                                bool perEntitySlots, std::vector<int>& slots,
                                std::vector<std::vector<int>>& components) const;
    // The faces (2D: domains) joined across flagged edges, one group per slot, each walked from
    // its first member with consistent directions; a ring that cannot be oriented is refused.
    bool getCompositeEnt2DGroups(const DomAdj& adj, const std::vector<int>& meshKeepFlags,
                                 const std::vector<int>& edgeFlags, Groups& out, bool perEntitySlots) const;
    // The domains joined across flagged faces, one group per slot.
    bool getCompositeDom3DGroups(const DomAdj& adj, const std::vector<int>& faceFlags, Groups& out,
                                 bool perEntitySlots) const;
    // Along when faces f1 and f2 run through their edge in opposite senses.
    static Direction getRelativeOrientation(int f1, int f2, const DomAdj::AdjList& edgeFaces);

    // Composite entities: virtualtopocomposite.cpp.
    // Joins the physics edges through their flagged vertices (raised here between two selected
    // edges, kept only where ignorable) into chains: without keepForMesh each chain becomes one
    // composite edge and the vertices ignored entries; with it the vertices and the further chain
    // members move behind the physics entities for the mesh. edgeMap sends every full edge to its
    // chain. Sets modified.
    void compositeEdg(const DomAdj& full, const DomAdj& phys, const std::vector<int>& edgeSel,
                      std::vector<int>& vtxFlags, std::vector<int>& edgeMap, std::vector<int>& vtxMap, Groups& chains,
                      bool keepForMesh);
    // Joins the faces (2D: domains) across their flagged edges (raised here between two selected
    // ones); with ignoreAdjacent also flags the vertices those edges leave without purpose. False,
    // the lists unchanged, when no edge stays flagged. Sets modified.
    bool compositeEnt2D(const std::vector<int>& sel, bool ignoreAdjacent,
                        const std::vector<std::shared_ptr<EdgePolygon>>& polygons, const DomAdj& full,
                        const DomAdj& phys, std::vector<int>& vtxFlags, std::vector<int>& edgeFlags,
                        std::vector<int>& edgeMap, Groups& groups, bool keepForMesh);
    // Joins the domains across their flagged faces; with ignoreAdjacent also flags the edges and
    // vertices of those faces left without purpose, geom measuring the face angles. False, the
    // lists unchanged, when no face stays flagged. Sets modified.
    bool compositeDom3D(const std::vector<int>& domSel, bool ignoreAdjacent, const Geom3& geom, const DomAdj& full,
                        const DomAdj& phys, std::vector<int>& vtxFlags, std::vector<int>& edgeFlags,
                        std::vector<int>& faceFlags, std::vector<int>& faceMap, Groups& groups, bool keepForMesh);

    // Entity lists and renumbering: virtualtopolists.cpp.
    // The old-to-new map over the mesh entries of the full list from per-entity flags: mode 0
    // the unflagged numbered in order and the flagged -1, mode 1 the flagged numbered after the
    // unflagged, mode 2 the unflagged in place and the flagged -1.
    void makeEntityMap(int d, const std::vector<int>& flags, std::vector<int>& map, int mode) const;
    // Moves the entities of the current or the full list through the map. In the current list
    // holes become placeholders (after the largest index with truncate) and the real-to-virtual
    // map is rebuilt; in the full list, which needs a compact map, every dropped entity becomes
    // an ignored entry before the older ones and leaves the physics count. Sets modified.
    void renumberEntities(int d, const std::vector<int>& map, bool inCurrent, bool truncate);
    // Replaces the list by one entity per group: the member itself, a composite of several, a
    // placeholder for none or for an index outside the list; the full list keeps its trailing
    // ignored entries, the current one rebuilds the real-to-virtual map. Sets modified.
    void groupEntities(int d, const Groups& groups, bool inCurrent);
    // Wraps every flagged entry of the full list, and its further mesh-geometry entities, as kept
    // for meshing; the entries flagged 1 leave the physics count.
    void markMeshKeep(int d, const std::vector<int>& flags);
    // With keepForMesh the full groups become the physics groups' first members, then their
    // further members, then the remaining mesh-control entries alone; without, the full groups
    // are ordered by the physics group their first member's entity belongs to.
    void regroupByPhysics(int d, const Groups& physicsGroups, Groups& fullGroups, bool keepForMesh) const;
    // Maps every real entity of the full or current list to the first entry that names it;
    // returns the number of entries read.
    int rebuildRealToVirt(int d, bool fromFull, bool withCollapsed);
    // Rebuilds from realToVirt the index the queries read; whoever changes realToVirt other than
    // through the methods here calls it afterwards.
    void indexRealToVirt();

    // Edge chains: virtualtopochains.cpp.
    // The chains of edges joined across removed vertices (with collapse flags, only across
    // collapsed edges), one per result edge, each member oriented along its chain; a closed loop
    // is split in two and the removed flags of its two split vertices cleared. With keepSlots
    // every edge taken into an earlier chain adds an empty chain.
    static void getEdgeChains(std::vector<int>& removed, const std::vector<int>& single,
                              const std::vector<int>& collapse, const DomAdj::AdjLists& vtxEdges,
                              const DomAdj::AdjLists& edgVtxs, Groups& chains, bool keepSlots);

    // Entity order and deleted entities: virtualtopoorder.cpp.
    // Orders the physics entries of the full list by their smallest kept real index with
    // collapsed entities, stably (entries without one last); map gets the new index of every
    // mesh entry. Sets modified.
    void sortEntities(int d, std::vector<int>& map);
    // Drops the entries of the full list whose real entities were all deleted (index -1) and
    // recounts the physics entries; map gets the new index of every old mesh entry, -1 for a
    // dropped one. An entry below the top dimension that lost only some is refused with
    // "Internal_geometry_error", the list unchanged.
    void removeDeletedEntities(int d, std::vector<int>& map);
    // The same for every dimension, maps sized sdim + 1.
    void removeDeletedEntities(std::vector<std::vector<int>>& maps);

    // Partitions: virtualtopopartition.cpp.
    // Inserts into the full list of dimension d: a physics entity at the end of the physics
    // zone (raising its count), a mesh-control entity before the trailing ignored entries, an
    // ignored one appended (wrapped as ignored unless it is). Another type is refused with
    // "Internal_geometry_error". Sets modified; the current list is not touched.
    void insertEntity(int d, const std::shared_ptr<VirtualEnt>& ent, EntityType type);
    // The entry of real entity r from the real-to-virtual map; with searchIgnored else the first
    // trailing ignored entry of the full list after the current list that names it; -1 for none.
    int findEntIx(int d, int r, bool searchIgnored, bool withCollapsed) const;
    // Re-expresses every entity in the new real entities: per dimension (an empty map leaves it
    // alone) per old real entity the (new index, direction) pieces it became. A split plain
    // entity above dimension 0 and a reversed one become composites; an entity object held by
    // several entries is rewritten once and stays shared; the collapsed sets follow. A
    // collapsed edge split in pieces is refused with "Unsupported_operation_on_virtual_geometry"
    // before anything changes. Leaves modified, the current lists and realToVirt to the caller.
    void applyPartitions(const std::vector<std::vector<DomAdj::EdgeChain>>& maps);
    void applyPartitionsForDim(int d, const std::vector<DomAdj::EdgeChain>& map);
    // Replaces full edge entry e by its entity cut at the parameters per real edge through the
    // holder's copy; the new vertices become ignored entries. flag: carried through a Boolean
    // operation. Empty maps are first filled with -1 over the current real counts. Sets modified
    // and the real counts.
    void partitionVertexEdge(int e, const std::map<int, std::vector<double>>& edgeParams, bool flag,
                             GeomRealCopyWrapper& holder, std::vector<int>& vertexMap, std::vector<int>& edgeMap);
    // Replaces full edge entry e by its pieces at relative arc-length positions: the first piece
    // in the entry, the others and the new vertices at the end of the physics zones, an ignored
    // vertex that a piece now ends at moved there as the entity it hides. flag: whether the first
    // and last position may fall on the end vertices. Empty maps are first filled with -1; a piece count that does not
    // fit the positions is refused with "TOLVEX_assertion_failure". Sets modified and the real
    // counts.
    void partitionEdgeFromParam(int e, const std::vector<double>& params, bool flag, GeomRealCopyWrapper& holder,
                                std::vector<int>& vertexMap, double tolerance, std::vector<int>& edgeMap);

    // Boolean operations, created entities: virtualtopocsgcreate.cpp.
    // Steps that carry the topology through a Boolean operation, run on the result topology
    // after the renumbered inputs were appended. inputMaps: per input, per dimension, per input
    // real entity, the result entities it became in order along it. adj is the result's real
    // adjacency. Refusals are "Unsupported_operation_on_virtual_geometry" with a detail, broken
    // invariants "TOLVEX_assertion_failure", both from "virtualtopo_csg"; nothing is undone.
    //
    // 3D: where some children of a merged edge were cut and others not, cuts the uncut ones'
    // result edges through the geometry's copy at the places opposite the cuts, rewrites the
    // input maps of the cut edges and returns the association from the result's real entities
    // to the repaired ones.
    std::shared_ptr<GeomAssoc> partitionMergedEdges(const std::vector<std::shared_ptr<VirtualTopo>>& inputs,
                                                    GeomRealCopyWrapper& geometry, GeomReal::MultiMapping& inputMaps);
    // 3D: refuses a collapsed face that the operation overlapped, cut or intersected in a way
    // the collapse cannot carry; rebuilds realToVirt of the edges, changes nothing else.
    void checkCollapsedFaces(const DomAdj& adj, const SourceLists& sources);
    // 3D: gives every created real edge an edge entity, grouped by equal virtual face sets.
    void addCreatedEdges(const DomAdj& adj, const GeomReal::MultiMapping& inputMaps);
    // bits sized to the real count of dimension d, set for the result entities no input became.
    void markCreatedRealEntities(int d, const GeomReal::MultiMapping& inputMaps, vnvec::TqBoolVector& bits) const;
    // Created domains become domain entities, alone or joined across ignored boundaries, or
    // collapsed ones when collapsed boundaries enclose them; with own the topology is first
    // partitioned by the single input map.
    void addCreatedDomains(bool own, GeomRealCopyWrapper& geometry, const GeomReal::MultiMapping& inputMaps);
    // Created real vertices without entry become physics, mesh-keep or ignored vertex entities.
    void addCreatedVertices(const DomAdj& adj, const GeomReal::MultiMapping& inputMaps,
                            const std::map<int, EntityType>& edgeTypes, const std::map<int, EntityType>& faceTypes);
    // The physics and the physics-or-mesh-control neighbours (dimension d) of a vertex with
    // their source sets; the outputs are emptied first.
    void classifyVertexNeighbours(int d, const DomAdj::AdjList& neighbours, const std::map<int, EntityType>& types,
                                  const std::vector<std::set<int>>& sources, std::set<int>& physics,
                                  std::map<int, std::set<int>>& physicsSources, std::set<int>& mesh,
                                  std::map<int, std::set<int>>& meshSources) const;
    // Whether vertex u must stay a vertex between its classified edges and faces.
    bool isVertexNeeded(int u, const std::set<int>& edges, const std::set<int>& faces,
                        const std::map<int, std::set<int>>& edgeSources, const std::map<int, std::set<int>>& faceSources,
                        const DomAdj& adj, bool meshMode) const;
    // Splits every virtual edge entry at its vertices whose type is not ignored, the pieces in
    // the entry's zone.
    void splitEdgesAtVertices(const std::map<int, EntityType>& types, const Array<int, 2>& edgVtx);

    // Boolean operations, split composites: virtualtopocsgsplit.cpp.
    // Per real entity of dimension d the zone of the first entry holding it (3D: every member
    // of a pair class in the class's zone); a merged-away vertex or edge among them is refused.
    void classifyRealEntities(int d, const std::vector<std::vector<int>>& classes,
                              std::map<int, EntityType>& types) const;
    // Every virtual entry of dimension d (2 or 3) split into the parts connected across real
    // entities of dimension d - 1 outside separating, the further parts at the end of its zone.
    void splitComposites(int d, const std::set<int>& separating, const DomAdj& adj);
    // 3D: the edges of mesh-control and ignored entries that border more than two physics faces
    // (two when isolated in one) count as physics edges, ignored entries move into the physics
    // zone, and composite faces are split along them.
    void promoteMeshControlEdges(const DomAdj& adj, const std::map<int, EntityType>& faceTypes,
                                 std::map<int, EntityType>& edgeTypes);
    // Ignored vertex entries that the result needs move into the physics zone and the virtual
    // edges through them are split.
    void restoreRemovedVertices(const DomAdj& adj, const Array<int, 2>& edgVtx,
                                const std::map<int, EntityType>& edgeTypes, const std::map<int, EntityType>& faceTypes,
                                const GeomReal::MultiMapping& inputMaps);
    // Ignored edge entries split at the inner vertices where their faces (with pair classes also
    // the faces of the edges' partners) or their domains change.
    void splitIgnoredEdges(const DomAdj& adj, const Array<int, 2>& edgVtx, const std::map<int, EntityType>& faceTypes,
                           const std::vector<int>& classOf, const std::vector<std::vector<int>>& classes);
    // 3D: ignored face entries split along inner edges between faces of different domains.
    void splitIgnoredFaces(const DomAdj& adj);

    // Boolean operations, overlapping entities: virtualtopocsgoverlap.cpp.
    // 3D: the vertices at every position of every merged edge joined into one merged vertex
    // where some are in none; groupMap numbers every vertex of a position by position.
    void groupCollapsedVertices(const Array<int, 2>& edgVtx, std::map<int, int>& groupMap);
    // 3D: every real edge joining two vertices of one group becomes a collapsed edge.
    void collapseJoiningEdges(const Array<int, 2>& edgVtx, const std::map<int, int>& groupMap);
    // In every dimension the entries holding the same real entities as another entry, or only
    // one real entity another holds too, are dropped; overlaps that cannot be resolved are
    // refused. realToVirt is left as it was.
    void removeOverlappingEntities();

    // Boolean operations, composition: virtualtopocsgcompose.cpp.
    // The pair tables of a grouping with imprint, per dimension 0 .. sdim - 1: per real entity
    // its class number, per class its members in ascending order.
    struct PairTables {
        std::vector<std::vector<int>> classOf;
        std::vector<std::vector<std::vector<int>>> classes;
    };
    // The zones of the result's real faces, edges and vertices during one composition.
    struct EntityTypes {
        std::map<int, EntityType> faces, edges, vertices;
    };
    // Carries the input topologies onto the result of a Boolean operation (group: a grouping,
    // with imprint the option set holds "pairs0", "pairs1" and in 3D "pairs2"; no inputs: a
    // solidify with the one map from the object before to after): appends the renumbered
    // inputs, then repairs what the operation cut, created, joined or paired. Returns the
    // association from the operation's result to the repaired one (the identity unless a 3D
    // step cut real edges, which also rewrites inputMaps). Sets modified; nothing is undone on
    // a refusal. The current lists are left to the caller.
    std::shared_ptr<GeomAssoc> composeCsg(const std::vector<std::shared_ptr<VirtualTopo>>& inputs,
                                          GeomRealCopyWrapper& geometry, bool group, bool imprint,
                                          const vnbase::Prop& options, GeomReal::MultiMapping& inputMaps);
    // Appends every full list of other (same sdim, already in this topology's real numbering)
    // zone by zone and unites the collapsed sets.
    void appendTopology(const VirtualTopo& other);
    // Merges other's full list of dimension d: own physics, other's physics, own mesh control,
    // other's mesh control, own ignored, other's ignored; the entities are shared.
    void appendEntities(int d, int otherPhysics, int otherMeshEnd, const EntList& other);
    // The last step of a grouping with imprint: pair classes that mix physics and ignored
    // members, or whose vertices (edges) see several physics neighbours, get their ignored
    // members promoted, and the edges and faces through them split.
    void promotePairClasses(GeomRealCopyWrapper& geometry, const Array<int, 2>& edgVtx, const PairTables& pairs,
                            EntityTypes& types);

    // Boolean operations, pair classes: virtualtopopairclasses.cpp.
    // Moves a trailing ignored entry of dimension d to the end of the physics zone; an entry
    // before the trailing ignored ones stays.
    void promoteToPhysics(int d, int index);
    // The pair classes of dimension d over n real entities from the pairs in options; returns
    // their count. Pair information outside the entities is "Internal_geometry_error".
    static int readPairClasses(int d, int n, const vnbase::Prop& options, std::vector<int>& classOf,
                               std::vector<std::vector<int>>& classes);
    // Real entities of dimension d that the imprint created get entities shaped like their
    // partners' in another part of the result assembly.
    void imprintPairClasses(int d, GeomRealCopyWrapper& geometry, const std::vector<std::vector<int>>& classOf,
                            const std::vector<std::vector<int>>& classes);

    // Maps of merged and collapsed entities: virtualtopomaps.cpp.
    // The maps below add to their outputs and never overwrite a key; adj is the real geometry's.
    // Merged-away real edge to (kept edge, relative direction), and every real vertex that a
    // merged edge or vertex joins to another to the representative of its group.
    void getMergedEntityMaps(const DomAdj& adj, std::map<int, int>& vertexMap,
                             std::map<int, std::pair<int, Direction>>& edgeMap) const;
    // Collapsed real edge to the vertex its connected group contracts to: a representative
    // (value of vertexMap) it touches, else the image of a mapped vertex it touches, else none.
    // A collapsed edge without two vertices is refused with "TOLVEX_assertion_failure".
    void getCollapsedEdgeVertices(const DomAdj& adj, const std::map<int, int>& vertexMap,
                                  std::map<int, int>& out) const;
    // Merged-away real edge to (its current virtual edge, or -1 in a trailing ignored entry;
    // kept edge; relative direction).
    void getMergedRealEntityPairs(std::map<int, std::tuple<int, int, Direction>>& pairMap) const;
    // The start and end vertices of every member of the merged positions of all full edge
    // entries, or of full entry entry.
    void getMergedEdgeVertices(const Array<int, 2>& edgVtx, std::set<int>& out) const;
    void addMergedEdgeVertices(int entry, const Array<int, 2>& edgVtx, std::set<int>& out) const;
    // Replaces out by the members at the position of real edge e in its current virtual edge,
    // directions relative to e (e itself +1; e alone at an unmerged position). An edge without
    // current entry or at no position is refused with "TOLVEX_assertion_failure".
    void getEdgePositionMembers(int e, std::vector<std::pair<int, Direction>>& out) const;
    // getEdgePositionMembers at a merged position; an unmerged one is refused with
    // "TOLVEX_assertion_failure", out unchanged.
    void getMergedEdgePartners(int e, std::vector<std::pair<int, Direction>>& out) const;

    // Mesh geometry: virtualtopomeshgeom.cpp.
    // The two presentations of the topology: the full mesh geometry (every physics and
    // mesh-control entity) and the physics geometry (mesh-control entities joined into their
    // physics neighbours, physics entity i at index i in both).
    // Current lists = full lists without their ignored tails; the real-to-virtual maps rebuilt.
    void resetMeshGeometry();
    // The physics geometry: buildMeshGeometry without selections, trimmed to the physics counts.
    void updateMeshGeometry(GeomVirtual& geom);
    // Rebuilds the current lists from the full ones, joining the mesh-control entities of each
    // dimension below sdim except those listed in sel[d] (indices outside the list are passed
    // over); geom answers the full-mesh adjacency. Without any selection also geomToMeshGeom and
    // fullMeshMap. With trimToPhysics the lists end at the physics counts.
    void buildMeshGeometry(const std::vector<std::vector<int>>& sel, bool trimToPhysics, GeomVirtual& geom);
    // Whether the current lists must be rebuilt: modified (then cleared), mesh-control entities
    // present, or a current list not the full one.
    bool isMeshGeometryOutdated();
    // No mesh-control entity and every current list the full one: a copy that is not modified
    // keeps its lists through useFullMeshGeometry.
    bool meshGeometryIsFull() const;
    // Some current list differs in length from its full list without ignored tail.
    bool meshGeometryDiffers() const;
    // Copies of the maps of dimension d: cleared when the topology never built one, a dimension
    // outside them refused with "Unsupported_dimension".
    void getGeomToMeshGeom(int d, std::map<int, std::vector<int>>& out) const;
    void getMapToFullMesh(int d, std::map<int, std::vector<int>>& out) const;
    // numReal[d] of every counted dimension from the real geometry.
    void setRealEntityCounts(const GeomReal& real);
    // The full-mesh entities of every current entity of dimension d, from the entities of d - 1
    // that the current list ignores and the full-mesh adjacency; "Internal_geometry_error" when
    // they do not join the full-mesh entities into the current ones one to one.
    void buildFullMeshMap(int d, const DomAdj& fullAdj);
    // Every current list = its full list up to the first ignored entry, the same entity objects.
    void copyFullToCurrent();
    // Completes a record read into this topology: old 3D edge entries checked, the physics
    // geometry built and, for a 3D record of version 0, the collapsed sets rebuilt.
    void convertLegacyFaces(GeomVirtual& geom);

    // Real-entity maps: virtualtoporealmaps.cpp.
    // The signed incidence of the mesh entries of dimension d (rows) on the real entities
    // (columns), collapsed ones left out; at the top dimension row and column 0 the outside.
    void getRealToVirtAssoc(int d, Sparse& out) const;
    // Every real index held by the full lists and the collapsed sets through maps[d]; an index
    // missing from its map becomes -1 (dropped from a collapsed set); realToVirt follows.
    void renumberRealEntities(const std::vector<std::map<int, int>>& maps);

    // Extraction and deletion: virtualtopoextract.cpp.
    // Extraction, deletion and assembly parts. Label lists are overwritten with one list per
    // dimension; at the top dimension indices count from 1, and extraction and deletion lead
    // with 0 for the exterior. Adjacency lists are read without void regions.
    //
    // A new topology of the selected entities of dimension dim (indices into fullEnts with
    // fullMesh, else into ents; domains from 0) and everything below them in adj's numbering;
    // labels new-to-old, every dimension ascending, the ignored entries taken along by the
    // completion not listed. An index outside its list is refused with "Invalid_entity_number"
    // before anything is built. The source is unchanged.
    std::shared_ptr<VirtualTopo> extractEntities(int dim, const std::vector<int>& sel, bool fullMesh,
                                                 const std::shared_ptr<DomAdj>& adj,
                                                 const std::shared_ptr<DomAdj>& realAdj,
                                                 std::vector<std::vector<int>>& labels) const;
    // Clones of the selected entries, one bit vector per dimension from 0, in ascending order;
    // with fullMesh the selection is completed first (mode 0) and only copies from the physics
    // zone count as physics, without it every copy does. The collapsed sets are rebuilt, with the
    // source's collapsed real entities that the copied merged vertices need (realAdj given); the
    // current lists, maps and real counts are left to the new owner.
    std::shared_ptr<VirtualTopo> copySelectedEntities(std::vector<vnvec::TqBoolVector>& sel, bool fullMesh,
                                                      const std::shared_ptr<DomAdj>& realAdj) const;
    // Sets the bits of the ignored entries of the dimensions below the highest selected one that
    // go with the selection: mode 0 (extraction) those touching it or across selected
    // entities, mode 1 (deletion) those with only deleted entities around. A real entity next
    // to the selection without entry is refused with "Internal_geometry_error".
    void addAdjacentIgnoredEntities(std::vector<vnvec::TqBoolVector>& del, const std::shared_ptr<DomAdj>& realAdj,
                                    int mode) const;
    // Drops the marked entries of fullEnts (bit vectors per dimension, lengthened to the lists
    // and completed, mode 1), lowering the physics counts; labels new-to-old over the kept
    // entries below the mesh count. A marked entry below the domains that bounds a used real
    // entity of a remaining ignored entry one dimension up leaves the mesh entries all the same
    // but stays, whole, as an ignored entry at the end of its list. adjFull is not read. Sets
    // modified.
    void deleteEntities(std::vector<vnvec::TqBoolVector>& del, const std::shared_ptr<DomAdj>& adjFull,
                        const std::shared_ptr<DomAdj>& realAdj, std::vector<std::vector<int>>& labels);
    // A copy for part part of an assembly with numFiniteVoids finite voids whose map gives per
    // dimension (domains: finite voids, exterior, then domains) the (part, number in the part)
    // of each assembly entity: real indices renumbered into the part, entries of other parts
    // dropped, real counts those of the part, no mesh maps; labels old-to-new over the mesh
    // entries, -1 for a dropped one. An entry below the top dimension in two parts, or a map
    // without the dimensions or voids, is refused with "Internal_geometry_error".
    std::shared_ptr<VirtualTopo> extractPart(int part, int numFiniteVoids, const GeomAssembly::Ass2PartIx& assemblyMap,
                                             std::vector<std::vector<int>>& labels) const;
    // Unused real entities. used[d]: the real entities of dimension d that some entry needs,
    // ascending, 1-based at the top dimension (bit form: one bit per real entity). Dimensions are
    // decided from the top down: an ignored entry below the top counts when one of its real
    // entities touches a used real entity of the dimension above; ignored domain entries count
    // not; the members of the collapsed sets count; a trailing ignored entry with some of its
    // real entities counted counts whole. A real index outside the counts is refused with
    // "Internal_geometry_error".
    void getUsedRealEntities(const DomAdj& realAdj, std::vector<std::vector<int>>& used) const;
    void markUsedRealEntities(const DomAdj& realAdj, std::vector<vnvec::TqBoolVector>& used) const;
    // Replaces every top-dimension entry that names a real domain more than once by the real
    // domain, or by a composite of the distinct ones ascending, all along.
    void simplifyDomainEntities();
    // Drops the trailing ignored entries of dimension d whose real entities are all gone (-1); one
    // that lost only some is refused with "Internal_geometry_error", the list unchanged.
    void purgeIgnoredEntities(int d);
    // Appends an ignored entry of its own for every real entity of dimension d below count that
    // no entry holds (collapsed parts included) and no collapsed set lists.
    void holdUnheldRealEntities(int d, int count);

    // Data: per dimension the current and full entity lists, the maps, the collapsed sets and the counts.
    int sdim = -1;
    // Per dimension, real entity to the current entity that holds it; a real entity without a
    // key is removed.
    std::vector<std::map<int, int>> realToVirt;
    std::vector<EntList> ents;
    std::vector<EntList> fullEnts;
    int version = 1;
    // Element d - 1: the real entities of dimension d that disappeared by collapse.
    std::vector<std::set<int>> collapsed;
    std::vector<int> numReal;
    std::vector<int> numPhysics;
    std::vector<std::map<int, std::vector<int>>> geomToMeshGeom;
    std::vector<std::map<int, std::vector<int>>> fullMeshMap;
    bool modified = false;

private:
    // Construction, counts, index queries and orientation: virtualtopo.cpp.
    // Makes index the real-to-virtual index of dimension d and brings realToVirt[d] in step,
    // changing only the keys whose entry changed.
    void setRealToVirt(int d, std::vector<int> index);
    // Gives every saved copy that still shares entity objects its own clones; run by every
    // method that changes an entity in place.
    void detachSavedCopies();
    // Replaces every entity by a clone, an object in both lists by one clone.
    void cloneEntities();
    Direction realDirection(int d, int r) const;
    // Whether entity i of dimension d has mesh-geometry entities.
    bool hasMeshGeomEntry(int d, int i) const;

    // Record and entity texts: virtualtoporecord.cpp.
    // Reads a count and that many entity texts into the full list of dimension d.
    void readEntityList(ISerialStream& in, int d, bool oldMergedTag);

    // Ignorable entities: virtualtopoignorable.cpp.
    // Whether the edges e0 and e1 at v, mapped to physics edges, end at v without closing a loop
    // and (3D) bound the same faces.
    bool edgesMayJoinAt(int v, int e0, int e1, const DomAdj& phys) const;

    // Composite entities: virtualtopocomposite.cpp.
    // The flagged entities of dimension d - 1 become ignored (with keepForMesh mesh-keep) entries
    // and the groups the entities of dimension d; false, only the map made, unless joined.
    bool applyComposite(int d, bool joined, const Groups& physGroups, const std::vector<int>& lowerFlags,
                        std::vector<int>& lowerMap, Groups& groups, bool keepForMesh);
    // Raises the flag of every vertex of a flagged physics edge that may go with it.
    void flagAdjacentVertices(const std::vector<std::shared_ptr<EdgePolygon>>& polygons, const DomAdj& full,
                              const DomAdj& phys, const std::vector<int>& edgeFlags, std::vector<int>& vtxFlags,
                              bool keepForMesh) const;
    // Raises the flags of the edges and vertices of the flagged physics faces left without purpose.
    void flagAroundIgnoredFaces(const Geom3& geom, const DomAdj& full, const DomAdj& phys,
                                const std::vector<int>& faceFlags, std::vector<int>& edgeFlags,
                                std::vector<int>& vtxFlags, bool keepForMesh) const;
    // Whether edge e of a flagged face separates no two remaining faces, or two that meet flat.
    bool edgeBecomesPurposeless(int e, const Geom3& geom, const DomAdj& full, const DomAdj& phys,
                                const std::vector<int>& faceFlags, bool keepForMesh) const;
    // The mesh face of face that touches edge e in the full adjacency, face itself without one.
    int meshFaceAtEdge(int face, int e, const DomAdj& full) const;

    // Entity order and deleted entities: virtualtopoorder.cpp.
    // Whether a full entry keeps its place once real indices may be -1: with none gone (or no
    // real entity), yes; with all gone, no; with only some gone, at the top dimension yes and
    // below it "Internal_geometry_error".
    static bool keepsRealEntities(const VirtualEnt& ent, bool topDimension);

    // Partitions: virtualtopopartition.cpp.
    // Moves the vertex entries of the partition's vertex entities into the physics zone.
    void placePartitionVertices(const EntList& vtxEnts, int oldNumVtx);
    // numReal of vertices and edges from the real geometry.
    void takeRealCounts(const GeomReal& real);

    // Boolean operations, created entities: virtualtopocsgcreate.cpp.
    // Boolean carry-through helpers: one component of created edges as entities of the zone; per
    // created-domain number its group across ignored boundaries (below 1: none); the two-edge
    // and the per-input face tests of isVertexNeeded; the non-ignored virtual faces at edge e.
    void insertCreatedEdgeChain(const DomAdj& adj, const std::set<int>& members, EntityType zone);
    std::vector<int> createdDomainGroups(const Geom& real, const std::vector<int>& createdNumber, int count) const;
    bool twoEdgesNeedVertex(const std::set<int>& edges, const std::map<int, std::set<int>>& edgeSources,
                            const DomAdj& adj, bool meshMode, std::set<int>& notPhysics) const;
    bool facesOfInputsNeedVertex(const std::set<int>& edges, const std::set<int>& faces,
                                 const std::map<int, std::set<int>>& faceSources, const DomAdj& adj) const;
    std::set<int> virtualFacesAtEdge(int e, const DomAdj& adj, bool meshMode, std::set<int>& notPhysics) const;

    // Boolean operations, split composites: virtualtopocsgsplit.cpp.
    // Every member in the zone of its pair class: physics with a physics member, else mesh
    // control with a mesh-control member, else ignored.
    static void classifyPairClass(const std::vector<int>& members, std::map<int, EntityType>& types);
    // Full entry k of dimension d becomes the first piece, the others go to the end of the zone.
    void replaceByPieces(int d, int k, const EntList& pieces, EntityType zone);
    // More than two physics faces among the typed faces, or two with the edge isolated in one.
    static bool bordersPhysicsFaces(const DomAdj::AdjList& faces, const std::map<int, EntityType>& faceTypes);
    // Whether the joint between the chain's edges a and b separates different neighbourhoods.
    bool neighbourhoodChanges(int a, int b, const DomAdj& adj, const std::map<int, EntityType>& faceTypes,
                              const std::vector<int>& classOf, const std::vector<std::vector<int>>& classes) const;
    // The entries of the typed, not ignored faces at edge e (with searchIgnored through findEntIx).
    std::set<int> typedFaceEntries(int e, const DomAdj& adj, const std::map<int, EntityType>& faceTypes,
                                   bool searchIgnored) const;
    // The virtual domains next to entity x of dimension d.
    std::set<int> topEntriesAt(int d, int x, const DomAdj& adj) const;

    // Boolean operations, overlapping entities: virtualtopocsgoverlap.cpp.
    // Merges the vertices of one merged-edge position where some are in no merged vertex.
    void mergePositionVertices(const std::vector<int>& position, const std::map<int, std::vector<int>>& holders,
                               std::vector<int>& kept);
    void removeOverlappingEntitiesOf(int d);

    // Boolean operations, composition: virtualtopocsgcompose.cpp.
    // The steps of a composition with inputs after the pair classes are read.
    void repairAfterCsg(const DomAdj& adj, GeomRealCopyWrapper& geometry, bool group,
                        const GeomReal::MultiMapping& inputMaps, const PairTables& pairs);
    bool pairClassNeedsPromotion(int f, const std::vector<int>& members, const DomAdj& adj, const PairTables& pairs,
                                 const EntityTypes& types, int physics, int meshEnd) const;
    // Adds, once per pair class of the physics neighbours of dimension d, the smallest entry of
    // the class; returns the number of physics neighbours.
    int addClassEntries(int d, const DomAdj::AdjList& neighbours, const std::map<int, EntityType>& types,
                        const PairTables& pairs, std::set<int>& out) const;

    // Boolean operations, pair classes: virtualtopopairclasses.cpp.
    // What the imprint of one dimension reads.
    struct ImprintContext {
        int d;
        const std::vector<std::pair<int, int>>& partOf;
        const std::vector<int>& classOf;
        const std::vector<std::vector<int>>& classes;
        const std::map<int, Direction>& directions;
    };
    void imprintPairClass(const ImprintContext& context, const std::vector<int>& members);
    // The entities of imprinted entity x, shaped like the representative's reals.
    static EntList imprintedEntities(const ImprintContext& context, int x, const RealEntList& reals);

    // Extraction and deletion: virtualtopoextract.cpp.
    // Clears the collapsed sets of edges (3D: and faces) and refills them from the full lists.
    void rebuildCollapsedSets();
    // After a deletion or on an extracted copy, given the collapsed sets of the topology before
    // (the source's): drops from every merged vertex the real vertices but the kept one that no
    // remaining edge's real edges end at (a merged vertex left with one becomes it), and keeps
    // collapsed the real edges (3D: and faces) whose real vertices all lie in remaining merged
    // vertices, though no remaining entry holds them.
    void keepMergedVerticesJoined(const std::vector<std::set<int>>& collapsedBefore, const DomAdj& realAdj);
    // Appends to the full list of its dimension, from the top down, as an ignored entry, each
    // entry dropped by a deletion (dropped[d] per dimension below the faces of 3D, the edges of
    // 2D) that bounds a used real entity of an ignored entry one dimension up.
    void keepBoundsOfIgnored(std::vector<EntList>& dropped, const DomAdj& realAdj);
    // Per real entity of dimension d below count whether an entry of the full list holds it,
    // collapsed parts included, or a collapsed set lists it.
    std::vector<char> heldRealEntities(int d, int count) const;

    // The saved copies made from this topology that may still share its entity objects.
    std::vector<std::weak_ptr<VirtualTopo>> sharingCopies;
    // realToVirt per dimension as one entry per real entity, -1 for none (entries beyond the
    // end are -1 too), kept in step with it: what the queries read.
    std::vector<std::vector<int>> realToVirtIndex;
};

// "Vertex", "Edge", "Face" (sdim 3) or "Domain" (sdim 2; empty for another sdim), "Domain"
// above; with lowerFirst the first letter lower-cased.
TQGEOM_API std::string entityTypeName(int sdim, int d, bool lowerFirst);
// The vertex of the list that survives a collapse: the smallest measure, then the smallest index.
TQGEOM_API int selectKeptVertex(const GeomVirtual& geometry, const std::vector<int>& vertices, const DomAdj& adj);
// One (measure, vertex) pair per listed vertex, the list emptied first: smaller for a vertex at
// sharp (3D) or branching edges, of higher degree than the others, or at a kink. edgeAngles,
// when given, keeps the largest face angle of each edge between two faces of adj (NaN until
// measured) for later calls on the geometry as it is.
TQGEOM_API void measureEdgeChainCollapse(const GeomVirtual& geometry, const std::vector<int>& vertices,
                                         const DomAdj& adj, vnvec::SmallSet<std::pair<double, int>, 4>& list,
                                         std::vector<double>* edgeAngles = nullptr);

// Resizes out to n sets (kept sets keep their members) and adds every input j to the set of
// each result entity of dimension d that inputMaps[j] names; a result entity outside 0 .. n - 1
// is refused with "TOLVEX_assertion_failure".
TQGEOM_API void collectSourceInputs(int d, int n, const GeomReal::MultiMapping& inputMaps,
                                    std::vector<std::set<int>>& out);

}  // namespace vngeom
