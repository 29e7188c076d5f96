/*
 * Relates real entities to virtual ones, as a signed sparse matrix with a row for each virtual and
 * a column for each real entity, and moves the topology over to new real numbers.
 */
#include "tqgeom/virtualtopo.h"

#include "tqarray/sparse.h"

#include <cstddef>

namespace vngeom {

void VirtualTopo::getRealToVirtAssoc(int d, Sparse& out) const
{
    const auto dim = static_cast<std::size_t>(d);
    // In the top dimension, row and column 0 hold a lone 1.0 and the rest moves up by one: real
    // domain 2 in virtual domain 0 lands at (1,3).
    const unsigned long offset = d == sdim ? 1 : 0;
    const auto numVirtual = static_cast<unsigned long>(getNumMeshEnt(d));
    const int numRealEnt = numReal[dim];
    std::vector<unsigned long> rows, cols;
    std::vector<double> values;
    if (offset == 1) {
        rows.push_back(0);
        cols.push_back(0);
        values.push_back(1.0);
    }
    RealEntList reals;
    for (unsigned long v = 0; v < numVirtual; ++v) {
        reals.clear();
        fullEnts[dim][v]->getRealEnt(false, reals);
        for (const auto& [real, dir] : reals) {
            if (real < 0 || real >= numRealEnt)
                continue;
            rows.push_back(v + offset);
            cols.push_back(static_cast<unsigned long>(real) + offset);
            values.push_back(dir == DirAlong ? 1.0 : -1.0);
        }
    }
    out.vectorTripletToSparse(rows, cols, values, numVirtual + offset, static_cast<unsigned long>(numRealEnt) + offset);
}

void VirtualTopo::renumberRealEntities(const std::vector<std::map<int, int>>& maps)
{
    detachSavedCopies();
    for (std::size_t d = 0; d < fullEnts.size(); ++d) {
        for (const auto& ent : fullEnts[d])
            ent->setRenumbered(false);
        for (const auto& ent : fullEnts[d])
            ent->renumberReal(maps.at(d));
    }
    for (std::size_t k = 0; k < collapsed.size(); ++k) {
        std::set<int> images;
        for (int r : collapsed[k]) {
            const auto found = maps.at(k + 1).find(r);
            // A collapsed entity that has no entry in the map leaves the set.
            if (found != maps[k + 1].end())
                images.insert(found->second);
        }
        collapsed[k] = std::move(images);
    }
    // Comes last, because the rebuilt lookup has to reflect entities and collapsed sets that
    // already carry their new numbers.
    for (int d = 0; d <= sdim; ++d)
        rebuildRealToVirt(d, false, false);
}

}  // namespace vngeom
