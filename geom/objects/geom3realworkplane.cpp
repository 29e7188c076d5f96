/*
 * Builds work planes from a face, a curved edge or a straight edge with an adjacent face. Each
 * plane is given by three points, the origin and one point along each of two axes, which
 * workplanecolumns::fill writes to the array. The face variants take their axes from surface
 * derivatives, the curve variants from a tangent or a fitted circle, and the edge and face variant
 * turns the face's inward direction about the edge. Unsuitable input is mostly refused by
 * exception, while the circular variant answers false for an edge that is no circle.
 */
#include "tqgeom/geom3real.h"

#include "tqarray/array.h"
#include "tqarray/numerics.h"
#include "tqgeom/box.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/geomutil.h"
#include "tqutil/exception.h"
#include "workplanecolumns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

// Being noreturn, it can end a function that has a result, as in workPlaneEdgeDirection, without a
// return statement after it.
[[noreturn]] void workPlaneRefuse(int line, const char* key)
{
    throw vnbase::Exception("geom3real", line, key);
}

// The parameter range of the edge over curve: the record's when the edge has a curve of its
// own, else the whole first direction of its approximating curve.
std::pair<double, double> workPlaneRange(const Geom3Edg& edge, const GeomCurve3& curve)
{
    if (edge.getRawCurve())
        return {edge.getStartParam(), edge.getEndParam()};
    return {curve.getParMin(0), curve.getParMax(0)};
}

struct SurfacePoint {
    DVec3 x, xu, xv;
};

SurfacePoint workPlaneEval(const GeomSurf& surface, double u, double v)
{
    SurfacePoint p;
    surface.evalDeriv(1, &p.x, &p.xu, &p.xv, nullptr, nullptr, nullptr, u, v);
    return p;
}

// The frame at the lowest parameters of the face's vertices ((0, 0) without vertices): the
// point and the unit derivatives.
void workPlaneCornerFrame(const Geom3Real& g, int fac, const GeomSurf& surface, DVec3& o, DVec3& a, DVec3& b)
{
    const std::shared_ptr<vngeom::DomAdj> adjacency = g.getDomAdj();
    const auto& vertices = adjacency->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[fac];
    DVec2 c(0, 0);
    for (int k = 0; k < vertices.size(); ++k) {
        DVec2 par;
        g.getVtxParFac(fac, vertices[k].first, par);
        // The minimum is taken for each coordinate separately, so vertices at (0, 2) and (1, 0)
        // give (0, 0), which need not be a vertex itself.
        c = k == 0 ? par : DVec2(std::min(c.x(), par.x()), std::min(c.y(), par.y()));
    }
    const SurfacePoint p = workPlaneEval(surface, c.x(), c.y());
    o = p.x;
    a = p.xu;
    b = p.xv;
    const double scale = g.getGScale(GeomMesh::FirstBox);
    const double gtol = g.getGTol();
    const double shift = surface.getParTol(scale * std::sqrt(gtol));
    // A derivative that vanishes (at a pole) is taken a parameter tolerance away in the other
    // direction; the shift stays for the second derivative.
    if (scale * gtol > a.norm2() * a.norm2()) {
        // Along a line of constant v that collapses to a pole the u derivative vanishes, so v is
        // moved to find a direction. The origin o was stored before and stays at the corner.
        c.y() += shift;
        a = workPlaneEval(surface, c.x(), c.y()).xu;
    }
    if (scale * gtol > b.norm2() * b.norm2()) {
        c.x() += shift;
        b = workPlaneEval(surface, c.x(), c.y()).xv;
    }
    a /= a.norm();
    b /= b.norm();
}

// The direction code of the face's first entry at the edge.
int workPlaneEdgeDirection(const Geom3Real& g, int edg, int fac)
{
    // The caller multiplies this code by the face's sense, and the sign of the product tells on
    // which side of the edge the face lies.
    vnvec::SmallSet<std::pair<int, int>, 4> faces;
    g.getEdgAdjFac(edg, faces);
    for (int k = 0; k < faces.size(); ++k)
        if (faces[k].first == fac)
            return faces[k].second;
    workPlaneRefuse(__LINE__, "Face_not_adjacent_to_edge");
}

