#include "tqgeom/geomvirtual.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

using BitSelection = std::vector<vnvec::TqBoolVector>;

bool anyBitSet(const BitSelection& bits, int dims)
{
    const std::size_t n = std::min(bits.size(), static_cast<std::size_t>(dims));
    return std::any_of(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(n),
                       [](const vnvec::TqBoolVector& v) { return v.count() > 0; });
}

// One entry per entity of dimension d of geom, 1 where the bit is set.
std::vector<int> selectionVector(const Geom& geom, int d, const vnvec::TqBoolVector& bits)
{
    std::vector<int> out(static_cast<std::size_t>(geom.getNumEnt(d)), 0);
    for (int k = 0; k < std::min(bits.size(), static_cast<int>(out.size())); ++k)
        out[static_cast<std::size_t>(k)] = bits.test(k) ? 1 : 0;
    return out;
}

// The history of identity maps over the physics entities; the old history is not kept.
void storeIdentityHistory(Geom& geom, const vngeom::VirtualTopo& topo)
{
    std::vector<int> counts(static_cast<std::size_t>(topo.sdim + 1));
    for (int d = 0; d <= topo.sdim; ++d)
        counts[static_cast<std::size_t>(d)] = topo.getNumPhysicsEnt(d);
    geom.setAssocHistory(std::make_shared<AssocHistory>(vngeom::GeomAssoc::createIdentity(counts, false)));
}

// Whether an entity marked in del or remove that the geometry had before showing its full mesh
// geometry touches a mesh-control entity.
bool marksNextToMeshControl(const vngeom::VirtualTopo& topo, const BitSelection& del, const BitSelection& remove,
                            const std::vector<int>& countsBefore, const vngeom::DomAdj& adjBefore,
                            const vngeom::DomAdj& adjFull)
{
    for (int k = 0; k <= topo.sdim; ++k) {
        const auto dim = static_cast<std::size_t>(k);
        for (int l = 0; l < countsBefore[dim]; ++l) {
            const bool marked = (dim < del.size() && l < del[dim].size() && del[dim].test(l)) ||
                                (k < topo.sdim && dim < remove.size() && l < remove[dim].size() &&
                                 remove[dim].test(l));
            if (marked && topo.touchesMeshControl(k, l, adjBefore, adjFull))
                return true;
        }
    }
    return false;
}

// The bits of the kept entities moved to their new indices (labels: old index of each new one).
vnvec::TqBoolVector renumberedBits(const vnvec::TqBoolVector& bits, const std::vector<int>& labels)
{
    vnvec::TqBoolVector out(static_cast<int>(labels.size()));
    for (std::size_t m = 0; m < labels.size(); ++m)
        if (labels[m] >= 0 && labels[m] < bits.size() && bits.test(labels[m]))
            out.set(static_cast<int>(m));
    return out;
}

// Deletes the marked entities (widened to the full mesh geometry), stores the association from
// the labels, which replaces the old history, and moves the remove bits to the new numbering.
void deleteMarked(GeomVirtual& virt, BitSelection& del, BitSelection& remove, const std::vector<int>& countsFull,
                  const std::shared_ptr<vngeom::DomAdj>& adjFull)
{
    Geom& geom = virt.geomVirtual();
    const int sdim = geom.getSDim();
    std::vector<std::vector<int>> labels;
    virt.virtualTopo()->deleteEntities(del, adjFull, virt.geomRealConstRef().geomReal().getDomAdj(), labels);
    geom.resetAdjCache();
    virt.clearEdgePolygons();
    auto assoc = std::make_shared<vngeom::GeomAssoc>(sdim);
    for (int k = 0; k <= sdim; ++k)
        assoc->setAssocMapFromLabels(k, labels[static_cast<std::size_t>(k)],
                                     countsFull[static_cast<std::size_t>(k)] + (k == sdim ? 1 : 0));
    geom.setAssocHistory(std::make_shared<AssocHistory>(assoc));
    for (int l = std::min(sdim, static_cast<int>(remove.size())) - 1; l >= 0; --l)
        remove[static_cast<std::size_t>(l)] =
            renumberedBits(remove[static_cast<std::size_t>(l)], labels[static_cast<std::size_t>(l)]);
}

