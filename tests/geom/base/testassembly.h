#pragma once

#include "tqgeom/geom2assembly.h"
#include "tqgeom/geom3assembly.h"
#include "tqgeom/geompart.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// A new assembly of the class on the parts (initFromParts with the type -1, no labeled voids,
// the tolerances 1e-6 and 1e-10), its maps built.
template <class Assembly>
std::shared_ptr<Assembly> assemblyOf(const std::vector<std::shared_ptr<Geom>>& list)
{
    auto assembly = std::make_shared<Assembly>();
    typename Assembly::Parts parts;
    for (const auto& part : list)
        parts.push_back(Assembly::narrowPart(part));
    assembly->initFromParts(-1, false, 1e-6, 1e-10, parts);
    return assembly;
}

namespace testassembly {

// outer with the entities of inner appended; inner's boundary entities (edges in 2D, faces in
// 3D) get domain 1 on their up side and the region inside on the down side. The region counts
// are left to the caller.
inline tqtolvexgeom::PartTables withInner(tqtolvexgeom::PartTables outer, const tqtolvexgeom::PartTables& inner,
                                          int inside)
{
    const int nV = static_cast<int>(outer.vertices.size());
    const int nE = static_cast<int>(outer.edges.size());
    outer.vertices.insert(outer.vertices.end(), inner.vertices.begin(), inner.vertices.end());
    for (auto e : inner.edges) {
        e.start += nV;
        e.end += nV;
        if (outer.sdim == 2) {
            e.up = 1;
            e.down = inside;
        }
        outer.edges.push_back(e);
    }
    for (auto f : inner.faces) {
        for (auto& edgeCode : f.edges)
            edgeCode.first += nE;
        f.up = 1;
        f.down = inside;
        outer.faces.push_back(f);
    }
    return outer;
}

// A part of one finite void and two domains: the square [0, 4]^2 (2D) or the block [0, 4]^3
// (3D) as domain 1, holding the void [1, 2]^s and the island [2.5, 3.5]^s, domain 2. Vertices,
// edges (and faces) of the outer boundary first, then the void's, then the island's, each in the
// order of the rectangle or block fixture.
inline tqtolvexgeom::PartTables voidAndTwoDomains(int sdim)
{
    using vnvec::DVec3;
    const auto box = [sdim](double lo, double hi) {
        return sdim == 2 ? tqtolvexgeom::rectangleTables(lo, lo, hi, hi)
                         : tqtolvexgeom::blockTables(DVec3(lo, lo, lo), DVec3(hi, hi, hi));
    };
    auto t = withInner(withInner(box(0, 4), box(1, 2), -1), box(2.5, 3.5), 2);
    t.numVoids = 1;
    t.numDomains = 2;
    return t;
}

// The unit square or cube at x = 5 as one domain.
inline tqtolvexgeom::PartTables unitBox(int sdim)
{
    return sdim == 2 ? tqtolvexgeom::rectangleTables(5, 0, 6, 1)
                     : tqtolvexgeom::blockTables(vnvec::DVec3(5, 0, 0), vnvec::DVec3(6, 1, 1));
}

inline std::shared_ptr<Geom> part(const tqtolvexgeom::PartTables& tables)
{
    if (tables.sdim == 2)
        return Tolvex2Part::fromTables(tables);
    return Tolvex3Part::fromTables(tables);
}

// Part 0 voidAndTwoDomains, part 1 unitBox: N = 1, D = 3; at the domain dimension
// part2assIx = [-1, 0, 1, 2] and [0, 3].
template <class Assembly>
std::shared_ptr<Assembly> twoParts()
{
    constexpr int sdim = Assembly::SDIM;
    return assemblyOf<Assembly>({part(voidAndTwoDomains(sdim)), part(unitBox(sdim))});
}

}  // namespace testassembly
