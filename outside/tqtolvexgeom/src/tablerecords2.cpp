/*
 * Makes the rows of a 2D part's tables answer the vertex and edge interfaces through pointers, so
 * the tables and the part must outlive the records. An edge's polygon is built on demand:
 * computePolygon fills it under a lock and publishes it through an atomic flag that getPolygon
 * reads without locking, and swapOrient withdraws it.
 */
#include "tablerecords2.h"

#include "tqgeom/edgepolygon.h"
#include "tqtolvexgeom/edgepolygoncache.h"
#include "tqutil/exception.h"

#include <limits>
#include <utility>

namespace tqtolvexgeom {

namespace {

constexpr double unlimited = std::numeric_limits<double>::infinity();

double* coords(vnvec::DVec2* p) { return p ? &(*p)[0] : nullptr; }

}  // namespace

TableVertex2::TableVertex2(const PartTables::Vertex& vertex, bool isolated, const Geom& part)
    : vertex_(&vertex), isolated_(isolated), part_(&part)
{
}

TableEdge2::TableEdge2(PartTables::Edge& edge, const Geom& part) : edge_(&edge), part_(&part), curve_(edge.curve2) {}

std::shared_ptr<EdgePolygon>& TableEdge2::getPolygon() const
{
    // A caller arriving before the flag is set gets the empty none_, not polygon_, which another
    // thread may be assigning.
    return built_.load(std::memory_order_acquire) ? polygon_ : none_;
}

void TableEdge2::computePolygon(bool, double resTol, double scale) const
{
    std::lock_guard<std::mutex> hold(polygonLock_);
    // Relaxed suffices because the flag is written only under this lock. A later caller keeps the
    // first polygon, even if it asks for another resTol or scale.
    if (built_.load(std::memory_order_relaxed))
        return;
    polygon_ = arcLengthPolygon<2>(*curve_, edge_->t0, edge_->t1, resTol, scale, getRelTol() * scale);
    built_.store(true, std::memory_order_release);
}

int TableEdge2::getNumMeshResPoints() const { return curve_->getMeshResPoints(0); }

void TableEdge2::eval(double t, int nDeriv, vnvec::DVec2* x, vnvec::DVec2* dx, vnvec::DVec2* d2x,
                      vnvec::DVec2* d3x) const
{
    if (nDeriv < 0 || nDeriv > 3)
        throw vnbase::Exception("tablerecords2", __LINE__, "Internal_geometry_error", "derivative order", nDeriv);
    curve_->evalDeriv(nDeriv, coords(x), coords(dx), coords(d2x), coords(d3x), t);
}

void TableEdge2::project(int n, const vnvec::DVec2* pts, double* par, double* dist, double tol) const
{
    curve_->curveProjectMany(n, pts, par, dist, tol, unlimited, true, false);
}

void TableEdge2::chainProject(int n, const vnvec::DVec2* pts, double start, double* par, double* dist,
                              double tol) const
{
    curve_->curveChainProject(n, pts, par, dist, start, tol, unlimited, 0);
}

void TableEdge2::swapOrient()
{
    // A row from 0 to 1 becomes 1 to 0 on the same curve, which turns getSense from 1 to -1.
    std::swap(edge_->start, edge_->end);
    std::swap(edge_->up, edge_->down);
    std::swap(edge_->t0, edge_->t1);
    std::lock_guard<std::mutex> hold(polygonLock_);
    built_.store(false, std::memory_order_relaxed);
    polygon_.reset();
}

}  // namespace tqtolvexgeom
