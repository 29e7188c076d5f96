/*
 * Places a 2D part in space on a work plane given by three points. The points are turned into an
 * orthonormal frame; vertices and curves are then mapped through it, and each 2D domain becomes a
 * plane face bounded by the edges that touch it. Curves keep their parameters, so edge ranges
 * carry over unchanged, as do vertex and edge indices. Curve classes without a 3D counterpart here
 * are refused.
 */
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexgeomutil.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "constructionsupport.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqgeom/ibsplinecurve.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tqtolvexgeom {

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

const char* const EMBED_OP = "ITolvexGeomUtil::embedInWorkPlane";

// Position with first and second derivative at one parameter, enough to recover the defining data
// of lines, arcs and ellipses from evaluation alone.
struct CurveJet {
    DVec2 x, dx, ddx;
};

CurveJet jetAt(const TolvexCurve2& c, double t)
{
    double x[2], dx[2], ddx[2], dddx[2];
    c.evalDeriv(2, x, dx, ddx, dddx, t);
    return {{x[0], x[1]}, {dx[0], dx[1]}, {ddx[0], ddx[1]}};
}

// Mapping the control points is enough: the frame map is affine, so the same knots and weights
// give the same parameterisation in space. The weights stay empty for a non-rational spline.
std::shared_ptr<TolvexCurve3> embeddedSpline(const IBSplineCurve& s, const std::string& classId, const PlaneFrame& f)
{
    std::vector<DVec3> ctrl;
    std::vector<double> weights;
    for (int i = 0; i < s.getNumCtrlPoints(); ++i) {
        ctrl.push_back(f.point(s.getCtrlPointCoord(i, 0), s.getCtrlPointCoord(i, 1)));
        if (s.isRational())
            weights.push_back(s.getWeight(i));
    }
    if (classId == "TolvexBezier2")
        return std::make_shared<TolvexBezier3>(ctrl, weights);
    return std::make_shared<TolvexBSpline3>(s.getDegree(), s.getKnots(), ctrl, weights);
}

// The 3D counterpart of the curve in the plane, its parameters kept.
std::shared_ptr<TolvexCurve3> embeddedCurve(const TolvexCurve2& c, const PlaneFrame& f)
{
    const std::string id = c.getClassID();
    const double t0 = c.getParMin(0), t1 = c.getParMax(0);
    if (id == "TolvexLine2") {
        const CurveJet j = jetAt(c, t0);
        // A line has constant velocity, so its start and one derivative fix the far end.
        const DVec2 end = j.x + j.dx * (t1 - t0);
        return std::make_shared<TolvexLine3>(f.point(j.x.x(), j.x.y()), f.point(end.x(), end.y()));
    }
    if (id == "TolvexArc2") {
        // Arc length: |x''| = 1 / r towards the centre.
        const CurveJet j = jetAt(c, t0);
        // Example: a circle of radius 2 about the origin at (2, 0) has x'' = (-0.5, 0), so r = 1 /
        // 0.5 = 2 and the centre is (2, 0) + 4 * (-0.5, 0) = (0, 0).
        const double r = 1 / j.ddx.norm();
        const DVec2 centre = j.x + j.ddx * (r * r), radial = j.x - centre;
        // The full turn of a circle survives the rounding of its arc length over its radius.
        const double turn = std::min((t1 - t0) / r, 2 * std::numbers::pi);
        // A clockwise arc moves to the right of its radius, which makes the cross product negative
        // and so the sweep too. The 3D arc starts at angle 0 along the radial direction, hence the
        // axes built from it.
        const double sweep = turn * (cross(radial, j.dx) < 0 ? -1 : 1);
        const DVec3 c3 = f.point(centre.x(), centre.y());
        return std::make_shared<TolvexArc3>(c3, f.vector(radial.x(), radial.y()),
                                            f.vector(-radial.y(), radial.x()), r, 0.0, sweep);
    }
    if (id == "TolvexEllipse2") {
        // x = c + p cos phi + q sin phi over [t0, t1].
        const CurveJet at0 = jetAt(c, 0);
        const DVec2 centre = at0.x + at0.ddx, p = at0.x - centre, q = at0.dx;
        return std::make_shared<TolvexEllipse3>(f.point(centre.x(), centre.y()), f.vector(p.x(), p.y()),
                                                f.vector(q.x(), q.y()), p.norm(), q.norm(), t0, t1 - t0);
    }
    if (const auto* spline = dynamic_cast<const IBSplineCurve*>(&c);
        spline && (id == "TolvexBezier2" || id == "TolvexBSpline2"))
        return embeddedSpline(*spline, id, f);
    refuseConstruction(__LINE__, EMBED_OP, "no embedding of a " + id);
}

