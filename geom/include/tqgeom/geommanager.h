#pragma once

#include "tqgeom/assocadjinfo.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/serializable.h"
#include "tqutil/vnhashmap.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Geom;
class GeomManager;
class GeomManagerProbe;

// Label of one branch of the paths that entity mapping follows through a graph node: the
// leading ID number of the node that made it (negative for strict matching) and an ordinal.
struct TQGEOM_API BranchId {
    int feature = 0;
    int ordinal = 0;
    friend auto operator<=>(const BranchId&, const BranchId&) = default;
};

// A map composed from one ancestor of a node during an entity-mapping walk: the ancestor's
// number in the query, the position of the mapped object in its query list (-1 in a node's
// cache), the branches met on the path and the map from the ancestor's entities.
struct TQGEOM_API AncestorMap {
    int ancestor = 0;
    int index = 0;
    std::vector<BranchId> branches;
    std::shared_ptr<vngeom::GeomAssoc> map;
};

// One node of the association graph: how one geometry object was made from its parents.
class TQGEOM_API AssocObject {
public:
    // parents receives, per history entry i, parentIds[history->getParentIndex(i)]; an empty
    // parentIds leaves the object without parents whatever the history holds. Parent IDs
    // without a history are refused with "TOLVEX_assertion_failure".
    AssocObject(int refCount, const std::shared_ptr<AssocHistory>& history,
                const std::vector<std::vector<int>>& parentIds, int keepInfo, const std::vector<int>& nEntities);
    // A history and an adjacency snapshot of its own (the maps inside stay shared), no ancestor maps.
    AssocObject(const AssocObject& other);
    AssocObject& operator=(const AssocObject&) = delete;

    int refCount;
    std::shared_ptr<AssocHistory> history;
    std::vector<std::vector<int>> parents;
    int keepInfo;
    std::vector<int> nEntities;
    std::shared_ptr<AssocAdjInfo> adjInfo;
    int visitMark = 0;
    int visitValue = -1;
    std::shared_ptr<std::vector<AncestorMap>> ancestorMaps;
};

// One undoable edit of the graph, immutable once made. Replaying records nothing.
class TQGEOM_API AssocOperation {
public:
    virtual ~AssocOperation() = 0;
    virtual void redo(GeomManager& manager) const = 0;
    virtual void undo(GeomManager& manager) const = 0;

protected:
    // The primitives of the replay; each refuses an edit the graph's state does not allow with
    // "TOLVEX_assertion_failure".
    // Stores object under id (adding the key when missing); the key must hold no present object.
    static void putIn(GeomManager& manager, const std::vector<int>& id, const std::shared_ptr<AssocObject>& object);
    // Stores null under id; the key must hold exactly object.
    static void takeOut(GeomManager& manager, const std::vector<int>& id, const std::shared_ptr<AssocObject>& object);
    static AssocObject& presentObject(GeomManager& manager, const std::vector<int>& id);
    static void appendParent(GeomManager& manager, const std::vector<int>& childId, const std::vector<int>& parentId,
                             const std::shared_ptr<vngeom::GeomAssoc>& map);
    static void removeLastParent(GeomManager& manager, AssocObject& object);
};

// Sign +1: object was put into the table under id; -1: it was taken out.
class TQGEOM_API AssocOpCreate : public AssocOperation {
public:
    AssocOpCreate(const std::vector<int>& id, const std::shared_ptr<AssocObject>& object, int sign);
    void redo(GeomManager& manager) const override;
    void undo(GeomManager& manager) const override;

    const std::vector<int> id;
    const std::shared_ptr<AssocObject> object;
    const int sign;
};

// The reference count of id changed by delta.
class TQGEOM_API AssocOpRefCount : public AssocOperation {
public:
    AssocOpRefCount(const std::vector<int>& id, int delta);
    void redo(GeomManager& manager) const override;
    void undo(GeomManager& manager) const override;

    const std::vector<int> id;
    const int delta;
};