// Five points drawn along the edge span at most a line at tol.
void workPlaneRequireStraight(const Geom3Real& g, int edg, double tol)
{
    const double length = g.getEdgePolygon(edg, false)->getArcLength();
    Array<double, 2> m(5, 3);
    DVec3 first;
    // The first draw is the reference, so its row is zero and the other four rows hold
    // differences. Points on one line give parallel rows and thus rank 1 at most.
    for (int i = 0; i < 5; ++i) {
        DVec3 x;
        g.edgeEvalArcLenPar(edg, geomRand() * length, 0, &x, nullptr, nullptr, nullptr);
        if (i == 0)
            first = x;
        for (int j = 0; j < 3; ++j)
            m(i, j) = x[j] - first[j];
    }
    if (vnarray::rank(m, tol) > 1)
        workPlaneRefuse(__LINE__, "Edge_not_straight");
}

// The face's derivatives at three points drawn between the parameters p0 and p1 span at most
// a plane at tol.
void workPlaneRequireTangentPlane(const Geom3Real& g, int fac, const DVec2& p0, const DVec2& p1, double tol)
{
    // The six columns are the u and v derivatives at the three points. If the tangent plane stays
    // the same along the edge they all lie in it and the rank is at most 2; a turning normal adds
    // a third direction.
    Array<double, 2> m(3, 6);
    for (int k = 0; k < 3; ++k) {
        const double r = geomRand();
        const DVec2 p = p0 * r + p1 * (1 - r);
        DVec3 x, xu, xv;
        g.faceEval(fac, p.x(), p.y(), 1, &x, &xu, &xv, nullptr, nullptr, nullptr);
        for (int i = 0; i < 3; ++i) {
            m(i, 2 * k) = xu[i];
            m(i, 2 * k + 1) = xv[i];
        }
    }
    if (vnarray::rank(m, tol) > 2)
        workPlaneRefuse(__LINE__, "Tangent plane not well-defined.");
}

// The face's normal at the middle of the edge from v0 (parameters p0) to v1 (p1) crossed with
// the edge, turned towards a point of the face next to that middle: on the left of the edge in
// the parameters when left, else on its right.
DVec3 workPlaneInward(const Geom3Real& g, int fac, bool left, const DVec2& p0, const DVec2& p1, const DVec3& v0,
                      const DVec3& v1, double tol)
{
    const DVec2 d = p1 - p0;
    // Both candidates are d turned by a right angle and have its length, so the step below is a
    // thousandth of the edge's extent in the parameters. From (0, 0) to (2, 0), left gives the
    // point (1, 0.002) and right gives (1, -0.002).
    const DVec2 side = left ? DVec2(-d.y(), d.x()) : DVec2(d.y(), -d.x());
    const DVec2 inside = p0 + d * 0.5 + side * 0.001;
    DVec3 q;
    g.faceEval(fac, inside.x(), inside.y(), 0, &q, nullptr, nullptr, nullptr, nullptr, nullptr);
    const DVec3 mid = (v0 + v1) * 0.5;
    DVec2 par;
    double dist = 0;
    // The middle of the chord is projected to get its own parameters, because the mean of p0 and
    // p1 need not map to it.
    g.getFac(fac)->getSurface()->surfProjectMany(1, &mid, &par, &dist, tol, std::numeric_limits<double>::infinity(),
                                                 true, false);
    DVec3 at, xu, xv;
    g.faceEval(fac, par.x(), par.y(), 1, &at, &xu, &xv, nullptr, nullptr, nullptr);
    // Lies in the tangent plane and at right angles to the edge, but its sign depends on the
    // surface's orientation; the comparison with q settles that. The length is not normalised,
    // which the caller has to do.
    const DVec3 w = cross(cross(xu, xv), v1 - v0);
    return dot(q - mid, w) < 0 ? -w : w;
}

}  // namespace

