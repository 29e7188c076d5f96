/*
 * Copies requested parts out of an assembly or a virtual geometry and records where the entities
 * of the source went. getParts turns the "part" option into a list of part numbers, and a helper
 * picks the class whose extractPart does the copying. The mappings that come back are merged into
 * two tables, indexed by dimension and source entity, which are stored in out.
 */
#include "tqgeom/geom.h"

#include "tqgeom/geom1assembly.h"
#include "tqgeom/geom2assembly.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3assembly.h"
#include "tqgeom/geom3virtual.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <numeric>

namespace {

// The copy of part q of a 1D assembly, a 2D or 3D assembly or virtual geometry, and its
// extraction mapping; std::bad_cast for an object of any other class.
std::shared_ptr<Geom> extractPartOf(const Geom& g, int q, std::vector<std::vector<int>>& maps)
{
    if (g.getSDim() == 1)
        return dynamic_cast<const Geom1Assembly&>(g).extractPart(q, maps);
    if (g.getSDim() == 2) {
        if (g.isVirtualGeom())
            return dynamic_cast<const Geom2Virtual&>(g).extractPart(q, maps);
        return dynamic_cast<const Geom2Assembly&>(g).extractPart(q, maps);
    }
    if (g.isVirtualGeom())
        return dynamic_cast<const Geom3Virtual&>(g).extractPart(q, maps);
    return dynamic_cast<const Geom3Assembly&>(g).extractPart(q, maps);
}

}  // namespace

void Geom::getParts(vnbase::Prop& opts, vnbase::Prop& out, std::vector<std::shared_ptr<Geom>>& parts) const
{
    opts.check("part", true);
    std::vector<int> list;
    if (!opts.isString("part"))
        list = opts.getVectorInt("part");
    else if (opts.getString("part") == "all") {
        list.resize(static_cast<std::size_t>(getNumParts()));
        // Part numbers start at 0, so "all" on an object with three parts gives 0, 1, 2.
        std::iota(list.begin(), list.end(), 0);
    }
    parts.resize(list.size());
    const int s = getSDim();
    std::vector<std::vector<int>> toPart(static_cast<std::size_t>(s) + 1), toIndex(toPart.size());
    for (int d = 0; d <= s; ++d) {
        // -1 marks an entity that no requested part contains.
        toPart[d].assign(static_cast<std::size_t>(getNumEnt(d)), -1);
        toIndex[d] = toPart[d];
    }
    for (std::size_t j = 0; j < list.size(); ++j) {
        std::vector<std::vector<int>> maps;
        parts[j] = extractPartOf(*this, list[j], maps);
        if (maps.empty())
            throw vnbase::Exception("geom", __LINE__, "Internal_geometry_error");
        for (std::size_t d = 0; d < toPart.size() && d < maps.size(); ++d)
            for (std::size_t l = 0; l < toPart[d].size() && l < maps[d].size(); ++l)
                if (maps[d][l] >= 0) {
                    // The table keeps the position in the request, not the part number: for parts
                    // 3 and 1, entities of part 3 get 0. An entity found in two requested parts
                    // keeps the values of the later one.
                    toPart[d][l] = static_cast<int>(j);
                    toIndex[d][l] = maps[d][l];
                }
    }
    out.setVector2Int("entToGeomPart", toPart);
    out.setVector2Int("entToIndexInPart", toIndex);
}