// Sign +1: parentId with map was appended to the parents of id; -1: it was id's last parent and
// was taken off.
class TQGEOM_API AssocOpAddParent : public AssocOperation {
public:
    AssocOpAddParent(const std::vector<int>& id, const std::vector<int>& parentId,
                     const std::shared_ptr<vngeom::GeomAssoc>& map, int sign);
    void redo(GeomManager& manager) const override;
    void undo(GeomManager& manager) const override;

    const std::vector<int> id;
    const std::vector<int> parentId;
    const std::shared_ptr<vngeom::GeomAssoc> map;
    const int sign;
};

// The parents and history of id were cleared; the fields keep what they were.
class TQGEOM_API AssocOpClearParents : public AssocOperation {
public:
    AssocOpClearParents(const std::vector<int>& id, const std::vector<std::vector<int>>& savedParents,
                        const std::shared_ptr<AssocHistory>& savedHistory);
    void redo(GeomManager& manager) const override;
    void undo(GeomManager& manager) const override;

    const std::vector<int> id;
    const std::vector<std::vector<int>> savedParents;
    const std::shared_ptr<AssocHistory> savedHistory;
};

// The edits recorded while the graph was at one version, in the order they were applied.
struct TQGEOM_API AssocVersion {
    std::vector<std::shared_ptr<AssocOperation>> operations;
    bool released = false;

    // Every operation's redo, first to last.
    void redo(GeomManager& manager) const;
    // Every operation's undo, last to first.
    void undo(GeomManager& manager) const;
};

// The association graph of the geometry objects of one model, keyed by assoc ID. A key is never
// erased: an object taken out leaves a null object under its ID, which every query treats as
// absent. One thread at a time.
class TQGEOM_API GeomManager : public vnbase::Serializable {
public:
    using ObjectTable = VnHashMap<std::shared_ptr<AssocObject>, std::vector<int>>;

    // Construction and the object table: geommanager.cpp.
    GeomManager();
    // The present objects of other, each copied; version 0 alone, so nothing of other's history
    // can be undone.
    GeomManager(const GeomManager& other);
    GeomManager& operator=(const GeomManager&) = delete;
    ~GeomManager() override;
    std::string getClassID() const override;
    const ObjectTable& getObjects() const { return objects; }
    int getVisitStamp() const { return visitStamp; }
    const std::map<int, AssocVersion>& getVersions() const { return versions; }
    int getCurrentVersion() const { return currentVersion; }
    bool hasAssoc(const std::vector<int>& id) const;
    // "TOLVEX_assertion_failure" for an ID that is not present.
    const std::vector<std::vector<int>>& getParents(const std::vector<int>& id) const;
    // The present object of the ID; "TOLVEX_assertion_failure" for a missing key or a null object.
    AssocObject& getAssocObject(const std::vector<int>& id) const;

    // Record and checksum: geommanagerrecord.cpp.
    // The record of version 5: the present objects in table order; options are not used.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Reads a record of version 0 to 5 into a new manager ("TOLVEX_assertion_failure" for a used
    // one); another version is "Incompatible_native_file_version", a negative length or count
    // "Internal_geometry_error". An ID met again keeps its first object; the objects read before
    // a failure stay.
    void deserializeRaw(ISerialStream& in) override;
    // A fingerprint of the IDs, reference counts, parents, keep info, entity counts and the
    // presence of snapshots, independent of the table's order; 0 for an empty graph.
    std::uint64_t calculateCheckSum() const override;

    // Versions: geommanagerversions.cpp. While more than one version exists, every edit of the
    // graph is recorded in the current version. A new version follows the current one, which must
    // be the last ("TOLVEX_assertion_failure"); a number not above the current one is refused with
    // "Internal_geometry_error" and nothing changes.
    void createNewVersion(int version);
    // Undoes or redoes the recorded edits up to a recorded version; any other target is refused
    // with "TOLVEX_assertion_failure" before anything changes.
    void setVersion(int version);
    // Marks a recorded version as no longer needed; released versions at either end of the map
    // are dropped, the current one never.
    void releaseVersion(int version);

