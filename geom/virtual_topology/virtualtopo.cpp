/*
 * Keeps the table between the entities of a real geometry and the virtual ones that stand for
 * them, with one list per dimension. Lookups go from a virtual index through ents or fullEnts to
 * an entity, and from a real index through realToVirtIndex to a virtual one, with -1 for none.
 * fullEnts can run past the end of ents. Saved copies share entity objects with this one, so code
 * that changes an entity in place has to call detachSavedCopies first. initFromReal sets up the
 * starting state, in which virtual and real indices are equal.
 */
#include "tqgeom/virtualtopo.h"

#include "tqgeom/geom.h"
#include "tqgeom/geomreal.h"
#include "tqutil/exception.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace vngeom {

namespace {

constexpr const char* VIRTUALTOPO_SOURCE = "virtualtopo";

// Clones entry by entry, so an object listed twice gives two clones.
std::vector<VirtualEnt::EntList> cloneLists(const std::vector<VirtualEnt::EntList>& lists)
{
    std::vector<VirtualEnt::EntList> out(lists.size());
    for (std::size_t d = 0; d < lists.size(); ++d) {
        out[d].reserve(lists[d].size());
        for (const auto& ent : lists[d])
            out[d].push_back(ent->clone());
    }
    return out;
}

// Appends the entity's pairs (kept ones only when kept) with one allocation.
void appendRealEnt(const VirtualEnt& ent, bool kept, bool withCollapsed, VirtualEnt::RealEntList& out)
{
    // The fill methods write from pos on and do not grow the list, so the count must be taken with
    // the same choice of kept and withCollapsed. Pairs already in out stay in front.
    std::size_t pos = out.size();
    const int n = kept ? ent.getNumKeptRealEnt(withCollapsed) : ent.getNumRealEnt(withCollapsed);
    out.resize(pos + static_cast<std::size_t>(n));
    if (kept)
        ent.fillKeptRealEnt(withCollapsed, out, pos);
    else
        ent.fillRealEnt(withCollapsed, out, pos);
}

// Gives -1 for a dimension or index outside the lists, so callers can ask without checking the
// range.
int realIxAt(const std::vector<VirtualEnt::EntList>& ents, std::size_t d, int i)
{
    if (d >= ents.size() || i < 0 || static_cast<std::size_t>(i) >= ents[d].size())
        return -1;
    return ents[d][static_cast<std::size_t>(i)]->getRealIx();
}

void setIndex(std::vector<int>& out, int r, int value)
{
    if (r < 0 || static_cast<std::size_t>(r) >= out.size())
        throw vnbase::Exception(VIRTUALTOPO_SOURCE, __LINE__, "TOLVEX_assertion_failure");
    out[static_cast<std::size_t>(r)] = value;
}

}  // namespace

VirtualTopo::VirtualTopo() = default;

// Makes sdim + 1 slots, for dimensions 0 to sdim. collapsed has one fewer because slot d - 1
// serves dimension d, which leaves none for vertices.
VirtualTopo::VirtualTopo(int sdim)
    : sdim(sdim),
      realToVirt(static_cast<std::size_t>(sdim + 1)),
      ents(static_cast<std::size_t>(sdim + 1)),
      fullEnts(static_cast<std::size_t>(sdim + 1)),
      collapsed(static_cast<std::size_t>(sdim)),
      numReal(static_cast<std::size_t>(sdim + 1), 0),
      numPhysics(static_cast<std::size_t>(sdim + 1), 0),
      geomToMeshGeom(static_cast<std::size_t>(sdim + 1)),
      realToVirtIndex(static_cast<std::size_t>(sdim + 1))
{
}

// Clones the entities, where savedCopy shares them. The copy starts with version -1, and
// fullMeshMap, modified and sharingCopies are not taken from other.
VirtualTopo::VirtualTopo(const VirtualTopo& other)
    : vnbase::Serializable(other),
      sdim(other.sdim),
      realToVirt(other.realToVirt),
      ents(cloneLists(other.ents)),
      fullEnts(cloneLists(other.fullEnts)),
      version(-1),
      collapsed(other.collapsed),
      numReal(other.numReal),
      numPhysics(other.numPhysics),
      geomToMeshGeom(other.geomToMeshGeom),
      realToVirtIndex(other.realToVirtIndex)
{
}

