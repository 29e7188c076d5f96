#include "tqgeom/geom3real.h"

#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqutil/exception.h"
#include "tqgeom/faceshapedata.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geomsurf.h"
#include "tqarray/array.h"
#include "tqarray/numerics.h"

#include <array>
#include <cmath>

namespace {

using vnvec::DVec3;

// The rank of the two columns a - o and b - o at 1e-6: 1 when o, a and b lie on one line.
int shapeIsoLineRank(const DVec3& o, const DVec3& a, const DVec3& b)
{
    Array<double, 2> m(3, 2);
    for (int i = 0; i < 3; ++i) {
        m(i, 0) = a[i] - o[i];
        m(i, 1) = b[i] - o[i];
    }
    return vnarray::rank(m, 1e-6);
}

DVec3 shapeCircleCenter(const DVec3& a, const DVec3& b, const DVec3& c)
{
    DVec3 center;
    GeomCurve3::getCircleCenter(a, b, c, center);
    return center;
}

DVec3 shapeUnit(const DVec3& v) { return v / v.norm(); }

// The surface points of a face used by the recognition: X[0] at the middle of the parameter box,
// X[1], X[2] at 1/8 and 7/8 of the u range and X[3], X[4] at 1/8 and 7/8 of the v range through
// it; Y[0 .. 3] at the four corners (u of X[1] or X[2], v of X[3] or X[4]), evaluated on demand.
class ShapeSamples {
public:
    ShapeSamples(const GeomSurf& surface, const Array<double, 2>& box) : surface_(surface)
    {
        const double um = (box(0, 0) + box(1, 0)) * 0.5;
        const double vm = (box(0, 1) + box(1, 1)) * 0.5;
        u_ = {um, 0.75 * box(0, 0) + 0.25 * um, 0.75 * box(1, 0) + 0.25 * um};
        v_ = {vm, 0.75 * box(0, 1) + 0.25 * vm, 0.75 * box(1, 1) + 0.25 * vm};
        X = {at(u_[0], v_[0]), at(u_[1], v_[0]), at(u_[2], v_[0]), at(u_[0], v_[1]), at(u_[0], v_[2])};
    }

    std::array<DVec3, 4> corners() const
    {
        return {at(u_[1], v_[1]), at(u_[1], v_[2]), at(u_[2], v_[1]), at(u_[2], v_[2])};
    }

    // Whether the unit directions w_k = unit(X[k] - X[0]) satisfy (w_a x w_b) . w_c > 0.
    bool turns(int a, int b, int c) const
    {
        return dot(cross(shapeUnit(X[a] - X[0]), shapeUnit(X[b] - X[0])), shapeUnit(X[c] - X[0])) > 0;
    }

    std::array<DVec3, 5> X;

private:
    DVec3 at(double u, double v) const
    {
        DVec3 x;
        surface_.evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr, u, v);
        return x;
    }

    const GeomSurf& surface_;
    std::array<double, 3> u_{};
    std::array<double, 3> v_{};
};

// The recognition of one face asked for one shape; dir receives the sense of a confirmed
// cylinder or sphere.
class ShapeRecognition {
public:
    ShapeRecognition(const Geom3Real& geom, int fac, FaceShape shape, vngeom::Direction& dir)
        : geom_(geom), fac_(fac), shape_(shape), dir_(dir), surface_(geom.getFacMfd(fac)),
          along_(geom.getBndMfdSense(fac) != -1), samples_(*surface_, parBox(geom, fac)),
          T_(geom.getGScale(GeomMesh::FirstBox) * 10 * geom.getResTol())
    {
    }

    std::shared_ptr<FaceShapeData> run() const
    {
        if (surface_->isLinear(100 * geom_.getGTol()))
            return shape_ == FaceShapePlane || shape_ == FaceShapeAny ? plane() : nullptr;
        if (shape_ == FaceShapePlane)
            return nullptr;
        const auto& X = samples_.X;
        const bool uStraight = shapeIsoLineRank(X[0], X[1], X[2]) == 1;
        const bool vStraight = shapeIsoLineRank(X[0], X[3], X[4]) == 1;
        if (uStraight || vStraight)
            return shape_ == FaceShapeSphere ? nullptr : cylinder(vStraight);
        return shape_ == FaceShapeCylinder ? nullptr : sphere();
    }

private:
    static Array<double, 2> parBox(const Geom3Real& geom, int fac)
    {
        Array<double, 2> box;
        geom.getFacParBox(box, fac);
        return box;
    }

