/*
 * Holds the operations common to virtual geometries: checked casts from Geom, the frame around a
 * virtual operation, and the map from old to new entities. An operation first has its keys
 * checked, then runs inside restoringOnFailure, which puts the saved state back if anything
 * throws. createAssoc relates new entities to old ones through the real entities they are made of,
 * picking one old entity for each new one by majority.
 */
#include "tqgeom/geomvirtual.h"

#include "basefailures.h"
#include "tqarray/array.h"
#include "tqarray/sparse.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomcurve3.h"
#include "tqutil/coordhashmap.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <string_view>

using namespace base_detail;

namespace {

// The keys of a virtual operation, in the order they are checked.
constexpr std::array<const char*, 21> virtualOperationKeys{
    "ignofac",         "ignoedg",      "ignovtx",         "compedg",          "compfac",   "compdom",
    "colledg",         "collfac",      "collfacregions",  "collfactovtxtol",  "collfacnarrowtol",
    "mergvtx",         "mergedgkeep",  "mergedgremove",   "ignoadj",          "ignomerged",
    "forcekeepvtx",    "forcecollapse", "keepformesh",    "render",           "meshrender"};

[[noreturn]] void refuseNonVirtual(int line)
{
    throw vnbase::Exception(geomVirtualSource, line, "Internal_geometry_error", "Virtual geometry object expected");
}

bool isVirtualObject(const Geom& geom) { return geom.getSDim() > 1 && geom.isVirtualGeom(); }

// The old entity most real entities of the set came from (the larger on a tie), walking the
// set until a real entity without an old one; -1 when none.
int majorityOrigin(const std::set<int>& reals, const std::vector<int>& origins,
                   const std::map<int, int>& oldRealToVirt)
{
    std::map<int, int> counts;
    for (int k : reals) {
        // An index outside origins counts as having no origin, which ends the walk just as an
        // unmapped or -1 origin does.
        const int origin = k >= 0 && static_cast<std::size_t>(k) < origins.size() ? origins[k] : -1;
        const auto old = origin < 0 ? oldRealToVirt.end() : oldRealToVirt.find(origin);
        // Stops the walk instead of skipping the entity, so later members have no vote; if the
        // first member has no old entity, the result is -1.
        if (old == oldRealToVirt.end() || old->second == -1)
            break;
        ++counts[old->second];
    }
    int best = -1, bestCount = 0;
    // The map runs in ascending key order, so >= lets the larger entity win a tie: counts {2:1,
    // 5:1} give 5, while {2:2, 5:1} give 2.
    for (const auto& [entity, count] : counts)
        if (count >= bestCount) {
            best = entity;
            bestCount = count;
        }
    return best;
}

}  // namespace

GeomVirtual::~GeomVirtual() = default;

GeomVirtual& geomvirtual_cast(Geom& geom)
{
    // Both tests must pass: the geometry has to report itself virtual in more than one dimension,
    // and the object has to derive from GeomVirtual.
    auto* mixin = isVirtualObject(geom) ? dynamic_cast<GeomVirtual*>(&geom) : nullptr;
    if (!mixin)
        refuseNonVirtual(__LINE__);
    return *mixin;
}

const GeomVirtual& geomvirtual_cast(const Geom& geom)
{
    const auto* mixin = isVirtualObject(geom) ? dynamic_cast<const GeomVirtual*>(&geom) : nullptr;
    if (!mixin)
        refuseNonVirtual(__LINE__);
    return *mixin;
}

std::shared_ptr<GeomVirtual> geomvirtual_cast(std::shared_ptr<Geom>& geom)
{
    if (!geom)
        refuseNonVirtual(__LINE__);
    // The aliasing constructor shares ownership with geom, so the returned pointer keeps the whole
    // object alive although it points at the GeomVirtual part.
    return std::shared_ptr<GeomVirtual>(geom, &geomvirtual_cast(*geom));
}

void GeomVirtual::virtualizeVirtual(vnbase::Prop& op, vnbase::Prop& out)
{
    for (const char* key : virtualOperationKeys)
        op.check(key, std::string_view(key) != "keepformesh");
    // The keys are dealt with before any state is saved or changed, so an exception here leaves
    // the geometry as it was.
    op.assertChecked();
    Geom& geom = geomVirtual();
    // Fetched before the type and mesh geometry are switched, so virtualizeAux gets the adjacency
    // from before the operation.
    std::shared_ptr<vngeom::DomAdj> adjacency = geom.getDomAdj();
    restoringOnFailure([&] {
        // The type is -1 while the operation runs; updateType sets it again as the last step, once
        // the topology and arc length parameters are done.
        geom.setType(-1);
        useFullMeshGeometry(true);
        virtualizeAux(op, out, adjacency);
        useFullMeshGeometry(false);
        setupArcLengthParameters();
        geom.updateType();
    });
}

void GeomVirtual::restoringOnFailure(const std::function<void()>& change)
{
    // Taken outside the try block: if saving itself throws, change has not run and there is
    // nothing to restore.
    const std::shared_ptr<GeomVirtual> saved = saveVirtualState();
    try {
        change();
    } catch (...) {
        restoreVirtualState(*saved);
        throw;
    }
}

std::shared_ptr<vngeom::GeomAssoc> GeomVirtual::createAssoc(const std::vector<std::vector<std::set<int>>>& newSets,
                                                            const std::vector<std::vector<int>>& origins,
                                                            const std::vector<std::map<int, int>>& oldRealToVirt,
                                                            const std::vector<int>& oldCounts) const
{
    const int sdim = geomVirtual().getSDim();
    auto assoc = std::make_shared<vngeom::GeomAssoc>(sdim);
    for (std::size_t d = 0; d < newSets.size(); ++d) {
        // In the space dimension index 0 stands for the outside, so domains shift up by one on
        // both sides and label 0 maps to itself.
        const int o = static_cast<int>(d) == sdim ? 1 : 0;
        const std::vector<std::set<int>>& sets = newSets[d];
        std::vector<int> labels(o + sets.size(), -1);
        if (o == 1)
            labels[0] = 0;
        for (std::size_t t = 0; t < sets.size(); ++t) {
            const int old = majorityOrigin(sets[t], origins.at(d), oldRealToVirt.at(d));
            // With the shift, old domain 1 (counted from 0) becomes label 2, while an old face 1
            // in 3D stays 1.
            labels[o + t] = old < 0 ? -1 : old + o;
        }
        const int nIn = oldCounts.at(d) + o;
        // Labels can describe the map only if each new entity has an old one; a single -1 leads to
        // the inverse form below.
        if (std::none_of(labels.begin(), labels.end(), [](int l) { return l < 0; })) {
            assoc->setAssocMapFromLabels(static_cast<int>(d), labels, nIn);
            continue;
        }
        // Indexed by old entity and giving the new one: labels {1, -1, 0} with three old entities
        // become {2, 0, -1}. If several new entities share an old one, the last of them is kept.
        std::vector<int> image(static_cast<std::size_t>(nIn), -1);
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (labels[i] >= 0)
                image.at(static_cast<std::size_t>(labels[i])) = static_cast<int>(i);
        assoc->setAssocMap(static_cast<int>(d), image, static_cast<int>(labels.size()));
    }
    return assoc;
}