VirtualTopo& VirtualTopo::operator=(const VirtualTopo& other)
{
    // Copying first leaves this object unchanged if a clone fails, and lets an object be assigned
    // to itself. It also means that version becomes -1 here.
    VirtualTopo copy(other);
    sdim = copy.sdim;
    realToVirt = std::move(copy.realToVirt);
    ents = std::move(copy.ents);
    fullEnts = std::move(copy.fullEnts);
    version = copy.version;
    collapsed = std::move(copy.collapsed);
    numReal = std::move(copy.numReal);
    numPhysics = std::move(copy.numPhysics);
    geomToMeshGeom = std::move(copy.geomToMeshGeom);
    fullMeshMap = std::move(copy.fullMeshMap);
    modified = copy.modified;
    realToVirtIndex = std::move(copy.realToVirtIndex);
    // The new clones are shared with no saved copy.
    sharingCopies.clear();
    return *this;
}

VirtualTopo::~VirtualTopo() = default;

// Makes a cheap snapshot by copying the entity pointers, not the entities. The record of it is
// weak, so it does not keep the snapshot alive, and expired records are dropped on the next call.
std::shared_ptr<VirtualTopo> VirtualTopo::savedCopy()
{
    auto copy = std::make_shared<VirtualTopo>();
    copy->sdim = sdim;
    copy->realToVirt = realToVirt;
    copy->fullEnts = fullEnts;
    copy->ents = ents;
    copy->version = version;
    copy->collapsed = collapsed;
    copy->numReal = numReal;
    copy->numPhysics = numPhysics;
    copy->geomToMeshGeom = geomToMeshGeom;
    copy->fullMeshMap = fullMeshMap;
    copy->modified = modified;
    copy->realToVirtIndex = realToVirtIndex;
    std::erase_if(sharingCopies, [](const std::weak_ptr<VirtualTopo>& saved) { return saved.expired(); });
    sharingCopies.push_back(copy);
    return copy;
}

// Replaces the real to virtual index of dimension d in both its forms, the map realToVirt and the
// vector realToVirtIndex, and touches just the keys that differ. Going from 0, 1, 2 to 0, -1, 1
// leaves key 0 alone, erases key 1 and sets key 2 to 1. The result is right only if both forms
// agreed before the call.
void VirtualTopo::setRealToVirt(int d, std::vector<int> index)
{
    const auto k = static_cast<std::size_t>(d);
    if (realToVirtIndex.size() < realToVirt.size())
        realToVirtIndex.resize(realToVirt.size());
    std::vector<int>& old = realToVirtIndex.at(k);
    std::map<int, int>& keys = realToVirt.at(k);
    for (std::size_t r = 0; r < std::max(old.size(), index.size()); ++r) {
        // Positions past the end of the shorter vector read as -1, so a shorter new index erases
        // the keys it no longer covers.
        const int was = r < old.size() ? old[r] : -1, now = r < index.size() ? index[r] : -1;
        if (was == now)
            continue;
        if (now == -1)
            keys.erase(static_cast<int>(r));
        else
            keys.insert_or_assign(static_cast<int>(r), now);
    }
    // The old vector is replaced last because the loop compares against it.
    old = std::move(index);
}

// The saved copies that are still alive get clones, while this object keeps the original entities,
// so pointers to them still refer to this object's entities. Afterwards nothing is shared with
// those copies and the records can go.
void VirtualTopo::detachSavedCopies()
{
    for (const std::weak_ptr<VirtualTopo>& saved : sharingCopies)
        if (const std::shared_ptr<VirtualTopo> copy = saved.lock())
            copy->cloneEntities();
    sharingCopies.clear();
}

void VirtualTopo::cloneEntities()
{
    // Maps an old object to its clone, so that an entity listed in both fullEnts and ents is still
    // one shared object after cloning.
    std::unordered_map<const VirtualEnt*, std::shared_ptr<VirtualEnt>> clones;
    for (std::vector<EntList>* lists : {&fullEnts, &ents})
        for (EntList& list : *lists)
            for (std::shared_ptr<VirtualEnt>& ent : list) {
                std::shared_ptr<VirtualEnt>& clone = clones[ent.get()];
                if (!clone)
                    clone = ent->clone();
                ent = clone;
            }
}

std::string VirtualTopo::getClassID() const { return "VirtualTopo"; }