Array<double, 2> Geom3Real::faceParallelWorkPlane(int fac, const std::string& corner, bool axisFlag) const
{
    if (fac < 0 || fac >= getNumFac())
        workPlaneRefuse(__LINE__, "Face_index_not_valid");
    if (!getFac(fac)->getSurface()->isLinear(100 * gtol))
        workPlaneRefuse(__LINE__, "You_must_specify_a_planar_face");
    Array<double, 2> plane(3, 3);
    // getFaceWorkPlane counts faces from 1, whereas fac counts from 0.
    getFaceWorkPlane({fac + 1}, corner, axisFlag, plane);
    return plane;
}

// Only the first entry of faces is used, and it must name an existing face. Flatness is not
// required here: on a curved face the result is the tangent plane at the chosen point.
void Geom3Real::getFaceWorkPlane(const std::vector<int>& faces, const std::string& corner, bool axisFlag,
                                 Array<double, 2>& out) const
{
    if (faces.empty())
        throw vnbase::Exception("geom3real", __LINE__, "Internal_geometry_error", "No face");
    const int fac = faces[0] - 1;
    const std::shared_ptr<GeomSurf> surface = getFac(fac)->getSurface();
    DVec3 o, a, b;
    if (corner == "boxcorner")
        workPlaneCornerFrame(*this, fac, *surface, o, a, b);
    else if (corner == "facecenter") {
        const std::shared_ptr<vngeom::Box> box = getFac(fac)->getParBox();
        const double* lo = box->getMinCoord().data();
        const double* hi = box->getMaxCoord().data();
        const SurfacePoint p = workPlaneEval(*surface, (lo[0] + hi[0]) * 0.5, (lo[1] + hi[1]) * 0.5);
        o = p.x;
        a = p.xu / p.xu.norm();
        b = p.xv / p.xv.norm();
    } else
        workPlaneRefuse(__LINE__, "Internal_geometry_error");
    // Without axisFlag the axes are turned by a quarter within the same plane: b comes first and
    // -a second. Since b x -a equals a x b, the normal keeps its direction.
    if (axisFlag)
        workplanecolumns::fill(out, o, o + a, o + b);
    else
        workplanecolumns::fill(out, o, o + b, o - a);
}

Array<double, 2> Geom3Real::planarEdgeWorkPlane(int edg, bool atStart) const
{
    if (edg < 0 || edg >= getNumEdg())
        workPlaneRefuse(__LINE__, "Edge_index_not_valid");
    const Geom3Edg* edge = getEdg(edg);
    std::shared_ptr<GeomCurve3> holder;
    const GeomCurve3& curve = requiredCurve(edg, holder);
    const auto [s0, s1] = workPlaneRange(*edge, curve);
    DVec3 n;
    if (!curve.getNormal(n, s0, s1, 1e-4))
        workPlaneRefuse(__LINE__, "You_must_specify_a_planar_curved_edge");
    const DVec3 o = (atStart ? edge->getStartVtx() : edge->getEndVtx())->getPoint();
    DVec3 x, t;
    curve.evalDeriv(1, &x[0], &t[0], nullptr, nullptr, atStart ? s0 : s1);
    t /= t.norm();
    // The derivative follows the curve, so it is reversed where the edge runs against its curve;
    // the first axis then points along the edge.
    if (edge->getCurveSense() < 0)
        t = -t;
    // The curve's normal crossed with the tangent lies in the curve's plane, which makes it the
    // second axis.
    const DVec3 side = cross(n, t);
    Array<double, 2> plane;
    workplanecolumns::fill(plane, o, o + t, o + side / side.norm());
    return plane;
}