    // Recording: geommanagerrecording.cpp. Geometry i enters the graph under ids[i] with its entity
    // counts, linked to the entries of parentIds that its own history names; with an empty
    // parentIds, or without a history, it becomes a root. An ID already present gains one reference
    // only. geoms and ids must be parallel and the geometries there ("TOLVEX_assertion_failure"
    // before anything is recorded).
    void addAssoc(const std::vector<std::shared_ptr<Geom>>& geoms, const std::vector<std::vector<int>>& ids,
                  const std::vector<std::vector<int>>& parentIds, int keepInfo);
    // A repeated import (equal lengths, every old ID present with the entity counts of its new
    // geometry) links each new object to its old counterpart by identity maps; any other import
    // makes every new object a root.
    void addImportAssoc(const std::vector<std::shared_ptr<Geom>>& geoms, const std::vector<std::vector<int>>& ids,
                        const std::vector<std::vector<int>>& oldIds);
    // The CAD utilities' histories of the new geometries from the old ones link them to oldIds;
    // when they find none, as addImportAssoc. Every geometry of both lists must be there
    // ("TOLVEX_assertion_failure" before the utilities are asked).
    void addCADImportAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                           const std::vector<std::shared_ptr<Geom>>& oldGeoms,
                           const std::vector<std::vector<int>>& ids, const std::vector<std::vector<int>>& oldIds);

    // References: geommanagerreferences.cpp. addAssocRef adds one reference to a present object
    // ("TOLVEX_assertion_failure" otherwise); the list form goes in order and stops at the first
    // failing ID, the earlier ones applied. removeAssoc gives one back: an absent ID changes
    // nothing, the last reference takes the object out and gives back one reference on each of its
    // parents.
    void addAssocRef(const std::vector<int>& id);
    void addAssocRef(const std::vector<std::vector<int>>& ids);
    // Per position, in order: sign -1 gives back the reference on ids[i], +1 adds one, any other
    // value leaves it alone. A sign list longer than the ID list is refused before any change.
    void addRemoveRefs(const std::vector<std::vector<int>>& ids, const std::vector<int>& signs);
    void removeAssoc(const std::vector<int>& id);
    // Cuts the parent links of every object that neither is held from outside the graph nor
    // descends from one that is; each cut link gives back its parent's reference. Broken links
    // are refused with "TOLVEX_assertion_failure" before anything but the marks changes.
    void cleanupGraph();
    int getNAssocObjects() const;

    // Printing and cycle checks: geommanagerprint.cpp.
    // The nodes sorted by ID with counts and map sizes, the deleted keys, the edges and any
    // cycle, on the standard error stream; a parent that is not present is refused with
    // "TOLVEX_assertion_failure" after the three sections. Writes only the nodes' visitValue.
    void printAssocGraph() const;

    // Adjacency snapshots: geommanageradjacency.cpp. The first one an object gets stays, and
    // setting one records nothing. An ID that names no present object is refused with
    // "TOLVEX_assertion_failure".
    void setAdjInfo(const std::vector<int>& id, Geom& geom);
    // Shares info; a null info leaves the object without a snapshot.
    void setAdjInfo(const std::vector<int>& id, const std::shared_ptr<AssocAdjInfo>& info);
    const std::vector<int>& getNEntities(const std::vector<int>& id) const;
    std::shared_ptr<AssocAdjInfo> getAdjInfo(const std::vector<int>& id) const;
    // The object's parents and, per parent, a copy of the map of its history entry for the
    // dimension pair (dim, dim), or (row, col), as GeomAssoc::getAssocMap(row, col, false) gives
    // it. An absent ID only empties parentIds; a negative dimension leaves maps alone.
    void getParentMaps(const std::vector<int>& id, int dim, std::vector<std::vector<int>>& parentIds,
                       std::vector<Sparse>& maps) const;
    void getParentMaps(const std::vector<int>& id, int row, int col, std::vector<std::vector<int>>& parentIds,
                       std::vector<Sparse>& maps) const;

    // Entity maps through the graph: geommanagerentitymap.cpp. For each to object, pairs (position
    // in fromIds, map from that object's entities to the to object's), the maps running through the
    // nearest common ancestors; only the diagonal blocks are filled. Paths through blocked objects
    // are not followed unless the object is itself a common ancestor. Branch labels of keep-info
    // objects must agree, exactly with exactBranches. Any vnbase::Exception (an absent ID among
    // them) leaves every list empty; an empty ID in toIds or fromIds gives empty lists at once.
    using RawEntityMaps = std::vector<std::vector<std::pair<int, std::shared_ptr<vngeom::GeomAssoc>>>>;
    void getRawEntityMap(const std::vector<std::vector<int>>& toIds, const std::vector<std::vector<int>>& fromIds,
                         const std::vector<std::vector<int>>& blockedIds, RawEntityMaps& maps, bool withExtraDomains,
                         bool exactBranches);
    // getRawEntityMap with no blocked objects and relaxed branches.
    void getRawEntityMap2(const std::vector<std::vector<int>>& toIds, const std::vector<std::vector<int>>& fromIds,
                          RawEntityMaps& maps, bool withExtraDomains);

    // Recording through the graph's own maps: geommanagerlinkedrecording.cpp. The parallel lists
    // (named in each) must have equal lengths ("TOLVEX_assertion_failure"). Objects recorded before
    // a failure stay.
    // Object i, sourceIds[i] embedded one space dimension up (an empty top dimension), follows
    // the embeddings refIds[k] of the relatives refSourceIds[k] of its source, never itself; the
    // maps are refined where the reference source has a snapshot or a geometry.
    // Parallel: ids, sourceIds, sourceGeoms; refIds, refSourceIds, refSourceGeoms.
    void addEmbedAssoc(const std::vector<std::vector<int>>& ids, const std::vector<std::vector<int>>& sourceIds,
                       const std::vector<std::vector<int>>& refIds, const std::vector<std::vector<int>>& refSourceIds,
                       const std::vector<std::shared_ptr<Geom>>& sourceGeoms,
                       const std::vector<std::shared_ptr<Geom>>& refSourceGeoms);
    // Result i of a subsequence whose graph sequence holds (seqIds[i] there) follows the inputs
    // (inputIds[k], seqInputIds[k] there) by the inner graph's maps, refined where an input
    // geometry is given. Parallel: geoms, ids, seqIds; inputGeoms, inputIds, seqInputIds.
    void addSubsequenceAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                             const std::vector<std::shared_ptr<Geom>>& inputGeoms,
                             const std::vector<std::vector<int>>& ids, const std::vector<std::vector<int>>& inputIds,
                             GeomManager& sequence, const std::vector<std::vector<int>>& seqIds,
                             const std::vector<std::vector<int>>& seqInputIds);
    // Section i of sourceIds[i], whose history holds the same-dimension reading (entry 0) and
    // the reading one dimension up (entry 1), is recorded as sameDimIds[i] and raisedIds[i] from
    // the source and as ids[i] from the earlier sections either reading shares entities with,
    // keeping a snapshot. Parallel: geoms, ids, sourceIds, sameDimIds, raisedIds; refGeoms,
    // refIds, refSameDimIds, refRaisedIds.
    void addCrossSectionAssoc(const std::vector<std::shared_ptr<Geom>>& geoms, const std::vector<std::vector<int>>& ids,
                              const std::vector<std::vector<int>>& sourceIds,
                              const std::vector<std::vector<int>>& sameDimIds,
                              const std::vector<std::vector<int>>& raisedIds,
                              const std::vector<std::shared_ptr<Geom>>& refGeoms,
                              const std::vector<std::vector<int>>& refIds,
                              const std::vector<std::vector<int>>& refSameDimIds,
                              const std::vector<std::vector<int>>& refRaisedIds);
    // The placeholder parents of the extruded objects ids[i] follow the parents, matched by
    // ordinal, of the earlier extruded objects refIds whose bases share entities with baseIds[i];
    // the base joins the parent of ordinal 0 (byOrdinal) or the first parent. Equal ids and
    // refIds change nothing. The IDs read for a first number or an ordinal must be long enough.
    // Parallel: ids, baseIds; refIds, refBaseIds.
    void addExtrudeBaseAssoc(const std::vector<std::vector<int>>& ids, const std::vector<std::vector<int>>& baseIds,
                             const std::vector<std::vector<int>>& refIds,
                             const std::vector<std::vector<int>>& refBaseIds, bool byOrdinal);
    // Copies i = 0 .. f - 1 of input p are arrayIds[p * f + i] (f = arrayIds.size() /
    // inputIds.size()), all with the input's counts, copy 0 with keep info 0 and the others 2. A
    // copy of a cell cells[i] >= 0 follows the copies in that cell of the earlier array
    // (refArrayIds, refInputIds) of the input's relatives; a copy left a root, or whose last
    // parent starts with the first number of arrayIds[0], then receives the input as last
    // parent by the first copy's one-entry history. Then the reference
    // copies not reused at their position are detached from their last parents. Parallel:
    // arrayIds, geoms; cells has an entry per copy position; a cell must name a reference copy.
    void addArrayAssoc(const std::vector<std::vector<int>>& arrayIds, const std::vector<std::vector<int>>& inputIds,
                       const std::vector<std::vector<int>>& refArrayIds,
                       const std::vector<std::vector<int>>& refInputIds, const std::vector<int>& cells,
                       const std::vector<std::shared_ptr<Geom>>& geoms);

    // CAD links: geommanagercadlink.cpp.
    // The geometry's own link history from the candidates makes it the object id; the history's
    // parent indices (candidate positions) are appended to parentIndices.
    void addCADLinkAssoc(const Geom& geom, const std::vector<std::shared_ptr<Geom>>& candidates,
                         const std::vector<int>& id, const std::vector<std::vector<int>>& candidateIds,
                         std::vector<int>& parentIndices, bool option);
    // Per name, in the order its first member comes up, each new geometry of that name follows
    // the old ones of that name: with useBodyId (and candidates) the one with its body ID (a 3D
    // part; none is "Unknown body ID: " and the ID), otherwise by its link history. matches[j]:
    // the old position followed, or -1 when that is not one body. Parallel: geoms, ids, names,
    // useBodyId; oldGeoms, oldIds, oldNames. Every geometry of both lists must be there
    // ("TOLVEX_assertion_failure" before anything is recorded).
    void addCADLinkAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                         const std::vector<std::shared_ptr<Geom>>& oldGeoms, const std::vector<std::vector<int>>& ids,
                         const std::vector<std::vector<int>>& oldIds, const std::vector<std::string>& names,
                         const std::vector<std::string>& oldNames, const std::vector<unsigned char>& useBodyId,
                         std::vector<int>& matches, bool option);

    // Maps the manager builds itself: geommanagerexplicitmaps.cpp. Numbers outside the counts,
    // short lists and the like are refused with "TOLVEX_assertion_failure" where they are first
    // read, objects added before staying.
    // A 1D geometry made from parentGeom: vertices and intervals paired by number when the vertex
    // counts agree, else by coordinates (ascending), every overlap counted.
    void addIntervalAssoc(const Geom& geom, const Geom& parentGeom, const std::vector<int>& id,
                          const std::vector<int>& parentId);
    // entityPairs[d]: (parent entity, new entity) pairs flattened, dimensions 0 .. D, domains
    // from 1 at the top dimension D; an odd last number is ignored.
    void addExplicitAssoc(const Geom& geom, const std::vector<std::vector<int>>& entityPairs,
                          const std::vector<int>& id, const std::vector<int>& parentId);

    // Lofts: geommanagerloft.cpp. Refusals as for the maps the manager builds itself.
    // The two profiles become frameIds[1] and frameIds[2] with parentIds; the frame frameIds[0]
    // (counts [nv, 2 nv, nv, 0], nv = the product of the profiles' vertex counts) follows the
    // frame refFrameIds[0] of an earlier loft through the profiles' correspondences, or is a
    // root; then frameIds[0] ends parentIds and the loft id is recorded by its own history.
    void addLoftAssoc(const Geom& geom, const std::vector<int>& id, std::vector<std::vector<int>>& parentIds,
                      const std::vector<std::shared_ptr<Geom>>& profiles, const std::vector<std::vector<int>>& frameIds,
                      const std::vector<std::vector<int>>& refFrameIds);
    // map[i]: the old vertex that new vertex i corresponds to (-1: none), running once around
    // the old profile in one direction from old vertex 0 (m - 1 reversed); lists[k]: the old edge
    // that the new edge from vertex k follows, from the first matched vertex on.
    void computeLoftColRowMap(const std::vector<int>& newId, const std::vector<int>& oldId, std::vector<int>& map,
                              std::vector<std::vector<int>>& lists, int& nNew, int& nOld);

    // Sketch steps: geommanagersketch.cpp. Each new object (0 domains) follows its parents by maps
    // of vertex and edge pairs; point objects (1, 0, 0) are held during the call only.
    // Base vertices kept, point k becoming vertex b0 + k.
    void addSketchAuxPointAssoc(const std::vector<int>& newId, const std::vector<int>& baseId,
                                const std::vector<std::vector<int>>& pointIds);
    // The base with nVertices and nEdges more, which have no source; counts that do not fit an int
    // are "TOLVEX_assertion_failure".
    void addSketchAuxEntAssoc(const std::vector<int>& newId, const std::vector<int>& baseId, int nVertices,
                              int nEdges);
    // (3, 3, 0): the base's leading edges become edge 0, its last two edges 1 and 2; an earlier
    // sector by identity.
    void addSketchCircleSectorAssoc(const std::vector<int>& newId, const std::vector<int>& baseId,
                                    const std::vector<int>& previousId);
    // (nVertices, segments, 0): segment i from vertex i to (i + 1) mod nVertices.
    void addSketchPolygonAssoc(const std::vector<int>& newId, const std::vector<std::vector<int>>& segmentIds,
                               int nVertices);
    // (points + nEndVertices, 1, 0): the first nBaseEdges base edges become the single edge, the
    // end vertices come first, then the points.
    void addSketchIpolCurveAssoc(const std::vector<int>& newId, const std::vector<int>& baseId,
                                 const std::vector<std::vector<int>>& pointIds, int nBaseEdges, int nEndVertices);
    // The members' chains joined in order (closed: back to vertex 0), then their extra vertices
    // and edges in member order. Each member must be present with nChainEdges + nExtraVertices + 1
    // vertices and nChainEdges + nExtraEdges edges, else "TOLVEX_assertion_failure" before
    // anything is built.
    void addSketchCompositeCurveAssoc(const std::vector<int>& newId, const std::vector<std::vector<int>>& memberIds,
                                      const std::vector<int>& nChainEdges, const std::vector<int>& nExtraVertices,
                                      const std::vector<int>& nExtraEdges, bool closed);

    // Entity maps between two objects: geommanagerentitylists.cpp.
    // maps[d], d = 0 .. A's space dimension D: per entity of A the matching entity of B or -1;
    // at D per domain number k = -finite voids .. count (at position voids + k) a domain number
    // of B. Without a graph association: by index when an ID is empty, otherwise nothing but the
    // exterior matched. An empty idA needs geomA; an idA not in the graph is refused.
    void calcEntityMaps(const std::vector<int>& idA, const std::vector<int>& idB, const std::shared_ptr<Geom>& geomA,
                        const std::shared_ptr<Geom>& geomB, std::vector<std::vector<int>>& maps);
    // The same for the dimensions below D from the stored data alone; -1 throughout without an
    // association.
    void calcEntityMapsNoDomain(const std::vector<int>& idA, const std::vector<int>& idB,
                                std::vector<std::vector<int>>& maps);

    // Mapping entities and objects: geommanagermapping.cpp.
    // entities[i]: the entities of dimension dim of to object i reached from fromEntities[j] of
    // from object j, ascending, the exterior domain never reported. An entity index outside the
    // from object's entities (exterior included), a dim outside a map or a fromEntities shorter
    // than the paired positions is "TOLVEX_assertion_failure".
    void mapEntities(const std::vector<std::vector<int>>& fromIds, const std::vector<std::vector<int>>& fromEntities,
                     int dim, const std::vector<std::vector<int>>& blockedIds,
                     const std::vector<std::vector<int>>& toIds, std::vector<std::vector<int>>& entities);
    // entities[i][d], d = 0 .. sdim: the entities of to object i reached from any from entity,
    // ascending, the exterior removed at sdim; an sdim outside 0 .. 3 or above a map's space
    // dimension is "TOLVEX_assertion_failure".
    void mapObjectsToEntities(const std::vector<std::vector<int>>& fromIds, int sdim,
                              const std::vector<std::vector<int>>& blockedIds,
                              const std::vector<std::vector<int>>& toIds,
                              std::vector<std::vector<std::vector<int>>>& entities);
    // The positions in toIds, ascending, of the to objects that come from the from objects:
    // with allEntities those whose every top-dimensional entity is reached; without it those
    // made only from from objects and those with a reached top entity (or, for an object with
    // no reached domain, every boundary entity reached). A to object without a pair never counts.
    void mapObjects(const std::vector<std::vector<int>>& fromIds, const std::vector<std::vector<int>>& blockedIds,
                    const std::vector<std::vector<int>>& toIds, std::vector<int>& mapped, bool allEntities);
    // matches[j]: the position of the one to object matched to from object j, or -1; hints[i]
    // the preferred from position of to object i (negative for none). hints shorter than toIds
    // or a hint not below fromIds.size() is "TOLVEX_assertion_failure".
    void mapIndividualObjects(const std::vector<std::vector<int>>& fromIds, const std::vector<std::vector<int>>& toIds,
                              const std::vector<int>& hints, std::vector<int>& matches);