void VirtualTopo::initFromReal(const Geom& real)
{
    sdim = real.getSDim();
    const std::size_t n = static_cast<std::size_t>(sdim + 1);
    numReal.resize(n);
    // Both forms are emptied together because setRealToVirt writes just the differences from the
    // vector: entries left in the vector would keep their keys out of the emptied map.
    realToVirt.assign(n, {});
    realToVirtIndex.assign(n, {});
    ents.resize(n);
    for (std::size_t d = 0; d < n; ++d) {
        numReal[d] = real.getNumEnt(static_cast<int>(d));
        ents[d].resize(static_cast<std::size_t>(numReal[d]));
        std::vector<int> identity(static_cast<std::size_t>(numReal[d]));
        for (int r = 0; r < numReal[d]; ++r) {
            identity[static_cast<std::size_t>(r)] = r;
            ents[d][static_cast<std::size_t>(r)] = std::make_shared<RealEnt>(r);
        }
        setRealToVirt(static_cast<int>(d), std::move(identity));
    }
    // This copies pointers, so both lists hold the same objects and a change made through one
    // shows in the other.
    fullEnts = ents;
    collapsed.resize(static_cast<std::size_t>(sdim));
    numPhysics = numReal;
}

bool VirtualTopo::isEmpty() const { return realToVirt.empty() && ents.empty(); }

int VirtualTopo::getNumEnt(int d) const { return static_cast<int>(ents[static_cast<std::size_t>(d)].size()); }

// Leaves out the ignored entries at the end but counts those in between: for not ignored, ignored,
// not ignored, ignored the result is 3.
int VirtualTopo::getNumMeshEnt(int d) const
{
    const EntList& list = fullEnts[static_cast<std::size_t>(d)];
    std::size_t n = list.size();
    while (n > 0 && list[n - 1]->isIgnored())
        --n;
    return static_cast<int>(n);
}

int VirtualTopo::getNumPhysicsEnt(int d) const { return numPhysics[static_cast<std::size_t>(d)]; }

int VirtualTopo::getNumRealEnt(int d, int i, bool withCollapsed) const
{
    return ents[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)]->getNumRealEnt(withCollapsed);
}

int VirtualTopo::getNumKeptRealEnt(int d, int i, bool withCollapsed) const
{
    return ents[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)]->getNumKeptRealEnt(withCollapsed);
}

void VirtualTopo::getRealEnt(int d, int i, RealEntList& out, bool withCollapsed) const
{
    appendRealEnt(*ents[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)], false, withCollapsed, out);
}

void VirtualTopo::getKeptRealEnt(int d, int i, RealEntList& out, bool withCollapsed) const
{
    appendRealEnt(*ents[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)], true, withCollapsed, out);
}

bool VirtualTopo::isVirtualEnt(int d, int i) const
{
    return ents[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)]->isVirtual();
}

int VirtualTopo::getRealVtxIx(int i) const { return realIxAt(ents, 0, i); }

int VirtualTopo::getRealEdgIx(int i) const { return realIxAt(ents, 1, i); }

int VirtualTopo::getRealFacIx(int i) const { return realIxAt(ents, 2, i); }

// Domains are the entities of the highest dimension, so in 2D this gives the same as getRealFacIx.
int VirtualTopo::getRealDomIx(int i) const { return realIxAt(ents, static_cast<std::size_t>(sdim), i); }

int VirtualTopo::getVirtualEntIx(int d, int r) const
{
    const std::vector<int>& map = realToVirtIndex[static_cast<std::size_t>(d)];
    return r < 0 || static_cast<std::size_t>(r) >= map.size() ? -1 : map[static_cast<std::size_t>(r)];
}

// A real index outside the table also counts as removed.
bool VirtualTopo::isRemoved(int d, int r) const { return getVirtualEntIx(d, r) == -1; }

bool VirtualTopo::isIgnored(int d, int r) const
{
    if (getVirtualEntIx(d, r) != -1)
        return false;
    // An edge or face without a virtual entity can be collapsed instead of ignored, and the
    // collapsed sets tell which. With edge 4 unmapped but in collapsed[0], the answer for edge 4
    // is false.
    if (d == 1 || d == 2)
        return !collapsed[static_cast<std::size_t>(d - 1)].count(r);
    return true;
}

bool VirtualTopo::hasMeshControl(int d, int i) const
{
    if (d == 0)
        return false;
    // Entries from numPhysics on lie behind the physics entities and count even without an entry
    // in geomToMeshGeom.
    return i >= numPhysics[static_cast<std::size_t>(d)] || hasMeshGeomEntry(d, i);
}