// Removes the entities of dimension l whose bits are set by compositing their neighbours, the
// adjacency without mesh-control entities taken just before.
void removeByCompositing(GeomVirtual& virt, int l, const vnvec::TqBoolVector& bits)
{
    Geom& geom = virt.geomVirtual();
    virt.useFullMeshGeometry(false);
    const std::shared_ptr<vngeom::DomAdj> adjBefore = geom.getDomAdj();
    virt.useFullMeshGeometry(true);
    std::vector<int> sel = selectionVector(geom, l, bits), none, edgMap, out;
    if (l == 2) {
        virt.compositeDom(sel, false, *adjBefore, false);
    } else if (l == 1) {
        virt.compositeEnt2D({}, false, *adjBefore, none, sel, edgMap, false);
    } else {
        virt.compositeEdg({}, *adjBefore, sel, out, false);
    }
}

// The steps of a deletion with something marked: the full mesh geometry shown, the marks
// widened to it, the deletion, the removals by compositing, the unused real entities dropped.
void deleteAndRemove(GeomVirtual& virt, BitSelection& del, BitSelection& remove, bool anyDel, bool anyRemove)
{
    Geom& geom = virt.geomVirtual();
    const int sdim = geom.getSDim();
    std::vector<int> countsBefore, countsFull;
    geom.getNEnt(countsBefore);
    std::shared_ptr<vngeom::DomAdj> adjBefore = geom.getDomAdj();
    const bool differs = virt.virtualTopoConstRef().meshGeometryDiffers();
    virt.useFullMeshGeometry(true);
    geom.getNEnt(countsFull);
    std::shared_ptr<vngeom::DomAdj> adjFull = geom.getDomAdj();
    if (differs && marksNextToMeshControl(virt.virtualTopoConstRef(), del, remove, countsBefore, *adjBefore, *adjFull))
        throw vnbase::Exception("geomvirtual", __LINE__, "Unsupported_operation_on_virtual_geometry",
                                "Entity to delete is adjacent to a mesh control entity.");
    for (std::size_t k = 0; k < del.size(); ++k)
        virt.mapSelectionToFullMesh(static_cast<int>(k), del[k], adjFull);
    for (std::size_t k = 0; k < remove.size(); ++k)
        virt.mapSelectionToFullMesh(static_cast<int>(k), remove[k], adjFull);
    if (anyDel)
        deleteMarked(virt, del, remove, countsFull, adjFull);
    for (int l = sdim - 1; l >= 0 && anyRemove; --l)
        if (static_cast<std::size_t>(l) < remove.size() && remove[static_cast<std::size_t>(l)].count() > 0)
            removeByCompositing(virt, l, remove[static_cast<std::size_t>(l)]);
    virt.deleteUnusedRealGeom();
    virt.useFullMeshGeometry(false);
    geom.setType(-1);
    geom.updateType();
}

}  // namespace

void GeomVirtual::deleteEntitiesVirtual(std::vector<vnvec::TqBoolVector>& del,
                                        std::vector<vnvec::TqBoolVector>& remove)
{
    Geom& geom = geomVirtual();
    const int sdim = geom.getSDim();
    const bool anyDel = anyBitSet(del, sdim + 1);
    const bool anyRemove = anyBitSet(remove, sdim);
    if (!anyDel && !anyRemove) {
        storeIdentityHistory(geom, virtualTopoConstRef());
        return;
    }
    restoringOnFailure([&] {
        if (!anyDel)
            storeIdentityHistory(geom, virtualTopoConstRef());
        deleteAndRemove(*this, del, remove, anyDel, anyRemove);
    });
}
