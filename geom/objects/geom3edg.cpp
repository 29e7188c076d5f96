/*
 * Builds an edge's polygon on first request, keeps it until it is rebuilt or reset, and answers
 * further queries from the edge's curve and end vertices. One mutex covers building, rebuilding
 * and resetting, while an atomic flag lets readers skip it once the polygon is published. Queries
 * that this class does not support throw.
 */
#include "tqgeom/geom3edg.h"

#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geomcurve3.h"
#include "tqutil/exception.h"


namespace {

[[noreturn]] void geom3edgRefuseUnsupported(int line)
{
    throw vnbase::Exception("geom3edg", line, "Unsupported_operation_on_this_type_of_object");
}

}  // namespace

Geom3Edg::Geom3Edg() = default;

Geom3Edg::~Geom3Edg() = default;

Geom3Fac::~Geom3Fac() = default;

void Geom3Edg::getGeom2Edges(std::vector<std::shared_ptr<Geom2Edg>>&) const
{
    geom3edgRefuseUnsupported(__LINE__);
}

double Geom3Edg::getRelTol() const
{
    geom3edgRefuseUnsupported(__LINE__);
}

std::uint64_t Geom3Edg::calculateChecksum() const
{
    const std::shared_ptr<GeomCurve3> curve = getCurve();
    if (!curve)
        geom3edgRefuseUnsupported(__LINE__);
    const auto start = static_cast<std::uint64_t>(getStartVtx()->calculateChecksum());
    const auto end = static_cast<std::uint64_t>(getEndVtx()->calculateChecksum());
    // The start weighs 529 and the end 23, so exchanging the vertices changes the sum: checksums 1
    // and 2 contribute 575, but 2 and 1 contribute 1081. Overflow wraps, as the arithmetic is
    // unsigned.
    return curve->getCheckSum() + 23 * (23 * start + end);
}

// The arguments matter only to the call that builds the polygon; later calls return the stored one
// whatever tolerance they pass.
const std::shared_ptr<EdgePolygon>& Geom3Edg::getPolygon(bool flag, double resTol, double scale) const
{
    if (published_.load(std::memory_order_acquire))
        return edgePolygon;
    const std::lock_guard<std::mutex> hold(polygonLock_);
    // Another thread may have built the polygon while this one waited for the lock.
    if (!edgePolygon)
        computeEdgePolygon(flag, resTol, scale);
    published_.store(true, std::memory_order_release);
    return edgePolygon;
}

void Geom3Edg::rebuildPolygon(double resTol, double scale) const
{
    const std::lock_guard<std::mutex> hold(polygonLock_);
    computeEdgePolygon(true, resTol, scale);
}

const std::shared_ptr<GeomCurve3>& Geom3Edg::getApproxCurve(double resTol, double scale) const
{
    // The function returns a reference, so the null result needs an object that outlives the call.
    static const std::shared_ptr<GeomCurve3> none;
    const std::shared_ptr<EdgePolygon>& polygon = getPolygon(false, resTol, scale);
    if (!polygon)
        return none;
    polygon->checkError();
    const EdgePolygon::Curves3& curves = polygon->getCurves3();
    return curves.size() == 0 ? none : curves[0];
}

void Geom3Edg::resetEdgePolygon()
{
    const std::lock_guard<std::mutex> hold(polygonLock_);
    edgePolygon.reset();
    published_.store(false, std::memory_order_release);
}

int Geom3Edg::getNumMeshResPoints() const
{
    const std::shared_ptr<GeomCurve3> curve = getCurve();
    return curve ? curve->getMeshResPoints(0) : 20;
}