// A false result leaves out untouched. An edge without curve is still refused by exception,
// through requiredCurve.
bool Geom3Real::getWorkPlaneFromCircularEdge(int edg, Array<double, 2>& out, bool atStart) const
{
    const Geom3Edg* edge = getEdg(edg);
    std::shared_ptr<GeomCurve3> holder;
    const GeomCurve3& curve = requiredCurve(edg, holder);
    const auto [s0, s1] = workPlaneRange(*edge, curve);
    if (!curve.getCircularData(vngeom::getCircularEdgeRelTol()))
        return false;
    // The ends come from the vertices and the middle from the curve at the mean parameter, since
    // two ends alone would not determine a circle.
    std::vector<DVec3> pts(3);
    pts[0] = edge->getStartVtx()->getPoint();
    curve.evalDeriv(0, &pts[1][0], nullptr, nullptr, nullptr, (s0 + s1) * 0.5);
    pts[2] = edge->getEndVtx()->getPoint();
    DVec3 c, m;
    if (!GeomCurve3::getCircle(pts, c, m, getAbsTol()))
        return false;
    workplanecolumns::fill(out, c, atStart ? pts[0] : pts[2], c + m);
    return true;
}

Array<double, 2> Geom3Real::edgeFaceWorkPlane(int edg, int fac, double angle, bool flag) const
{
    // Reseeding makes the random sample points of the two checks below the same on each call, so
    // an edge near the tolerance is not accepted once and refused the next time.
    geomSRand(1);
    if (edg < 0 || edg >= getNumEdg())
        workPlaneRefuse(__LINE__, "Edge_index_not_valid");
    if (fac < 0 || fac >= getNumFac())
        workPlaneRefuse(__LINE__, "Face_index_not_valid");
    const int s = getFac(fac)->getSense() * workPlaneEdgeDirection(*this, edg, fac);
    const double tol = getAbsTol();
    workPlaneRequireStraight(*this, edg, tol);
    Array<int, 2> edgVtx;
    getEdgVtx(edgVtx);
    const DVec3 v0 = getVtx(edgVtx(0, edg))->getPoint();
    const DVec3 v1 = getVtx(edgVtx(1, edg))->getPoint();
    DVec2 p0, p1;
    getVtxParFac(fac, getEdg(edg)->getStartVtxIndex(), p0);
    getVtxParFac(fac, getEdg(edg)->getEndVtxIndex(), p1);
    workPlaneRequireTangentPlane(*this, fac, p0, p1, tol);

    const DVec3 e = v1 - v0;
    const DVec3 w = workPlaneInward(*this, fac, s > 0, p0, p1, v0, v1, tol);
    // Without flag the plane starts at v1 and its first axis runs back along the edge, which
    // reverses the normal. Negating the angle, in radians, makes a positive one lean towards the
    // plane's own normal in both cases: at a quarter turn the second axis is +b with flag and -b
    // without.
    const double a = flag ? angle : -angle;
    const DVec3 o = flag ? v0 : v1;
    const DVec3 x = flag ? v0 + e : v1 - e;
    const DVec3 b = cross(e, w);
    // A zero vector is divided by 1 and contributes nothing, where dividing by its own length
    // would put NaN into the plane.
    const double lw = w.norm() == 0 ? 1.0 : w.norm();
    const double lb = b.norm() == 0 ? 1.0 : b.norm();
    Array<double, 2> plane;
    // At angle 0 the third point lies along w, in the face's tangent plane. Both axis points are
    // one edge length away from the origin.
    workplanecolumns::fill(plane, o, x, o + (x - o).norm() * (std::cos(a) * w / lw + std::sin(a) * b / lb));
    return plane;
}

// The holder may own the approximating curve, so it must live as long as the returned reference is
// used.
const GeomCurve3& Geom3Real::requiredCurve(int edg, std::shared_ptr<GeomCurve3>& holder) const
{
    const GeomCurve3* curve = curveOrApprox(edg, holder);
    if (!curve)
        throw vnbase::Exception("geom3real", __LINE__, "Internal_geometry_error", "Edge without curve");
    return *curve;
}
