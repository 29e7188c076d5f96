#include "virtualedgepolygon.h"

#include "tqgeom/edgepolygon.h"
#include "tqgeom/geommesh.h"
#include "tqutil/exception.h"

namespace {

// Appends the first curve of polygon to curves.
template <typename Curves>
void vepAppendFirstCurve(const Curves& source, Curves& curves, const char* owner)
{
    if (source.empty())
        throw vnbase::Exception(owner, __LINE__, "TOLVEX_assertion_failure");
    curves.push_back(source[0]);
}

}  // namespace

std::shared_ptr<EdgePolygon> virtualEdgePolygon(const GeomMesh& real, const vngeom::VirtualEnt::RealEntList& chain,
                                                double resTol, double absTol, const char* source)
{
    if (chain.size() == 1 && chain[0].second == vngeom::DirAlong && chain[0].first >= 0)
        return real.getEdgePolygon(chain[0].first, false);
    EdgePolygon::Curves2 curves2;
    EdgePolygon::Curves3 curves3;
    EdgePolygon::Directions directions;
    for (const auto& [r, dir] : chain) {
        if (r < 0)
            throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
        const std::shared_ptr<EdgePolygon>& polygon = real.getEdgePolygon(r, false);
        if (polygon->hasFailure())
            return polygon;
        if (real.getSDim() == 2)
            vepAppendFirstCurve(polygon->getCurves2(), curves2, source);
        else
            vepAppendFirstCurve(polygon->getCurves3(), curves3, source);
        directions.push_back(dir);
    }
    if (chain.empty())
        return std::make_shared<EdgePolygon>();
    if (real.getSDim() == 2)
        return std::make_shared<EdgePolygon>(curves2, directions, resTol, absTol);
    return std::make_shared<EdgePolygon>(curves3, directions, resTol, absTol);
}