// The parameter box (local x, y) of the edges bounding or lying in the domain.
std::array<double, 4> domainBox(const PartTables& t, int domain)
{
    constexpr int SAMPLES = 33;
    constexpr double INF = std::numeric_limits<double>::infinity();
    std::array<double, 4> box{INF, -INF, INF, -INF};
    for (const auto& e : t.edges) {
        if (e.up != domain && e.down != domain)
            continue;
        // Dividing by SAMPLES - 1 makes the first and last samples fall on the edge's ends; over a
        // range of 0 to 8, sample 16 is at 4.
        for (int s = 0; s < SAMPLES; ++s) {
            const DVec2 x = jetAt(*e.curve2, e.t0 + (e.t1 - e.t0) * s / (SAMPLES - 1)).x;
            box = {std::min(box[0], x.x()), std::max(box[1], x.x()), std::min(box[2], x.y()),
                   std::max(box[3], x.y())};
        }
    }
    return box;
}

}  // namespace

// The columns of the matrix are the points: the first is the origin, the second gives the
// direction of u, and the third fixes the side of w. For (0,0,0), (2,0,0), (1,3,0), u becomes
// (1,0,0) and w goes from (1,3,0) to (0,3,0) and then (0,1,0).
PlaneFrame workPlaneFrame(const vnbase::Prop& opts, const std::string& op)
{
    const auto plane = opts.getArray2DDouble(opts.got("wrkpln") ? "wrkpln" : "wrkp");
    if (plane->dim(0) != 3 || plane->dim(1) != 3)
        badConstructionInput(__LINE__, op, "the work plane must be 3 x 3");
    const auto column = [&](int j) { return DVec3((*plane)(0, j), (*plane)(1, j), (*plane)(2, j)); };
    PlaneFrame f{column(0), column(1) - column(0), column(2) - column(0)};
    const double xLength = f.u.norm(), yLength = f.w.norm();
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(xLength > 0))
        badConstructionInput(__LINE__, op, "collinear work plane points");
    f.u = f.u * (1 / xLength);
    f.w = f.w - f.u * dot(f.w, f.u);
    // What is left of w is compared with its length before the projection, so the collinearity
    // test does not depend on the scale of the points.
    if (!(f.w.norm() > 1e-12 * yLength) || !(yLength > 0))
        badConstructionInput(__LINE__, op, "collinear work plane points");
    f.w = f.w * (1 / f.w.norm());
    return f;
}

std::shared_ptr<Geom3> TolvexGeomUtil::embedInWorkPlane(const std::shared_ptr<Geom2>& geom,
                                                        const vnbase::Prop& opts) const
{
    tqstub::record(EMBED_OP, geom, &opts);
    const auto* part = dynamic_cast<const Tolvex2Part*>(geom.get());
    if (!part)
        refuseConstruction(__LINE__, EMBED_OP, "not a stand-in 2D part");
    const PlaneFrame f = workPlaneFrame(opts, EMBED_OP);
    const PartTables& flat = part->getTables();
    PartTables t;
    t.sdim = 3;
    for (const auto& v : flat.vertices) {
        PartTables::Vertex placed;
        placed.coord = f.point(v.coord.x(), v.coord.y());
        // Regions count from 1 and faces from 0; a vertex in no region gets -1.
        placed.face = v.region > 0 ? v.region - 1 : -1;
        t.vertices.push_back(placed);
    }
    for (const auto& e : flat.edges)
        t.edges.push_back(edge3(e.start, e.end, embeddedCurve(*e.curve2, f), e.t0, e.t1));
    for (int dom = 1; dom <= flat.numDomains; ++dom) {
        const std::array<double, 4> box = domainBox(flat, dom);
        PartTables::Face face;
        // The axes are unit vectors from f.origin, so the plane's parameters are the local x and
        // y, and the box of the flat domain serves directly as the parameter range.
        face.surface = std::make_shared<TolvexPlane>(f.origin, f.u, f.w, box[0], box[1], box[2], box[3]);
        face.umin = box[0];
        face.umax = box[1];
        face.vmin = box[2];
        face.vmax = box[3];
        for (int k = 0; k < static_cast<int>(flat.edges.size()); ++k) {
            const auto& e = flat.edges[k];
            // Code 2 marks an edge with the domain on both sides, 1 one with it on the left
            // (down), -1 on the right. An edge with up = 0 and down = 1 gets code 1 in face 0.
            // Edges with 0 on both sides join no face.
            if (e.up == dom || e.down == dom)
                face.edges.emplace_back(k, e.up == e.down ? 2 : e.down == dom ? 1 : -1);
        }
        t.faces.push_back(face);
    }
    auto result = Tolvex3Part::fromTables(std::move(t));
    result->setIdentityAssocHistory(false);
    return result;
}

std::shared_ptr<Geom> TolvexGeomUtil::embed2DIn3D(const std::shared_ptr<Geom2>& geom, vnbase::Prop& options) const
{
    tqstub::record("ITolvexGeomUtil::embed2DIn3D", geom, &options);
    return std::make_shared<Tolvex3Part>();
}

}  // namespace tqtolvexgeom