private:
    friend class AssocOperation;
    friend struct AssocVersion;
    // The tests' access to the editing routines.
    friend class GeomManagerProbe;

    // Versions: geommanagerversions.cpp.
    bool isRecording() const { return versions.size() > 1; }
    // Appends op to the operations of the current version.
    void recordOperation(std::shared_ptr<AssocOperation> op);
    // The primitives of the parent list; they record nothing and never change a history in place.
    void appendParent(const std::vector<int>& childId, const std::vector<int>& parentId,
                      const std::shared_ptr<vngeom::GeomAssoc>& map);
    void removeLastParent(AssocObject& object);
    // appendParent, recorded.
    void addParent(const std::vector<int>& childId, const std::vector<int>& parentId,
                   const std::shared_ptr<vngeom::GeomAssoc>& map);
    // Drops the released versions at both ends of the map, never the current one.
    void pruneVersions();

    // Recording: geommanagerrecording.cpp.
    // The one path into the graph: a new object with one reference whose parents each gain a
    // reference (a missing parent becomes a root holding the input counts of its map); an ID
    // already present gains one reference instead.
    void addAssocObject(const std::vector<int>& id, const std::shared_ptr<AssocHistory>& history,
                        const std::vector<std::vector<int>>& parentIds, int keepInfo,
                        const std::vector<int>& nEntities);
    // Gives back one reference; the last one takes the object out and gives back its parents'.
    void removeRef(const std::vector<int>& id);
    void addRefs(const std::vector<int>& id, int n);
    // Takes off the last parent link when it comes from another operation (another first
    // number), once per object and stamp.
    void detachLastParent(const std::vector<int>& id);
    void advanceVisitStamp(int n) { visitStamp += n; }

    // References: geommanagerreferences.cpp.
    // Whether the object or one of its ancestors holds a reference from outside the graph, as
    // counted in visitValue under the stamp s; evaluated once per object under the stamp t.
    bool keepsHistory(AssocObject& object, int t) const;

    // Printing and cycle checks: geommanagerprint.cpp.
    // Reports each cycle met on the parent links from id; walked nodes carry visitValue 1.
    void checkCycles(const std::vector<int>& id) const;

    // Recording through the graph's own maps: geommanagerlinkedrecording.cpp.
    // The f copies of one input of addArrayAssoc from arrayIds[first] on, with the input's pairs.
    void addArrayCopies(const std::vector<std::vector<int>>& arrayIds, std::size_t first, std::size_t f,
                        const std::vector<int>& inputId, const std::vector<std::vector<int>>& refArrayIds,
                        std::size_t nRefInputs, const std::vector<int>& cells,
                        const std::vector<std::pair<int, std::shared_ptr<vngeom::GeomAssoc>>>& pairs,
                        const std::shared_ptr<Geom>& firstCopy);
    // A placeholder root (present, without parents or history) gets the parents and the shared
    // history; nothing is recorded.
    void setRootParents(const std::vector<int>& id, const std::shared_ptr<AssocHistory>& history,
                        const std::vector<std::vector<int>>& parentIds);
    // One extruded object of addExtrudeBaseAssoc with the pairs of its base.
    void completeExtrudedParents(const std::vector<int>& id, const std::vector<int>& baseId,
                                 const std::vector<std::vector<int>>& refIds,
                                 const std::vector<std::pair<int, std::shared_ptr<vngeom::GeomAssoc>>>& pairs,
                                 bool byOrdinal);

    // CAD links: geommanagercadlink.cpp.
    // geom becomes id by an identity map from the first candidate with its body ID; returns
    // that candidate's position.
    std::size_t addBodyLinkAssoc(const std::shared_ptr<Geom>& geom, const std::vector<int>& id,
                                 const std::vector<std::shared_ptr<Geom>>& candidates,
                                 const std::vector<std::vector<int>>& candidateIds);

    // Sketch steps: geommanagersketch.cpp.
    // Each point ID gains a point object or one reference; the release gives it back.
    void addSketchPointObjects(const std::vector<std::vector<int>>& pointIds);
    void releaseSketchPointObjects(const std::vector<std::vector<int>>& pointIds);

    // Mapping entities and objects: geommanagermapping.cpp.
    // derived[i]: every chain of parents from to object i ends in from objects.
    void markDerivedObjects(const std::vector<std::vector<int>>& toIds, const std::vector<std::vector<int>>& fromIds,
                            std::vector<bool>& derived);
    bool derivesOnlyFromMarked(AssocObject& object);

    // Ancestor marks and maps: geommanagerancestors.cpp.
    // The marks of an entity-map query, each walk releasing the ancestor maps of what it meets:
    // the ancestors of the to objects, then the first of them on every upward path from a from
    // object, numbered as found; returns how many. The stamp moves by 4.
    int prepareAncestorMarks(const std::vector<std::vector<int>>& toIds, const std::vector<std::vector<int>>& fromIds);
    void markAncestors(const std::vector<int>& id);
    void markCommonAncestors(const std::vector<int>& id, int& counter);
    // Appends the object's maps from the common ancestors it reaches, composed once per query
    // and cached in its ancestorMaps.
    void collectAncestorMaps(const std::vector<int>& id, std::vector<AncestorMap>& out, bool withExtraDomains);

    ObjectTable objects;
    int visitStamp = 0;
    std::map<int, AssocVersion> versions;
    int currentVersion = 0;
};
