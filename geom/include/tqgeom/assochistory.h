#pragma once

#include "tqarray/array.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

class Geom;

// A growable list of (head, signed entity label, tail) records; head and tail are carried
// unchanged, the entity label is complemented where the orientation turns.
class TQGEOM_API AssocEntHist {
public:
    struct Record {
        int head;
        int entity;
        int tail;
    };

    AssocEntHist();
    ~AssocEntHist();

    void push(const Record& record) { records_.push_back(record); }
    const Record& operator[](int k) const { return records_[k]; }
    int size() const { return static_cast<int>(records_.size()); }

    // Appends the other list's records, their entity labels complemented unless keepOrientation.
    void merge(const AssocEntHist& other, bool keepOrientation);
    // Complements every entity label.
    void swap();

private:
    std::vector<Record> records_;
};

// For every parent of a geometry object, the association map from that parent's entities to
// the object's: entries (parent index, map) at positions 0..getNParents() - 1. Maps handed
// in are shared, and the in-place changes reach every holder; the copy constructor copies
// every map. Failures are vnbase::Exception with the source name "assochistory".
class TQGEOM_API AssocHistory {
public:
    // The newest version of the integer record.
    static constexpr int VERSION = 2;
    using Entry = std::pair<int, std::shared_ptr<vngeom::GeomAssoc>>;

    // Construction, parents, edits, serialization: assochistory.cpp.
    // n entries (k, new GeomAssoc(sdim)).
    AssocHistory(int n, int sdim);
    // Entries (parents[k], new GeomAssoc(sdim)).
    AssocHistory(const std::vector<int>& parents, int sdim);
    AssocHistory(const AssocHistory& other);
    AssocHistory& operator=(const AssocHistory& other);
    // One entry (0, map).
    explicit AssocHistory(const std::shared_ptr<vngeom::GeomAssoc>& map);
    // Entries (k, maps[k]) for the non-null maps, in order.
    explicit AssocHistory(const std::vector<std::shared_ptr<vngeom::GeomAssoc>>& maps);
    explicit AssocHistory(const std::vector<Entry>& entries);
    // Entries (k, transposed copy of geoms[k]'s own map) for the objects that carry a map.
    explicit AssocHistory(const std::vector<std::shared_ptr<Geom>>& geoms);
    // The integer record, which must fill data.
    AssocHistory(int version, const std::vector<int>& data);

    int getNParents() const { return static_cast<int>(parentMaps_.size()); }
    int getParentIndex(int k) const;
    // "TOLVEX_assertion_failure" for a position outside the entries.
    const std::shared_ptr<vngeom::GeomAssoc>& getParentMap(int k) const;

    // setAssocMapFromTriplet on the map of entry k.
    void fromTriplet(int k, int o, int i, const std::vector<unsigned long>& rows,
                     const std::vector<unsigned long>& cols, const std::vector<double>& values, int m, int n);
    // Reverses the output entities of dimension d with flags[r] != 0 in every map.
    void swapOutEntities(int d, const std::vector<int>& flags);
    // Folds every extra domain map into its domain map.
    void appendExtraDomainAssocHistory();

    // Clears out and writes the record of version 0 to 2 (maps at version + 1).
    void getSerialization(int version, std::vector<int>& out) const;
    std::ostream& toStream(std::ostream& out) const;
    // "(" sizes of a map ")" per entry, separated by one blank.
    std::ostream& sizeToStream(std::ostream& out) const;

    // Composition: assochistorycompose.cpp.
    // Composition. "X after Y" is a new map composed by GeomAssoc::composeAssoc(X, Y).
    // With one entry, map M from parent P, and earlier P's history: earlier's entries, each
    // map M after earlier's map.
    void preCompose(const AssocHistory& earlier);
    // Entry k's map after earlier[k]; parent indices stay.
    void preCompose(const std::vector<std::shared_ptr<vngeom::GeomAssoc>>& earlier);
    // With two entries M0 and M1 and an odd earlier: earlier's entries, each map M1 after
    // earlier's map, entry 2n with M0 added.
    void extrudeCompose(const AssocHistory& earlier, int n);
    // Domain maps from one list of positions: outDomain[p] the output domain and
    // inDomain[k][p] the domain of parent k there (0 or less: none); nEnt[k] parent k's
    // entity counts. Parents of least splitting count give primary associations (domain
    // maps), the others secondary ones (extra domain maps). The maps change in place.
    void setDomainMap(const std::vector<std::vector<int>>& nEnt, const std::vector<int>& outDomain,
                      const std::vector<Array<int, 2>>& inDomain, int nOutDom);
    // Per input entity of dimension d of all parents in turn, its first output entity or -1.
    void getMapFromAllParents(std::vector<int>& out, int d) const;
    // Per output entity of dimension d, the consecutive number of its last source or -1.
    void getMapToAllParents(std::vector<int>& out, int d) const;

private:
    std::vector<Entry> parentMaps_;
};

TQGEOM_API std::ostream& operator<<(std::ostream& out, const AssocHistory& history);