    std::shared_ptr<FaceShapeData> plane() const
    {
        const auto& X = samples_.X;
        const DVec3 n = shapeUnit(cross(X[2] - X[0], X[4] - X[0]));
        return std::make_shared<PlaneData>(X[0], along_ ? n : -n);
    }

    // Around the straight v-line when vStraight, else around the straight u-line.
    std::shared_ptr<FaceShapeData> cylinder(bool vStraight) const
    {
        const auto& X = samples_.X;
        const DVec3 c = vStraight ? shapeCircleCenter(X[1], X[0], X[2]) : shapeCircleCenter(X[3], X[0], X[4]);
        const DVec3 a = vStraight ? shapeUnit(X[4] - X[3]) : shapeUnit(X[2] - X[1]);
        const double r = (c - X[0]).norm();
        const bool q = vStraight ? samples_.turns(2, 1, 4) : !samples_.turns(4, 3, 2);
        return confirmed(std::make_shared<CylinderData>(c, r, a), r, q);
    }

    // When exactly one family of iso-circles shares its centre.
    std::shared_ptr<FaceShapeData> sphere() const
    {
        const auto& X = samples_.X;
        const auto Y = samples_.corners();
        const double d12 = (shapeCircleCenter(Y[0], X[3], Y[2]) - shapeCircleCenter(Y[1], X[4], Y[3])).norm();
        const double d34 = (shapeCircleCenter(Y[0], X[1], Y[1]) - shapeCircleCenter(Y[2], X[2], Y[3])).norm();
        // A distance equal to T is neither below nor above it.
        if ((d12 < T_ && d34 < T_) || (d12 > T_ && d34 > T_))
            return unrecognised();
        const DVec3 c = T_ > d12 ? shapeCircleCenter(X[1], X[0], X[2]) : shapeCircleCenter(X[3], X[0], X[4]);
        const double r = (c - X[0]).norm();
        return confirmed(std::make_shared<SphereData>(c, r), r, samples_.turns(2, 1, 4));
    }

    // The candidate of radius r when the face's boundary lies on it, the sense +1 when q agrees
    // with the boundary sense. Collinear samples give no finite radius and no candidate.
    std::shared_ptr<FaceShapeData> confirmed(std::shared_ptr<FaceShapeData> candidate, double r, bool q) const
    {
        std::vector<DVec3> pts;
        geom_.getFacBndPoints(fac_, pts);
        if (!std::isfinite(r) || !candidate->checkPoints(pts, 10 * T_))
            return unrecognised();
        dir_ = q == along_ ? vngeom::DirAlong : vngeom::DirAgainst;
        return candidate;
    }

    std::shared_ptr<FaceShapeData> unrecognised() const
    {
        return shape_ == FaceShapeAny ? makePlainFaceShapeData() : nullptr;
    }

    const Geom3Real& geom_;
    const int fac_;
    const FaceShape shape_;
    vngeom::Direction& dir_;
    const std::shared_ptr<GeomSurf> surface_;
    const bool along_;
    const ShapeSamples samples_;
    // The shape tolerance.
    const double T_;
};

}  // namespace

std::shared_ptr<FaceShapeData> Geom3Real::getFaceShapeData(int fac, vngeom::Direction& dir, FaceShape shape) const
{
    dir = vngeom::DirAlong;
    if (fac < 0 || fac >= getNumFac())
        throw vnbase::Exception("geom3real", __LINE__, "Face_index_not_valid", "Face", fac);
    return ShapeRecognition(*this, fac, shape, dir).run();
}

void Geom3Real::getFacBndPoints(int fac, std::vector<vnvec::DVec3>& pts) const
{
    const std::shared_ptr<vngeom::DomAdj> adjacency = getDomAdj();
    const auto& vertices = adjacency->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[fac];
    const auto& edges = adjacency->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)[fac];
    pts.clear();
    pts.reserve(static_cast<std::size_t>(vertices.size() + edges.size()));
    for (int k = 0; k < vertices.size(); ++k)
        pts.push_back(getVtx(vertices[k].first)->getPoint());
    for (int k = 0; k < edges.size(); ++k) {
        const EdgePolygon& polygon = *getEdgePolygon(edges[k].first, false);
        const double half = polygon.getArcLength() * 0.5;
        pts.emplace_back();
        polygon.edgeChainEval(1, &half, 0, &pts.back(), nullptr, nullptr, nullptr);
    }
}

std::shared_ptr<CircularEdgeData> Geom3Real::getCircularData(int edg, double tol) const
{
    std::shared_ptr<GeomCurve3> holder;
    const GeomCurve3* curve = curveOrApprox(edg, holder);
    return curve ? curve->getCircularData(tol) : nullptr;
}
