#pragma once

#include "tqgeom/box.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3vtx.h"
#include "tqtolvexgeom/parttables.h"

#include <memory>
#include <vector>

namespace tqtolvexgeom {

// The record of one vertex of a 3D part's tables.
class TableVertex3 final : public Geom3Vtx {
public:
    TableVertex3(const PartTables::Vertex& vertex, bool isolated, const Geom& part);

    double getCoord(int i) const override { return vertex_->coord[i]; }
    // On no edge and inside no face.
    bool isIsolated() const override { return isolated_; }
    // The vertex's region when isolated, else 0.
    int getIsolDom() const override { return isolated_ ? vertex_->region : 0; }
    // The face the table names, or none.
    void getIsolFac(std::vector<int>& faces) const override;
    // The table's value, NaN by default.
    double getRelTol() const override { return vertex_->relTol; }
    // The table's value, or the part's absolute tolerance when that is NaN.
    double getAbsTol() const override;

private:
    const PartTables::Vertex* vertex_;
    bool isolated_;
    const Geom* part_;
};

// The record of one edge of a 3D part's tables, reading its table entry in place (also its end
// vertices). Its polygon
// is the arc-length polygon of the curve from t0 to t1, or for an edge without a curve the
// straight pieces through its polyline.
class TableEdge3 final : public Geom3Edg {
public:
    TableEdge3(const PartTables::Edge& edge, bool onFace, const std::vector<std::shared_ptr<Geom3Vtx>>& vertices,
               const Geom& part);

    const Geom3Vtx* getStartVtx() const override { return (*vertices_)[static_cast<std::size_t>(edge_->start)].get(); }
    const Geom3Vtx* getEndVtx() const override { return (*vertices_)[static_cast<std::size_t>(edge_->end)].get(); }
    int getStartVtxIndex() const override { return edge_->start; }
    int getEndVtxIndex() const override { return edge_->end; }
    std::shared_ptr<GeomCurve3> getCurve() const override { return edge_->curve3; }
    const GeomCurve3* getRawCurve() const override { return edge_->curve3.get(); }
    double getStartParam() const override { return edge_->t0; }
    double getEndParam() const override { return edge_->t1; }
    // +1 when t0 < t1, else -1.
    int getCurveSense() const override { return edge_->t0 < edge_->t1 ? 1 : -1; }
    // On no face's list.
    bool isIsolInDom() const override { return !onFace_; }
    // The edge's region when isolated, else 0.
    int getIsolDom() const override { return onFace_ ? 0 : edge_->region; }
    // Builds the polygon when flag is true or none is built (absolute tolerance: the part's).
    void computeEdgePolygon(bool flag, double resTol, double scale) const override;

    // The points of the straight pieces of an edge without a curve, both ends included.
    std::vector<vnvec::DVec3> polylinePoints() const;

private:
    const PartTables::Edge* edge_;
    bool onFace_;
    // The part's vertex records, by the table's current vertex numbers.
    const std::vector<std::shared_ptr<Geom3Vtx>>* vertices_;
    const Geom* part_;
};

// The record of one face of a 3D part's tables, made as part of owner.
class TableFace3 final : public Geom3Fac {
public:
    TableFace3(const PartTables::Face& face, const std::shared_ptr<const void>& owner);

    int getUpDom() const override { return face_->up; }
    int getDownDom() const override { return face_->down; }
    int getSense() const override { return face_->sense; }
    std::shared_ptr<GeomSurf> getSurface() const override { return face_->surface; }
    const GeomSurf* getRawSurface() const override { return face_->surface.get(); }
    // [umin, umax] x [vmin, vmax], the record's own box: the pointer keeps the owner alive.
    std::shared_ptr<vngeom::Box> getParBox() const override;

private:
    const PartTables::Face* face_;
    std::weak_ptr<const void> owner_;
    // Handed out changeable, as one box shared by every caller.
    mutable vngeom::Box parBox_;
};

}  // namespace tqtolvexgeom
