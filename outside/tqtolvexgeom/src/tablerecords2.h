#pragma once

#include "tqgeom/geom.h"
#include "tqgeom/geom2edg.h"
#include "tqgeom/geom2vtx.h"
#include "tqtolvexgeom/parttables.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace tqtolvexgeom {

// The record of one vertex of a 2D part's tables; the tolerance is the part's.
class TableVertex2 final : public Geom2Vtx {
public:
    TableVertex2(const PartTables::Vertex& vertex, bool isolated, const Geom& part);

    double getCoord(int i) const override { return vertex_->coord[i]; }
    bool isIsolated() const override { return isolated_; }
    // The vertex's region when isolated, else 0.
    int getIsolDom() const override { return isolated_ ? vertex_->region : 0; }
    double getRelTol() const override { return part_->getGTol(); }

private:
    const PartTables::Vertex* vertex_;
    bool isolated_;
    const Geom* part_;
};

// The record of one edge of a 2D part's tables: it reads and reverses the table entry in place
// and keeps the edge's arc-length polygon, built at most once also when many threads ask.
class TableEdge2 final : public Geom2Edg {
public:
    TableEdge2(PartTables::Edge& edge, const Geom& part);

    int getStartVtxIndex() const override { return edge_->start; }
    int getEndVtxIndex() const override { return edge_->end; }
    int getUpDom() const override { return edge_->up; }
    int getDownDom() const override { return edge_->down; }
    const std::shared_ptr<GeomCurve2>& getCurve() const override { return curve_; }
    double getStartParam() const override { return edge_->t0; }
    double getEndParam() const override { return edge_->t1; }
    // No second parametrisation: the interval itself.
    double getAltStartParam() const override { return edge_->t0; }
    double getAltEndParam() const override { return edge_->t1; }
    // +1 when t0 < t1, else -1.
    int getSense() const override { return edge_->t0 < edge_->t1 ? 1 : -1; }
    const GeomCurve2* getRawCurve() const override { return curve_.get(); }
    double getRelTol() const override { return part_->getGTol(); }
    std::shared_ptr<EdgePolygon>& getPolygon() const override;
    // The region on both sides when up and down agree, else 0.
    int getIsolDom() const override { return edge_->up == edge_->down ? edge_->up : 0; }
    // The arc-length polygon from t0 to t1 (absolute tolerance relTol x scale), unless built.
    void computePolygon(bool flag, double resTol, double scale) const override;
    int getNumMeshResPoints() const override;
    // Orders 0 to 3; another raises "Internal_geometry_error".
    void eval(double t, int nDeriv, vnvec::DVec2* x, vnvec::DVec2* dx, vnvec::DVec2* d2x,
              vnvec::DVec2* d3x) const override;
    // The curve's projections without a distance limit.
    void project(int n, const vnvec::DVec2* pts, double* par, double* dist, double tol) const override;
    void chainProject(int n, const vnvec::DVec2* pts, double start, double* par, double* dist,
                      double tol) const override;
    // Ends, sides and t0, t1 swapped in the table; the polygon dropped.
    void swapOrient() override;

private:
    PartTables::Edge* edge_;
    const Geom* part_;
    std::shared_ptr<GeomCurve2> curve_;
    mutable std::mutex polygonLock_;
    // Set with release after the polygon, read with acquire.
    mutable std::atomic<bool> built_{false};
    mutable std::shared_ptr<EdgePolygon> polygon_;
    // What getPolygon gives before the polygon is built; never written.
    mutable std::shared_ptr<EdgePolygon> none_;
};

}  // namespace tqtolvexgeom
