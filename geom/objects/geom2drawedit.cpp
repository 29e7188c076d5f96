#include "tqgeom/geom2.h"

#include "tqarray/array.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/ibsplinecurve.h"
#include "tqgeom/istraight.h"
#include "tqgeom/tolvexcurve2.h"
#include "tqutil/freedraweditgenericrep.h"

#include <cstddef>
#include <memory>

namespace {

using DrawEditEdge = vnutil::FreeDrawEditGenericRep::EdgeData;

// Far below the circular-edge tolerance: only true circles are shown as arcs.
constexpr double drawEditCircleRelTol = 1e-10;

enum DrawEditEdgeType : int { DrawEditStraight = 0, DrawEditArc = 1, DrawEditSpline = 2 };

void setStraight(DrawEditEdge& rec)
{
    rec.type = DrawEditStraight;
    rec.startParam = 0.0;
    rec.endParam = 1.0;
}

// Degree 1 between two control points is a straight segment.
void setSpline(DrawEditEdge& rec, const IBSplineCurve& spline)
{
    const int n = spline.getNumCtrlPoints(), p = spline.getDegree();
    if (p == 1 && n == 2) {
        setStraight(rec);
        return;
    }
    const auto count = static_cast<std::size_t>(n);
    rec.type = DrawEditSpline;
    rec.degree = p;
    rec.knots = spline.getKnots();
    rec.controlPoints.resize(count);
    for (int k = 0; k < n; ++k)
        rec.controlPoints[k] = vnvec::DVec2(spline.getCtrlPointCoord(k, 0), spline.getCtrlPointCoord(k, 1));
    rec.weights.assign(count, 1.0);
    if (spline.isRational())
        for (int k = 0; k < n; ++k)
            rec.weights[k] = spline.getWeight(k);
}

// Fills the record of edge e from its curve; an edge without a curve or of no known form keeps
// its type.
void describeEdge(const Geom2& g, int e, const Array<int, 2>& edgVtx, DrawEditEdge& rec)
{
    rec.startVertex = edgVtx(0, e);
    rec.endVertex = edgVtx(1, e);
    rec.degree = -1;
    std::shared_ptr<GeomCurve2> curve;
    g.getEdgeCurve(e, curve, rec.startParam, rec.endParam);
    if (!curve)
        return;
    const auto native = std::dynamic_pointer_cast<TolvexCurve2>(curve);
    if (dynamic_cast<const IStraight*>(native.get())) {
        setStraight(rec);
        return;
    }
    vngeom::Direction dir = vngeom::DirAlong;
    if (const auto circle = g.getCircularData(e, dir, drawEditCircleRelTol)) {
        rec.type = DrawEditArc;
        rec.center = vnvec::DVec2(circle->center.x(), circle->center.y());
        rec.radius = circle->radius;
        rec.orientation = dir == vngeom::DirAlong;
        return;
    }
    const auto bspline = native ? native->toBSplineCurve() : nullptr;
    if (const auto* spline = dynamic_cast<const IBSplineCurve*>(bspline.get()))
        setSpline(rec, *spline);
}

}  // namespace

void Geom2::generateDrawEditRep(vnutil::FreeDrawEditGenericRep& rep) const
{
    rep.numVertices = getNumVtx();
    rep.vertices.resize(static_cast<std::size_t>(rep.numVertices));
    for (int v = 0; v < rep.numVertices; ++v)
        getVertexCoord(v, rep.vertices[v]);
    Array<int, 2> edgVtx;
    getEdgVtx(edgVtx);
    rep.numEdges = getNumEdg();
    rep.edges.resize(static_cast<std::size_t>(rep.numEdges));
    for (int e = 0; e < rep.numEdges; ++e)
        describeEdge(*this, e, edgVtx, rep.edges[e]);
}
