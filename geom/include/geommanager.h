#pragma once

#include "assocadjinfo.h"
#include "assochistory.h"
#include "geomassoc.h"
#include "serializable.h"
#include "tqgeom_export.h"
#include "vnhashmap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GeomManager;

// Label of one branch of the paths that entity mapping follows through a graph node.
struct TQGEOM_API BranchId {};

// A map composed from one ancestor of a node during an entity-mapping walk.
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

// One undoable edit of the graph.
class TQGEOM_API AssocOperation {
public:
    virtual ~AssocOperation();
    virtual void redo(GeomManager& manager) const = 0;
    virtual void undo(GeomManager& manager) const = 0;
};

// The edits recorded while the graph was at one version.
struct TQGEOM_API AssocVersion {
    std::vector<std::shared_ptr<AssocOperation>> operations;
    bool released = false;
};

// The association graph of the geometry objects of one model, keyed by assoc ID. A key is never
// erased: an object taken out leaves a null object under its ID, which every query treats as
// absent. One thread at a time.
class TQGEOM_API GeomManager : public vnbase::Serializable {
public:
    using ObjectTable = VnHashMap<std::shared_ptr<AssocObject>, std::vector<int>>;

    GeomManager();
    // The present objects of other, each copied; version 0 alone, so nothing of other's history
    // can be undone.
    GeomManager(const GeomManager& other);
    GeomManager& operator=(const GeomManager&) = delete;
    ~GeomManager() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    std::uint64_t calculateCheckSum() const override;

    const ObjectTable& getObjects() const { return objects; }
    int getVisitStamp() const { return visitStamp; }
    const std::map<int, AssocVersion>& getVersions() const { return versions; }
    int getCurrentVersion() const { return currentVersion; }

    bool hasAssoc(const std::vector<int>& id) const;
    // "TOLVEX_assertion_failure" for an ID that is not present.
    const std::vector<std::vector<int>>& getParents(const std::vector<int>& id) const;
    // The present object of the ID; "TOLVEX_assertion_failure" for a missing key or a null object.
    AssocObject& getAssocObject(const std::vector<int>& id) const;

private:
    friend class AssocOperation;
    friend struct AssocVersion;

    ObjectTable objects;
    int visitStamp = 0;
    std::map<int, AssocVersion> versions;
    int currentVersion = 0;
};
