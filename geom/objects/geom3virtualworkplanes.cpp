#include "tqgeom/geom3virtual.h"

#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "workplanecolumns.h"

#include <cstddef>
#include <vector>

namespace {

using vnvec::DVec3;

// The polygon's point and first arc-length derivative at arc length s.
void g3vWorkPlaneEval(const EdgePolygon& polygon, double s, DVec3& x, DVec3& d1)
{
    polygon.edgeChainEval(1, &s, 1, &x, &d1, nullptr, nullptr);
}

// The real vertex's coordinates, else the polygon's point at arc length s.
DVec3 g3vWorkPlaneEnd(const Geom3Vtx* vertex, const EdgePolygon& polygon, double s)
{
    if (vertex)
        return vertex->getPoint();
    DVec3 x, d1;
    g3vWorkPlaneEval(polygon, s, x, d1);
    return x;
}

// One value per virtual edge from its polygon.
template <typename PolygonValue>
std::vector<int> g3vWorkPlanePerEdge(const Geom3Virtual& geom, const PolygonValue& value)
{
    const int n = geom.getNumEdg();
    std::vector<int> out(static_cast<std::size_t>(n));
    for (int e = 0; e < n; ++e)
        out[static_cast<std::size_t>(e)] = value(*geom.getEdgePolygon(e, false));
    return out;
}

}  // namespace

Array<double, 2> Geom3Virtual::faceParallelWorkPlane(int fac, const std::string& name, bool flag) const
{
    return realGeom->faceParallelWorkPlane(getRealFacIx(fac), name, flag);
}

Array<double, 2> Geom3Virtual::edgeFaceWorkPlane(int edg, int fac, double value, bool flag) const
{
    const int realEdge = getRealEdgIx(edg);
    return realGeom->edgeFaceWorkPlane(realEdge, getRealFacIx(fac), value, flag);
}

const Geom3Vtx* Geom3Virtual::getRealVtx1(int edg) const { return realEdgeEnd(edg, true); }

const Geom3Vtx* Geom3Virtual::getRealVtx2(int edg) const { return realEdgeEnd(edg, false); }

const Geom3Vtx* Geom3Virtual::realEdgeEnd(int edg, bool atStart) const
{
    const vngeom::VirtualEnt::RealEntList kept = keptRealEnts(1, edg);
    if (kept.empty())
        return nullptr;
    const auto& [realEdge, dir] = atStart ? kept.front() : kept.back();
    const Geom3Edg* record = realEdge < 0 ? nullptr : realGeom->getEdg(realEdge);
    if (!record)
        return nullptr;
    return (dir == vngeom::DirAlong) == atStart ? record->getVtx1() : record->getVtx2();
}

Array<double, 2> Geom3Virtual::planarEdgeWorkPlane(int edg, bool atStart) const
{
    const EdgePolygon& polygon = *getEdgePolygon(edg, false);
    polygon.checkError();
    DVec3 n;
    if (!polygon.getNormal(n, 1e-4))
        throw vnbase::Exception("geom3virtual", __LINE__, "You_must_specify_a_planar_curved_edge");
    DVec3 p, t;
    g3vWorkPlaneEval(polygon, atStart ? 0.0 : polygon.getArcLength(), p, t);
    if (const Geom3Vtx* vertex = atStart ? getRealVtx1(edg) : getRealVtx2(edg))
        p = vertex->getPoint();
    t /= t.norm();
    const DVec3 side = cross(n, t);
    Array<double, 2> plane;
    workplanecolumns::fill(plane, p, p + t, p + side / side.norm());
    return plane;
}

bool Geom3Virtual::getWorkPlaneFromCircularEdge(int edg, Array<double, 2>& plane, bool atStart) const
{
    const double tol = gtol * getGScale(FirstBox);
    const EdgePolygon& polygon = *getEdgePolygon(edg, false);
    if (!polygon.isCircular())
        return false;
    const double length = polygon.getArcLength();
    const std::vector<DVec3> points{g3vWorkPlaneEnd(getRealVtx1(edg), polygon, 0.0),
                                    g3vWorkPlaneEnd(nullptr, polygon, length / 2),
                                    g3vWorkPlaneEnd(getRealVtx2(edg), polygon, length)};
    DVec3 centre, axis;
    if (!GeomCurve3::getCircle(points, centre, axis, tol))
        return false;
    workplanecolumns::fill(plane, centre, atStart ? points[0] : points[2], centre + axis);
    return true;
}

std::vector<int> Geom3Virtual::isEdgeCircular() const
{
    return g3vWorkPlanePerEdge(*this, [](const EdgePolygon& p) { return p.isCircular() ? 1 : 0; });
}

std::vector<int> Geom3Virtual::getEdgeSpannedDimension() const
{
    return g3vWorkPlanePerEdge(*this, [](const EdgePolygon& p) { return p.getSpannedDimension(1e-6); });
}