bool VirtualTopo::hasMeshGeomEntry(int d, int i) const
{
    // geomToMeshGeom can be empty as a whole, so that is tested before it is indexed by dimension.
    return !geomToMeshGeom.empty() && geomToMeshGeom[static_cast<std::size_t>(d)].count(i) != 0;
}

// Sets bits without clearing others, so the results of several calls add up.
void VirtualTopo::markRealEntWithVirtual(int d, vnvec::TqBoolVector& bits) const
{
    const std::vector<int>& map = realToVirtIndex[static_cast<std::size_t>(d)];
    for (std::size_t r = 0; r < map.size(); ++r)
        if (map[r] != -1)
            bits.set(static_cast<int>(r));
}

void VirtualTopo::getRemovedRealEnts(int d, std::vector<int>& out) const
{
    // Runs to numReal, not to the end of the index vector, so real entities past that end are
    // reported too. The indices are appended to out.
    for (int r = 0; r < numReal[static_cast<std::size_t>(d)]; ++r)
        if (getVirtualEntIx(d, r) == -1)
            out.push_back(r);
}

Direction VirtualTopo::realDirection(int d, int r) const
{
    const auto k = static_cast<std::size_t>(d);
    const int v = getVirtualEntIx(d, r);
    // An unmapped real entity has no direction to report, so -1 is refused here together with an
    // index past the end of ents.
    if (v < 0 || static_cast<std::size_t>(v) >= ents[k].size())
        throw vnbase::Exception(VIRTUALTOPO_SOURCE, __LINE__, "TOLVEX_assertion_failure");
    return static_cast<Direction>(ents[k][static_cast<std::size_t>(v)]->getRealDirection(r));
}

Direction VirtualTopo::getRealEdgDirection(int r) const { return realDirection(1, r); }

Direction VirtualTopo::getRealFacDirection(int r) const { return realDirection(2, r); }

// Finds, for a real vertex, the one kept by the virtual vertex that holds it. The lookup goes
// through fullEnts because the positions of ignored vertices can lie past the end of ents. A real
// vertex without a virtual one keeps -1.
void VirtualTopo::getMergedVtxKeptVtx(bool includeIgnored, std::vector<int>& out) const
{
    const std::vector<int> indices = getRealToVirtualIndices(0, includeIgnored);
    out.assign(indices.size(), -1);
    for (std::size_t r = 0; r < indices.size(); ++r)
        if (indices[r] != -1)
            fullEnts[0].at(static_cast<std::size_t>(indices[r]))->getKeptRealIx(static_cast<int>(r), out[r]);
}

std::vector<int> VirtualTopo::getRealVtxToVirtual() const
{
    std::vector<int> out;
    getMergedVtxKeptVtx(true, out);
    return out;
}

std::vector<int> VirtualTopo::getRealToVirtualIndices(int d, bool includeIgnored) const
{
    const std::size_t dim = static_cast<std::size_t>(d);
    std::vector<int> out(static_cast<std::size_t>(numReal[dim]), -1);
    const std::vector<int>& map = realToVirtIndex[dim];
    for (std::size_t r = 0; r < map.size(); ++r)
        if (map[r] != -1)
            setIndex(out, static_cast<int>(r), map[r]);
    if (!includeIgnored)
        return out;
    // Ignored entities are looked for in the tail of fullEnts, behind the part that ents covers.
    // With three entries in ents and an ignored one at position 4 that holds real entity 7, out[7]
    // becomes 4.
    for (std::size_t pos = ents[dim].size(); pos < fullEnts[dim].size(); ++pos) {
        if (!fullEnts[dim][pos]->isIgnored())
            continue;
        RealEntList list;
        fullEnts[dim][pos]->getRealEnt(false, list);
        for (const auto& pair : list)
            if (pair.first != -1)
                setIndex(out, pair.first, static_cast<int>(pos));
    }
    return out;
}

void VirtualTopo::swapEdgOrient(int i, GeomReal& real)
{
    // Saved copies hold the same entity object, so they are detached before it is asked to swap.
    // The index i is a position in fullEnts and can lie past the end of ents.
    detachSavedCopies();
    fullEnts.at(1).at(static_cast<std::size_t>(i))->swapEdgOrient(real);
}

void VirtualTopo::swapFacOrient(int i, Geom3& real)
{
    detachSavedCopies();
    fullEnts.at(2).at(static_cast<std::size_t>(i))->swapFacOrient(real);
}

}  // namespace vngeom
