/*
 * Evaluates points, derivatives, normals and second fundamental forms at parameter points of
 * faces. Regular points come straight from the surface derivatives. At a singular point, where a
 * side of the parameter rectangle collapses and the tangents' cross product vanishes, two approach
 * points inside the face are chosen and a limit is formed from them. The array methods for normals
 * and forms treat all points as regular first and then overwrite the singular ones, so that order
 * matters. The faceNormal overloads give NaN at points they find singular.
 */
#include "tqgeom/geom3real.h"

#include "limitextrapolation.h"
#include "tqarray/array.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geominfo.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/param2d.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include <array>
#include <cstddef>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

void g3reCheckFace(const Geom3Real& g, int fac, int line)
{
    if (fac < 0 || fac >= g.getNumFac())
        throw vnbase::Exception("geom3real", line, "Face_index_not_valid", "Face", fac);
}

// There is one face number per column of par, which holds u in row 0 and v in row 1.
void g3reCheckPoints(const Array<int, 1>& fac, const Array<double, 2>& par, int line)
{
    if (fac.dim(0) != par.dim(1))
        throw vnbase::Exception("geom3real", line, "Number_of_faces_and_parameter_values_disagree");
    if (par.dim(0) != 2)
        throw vnbase::Exception("geom3real", line, "There_must_be_two_rows_in_parameter_data");
}

// A zero vector gives NaN components (0/0) and no exception.
DVec3 g3reUnit(const DVec3& v) { return v / v.norm(); }

// The last index picks the derivative: 1 and 2 are xu and xv, 3 to 5 are xuu, xuv and xvv.
DVec3 g3reColumn(const Array<double, 3>& D, std::size_t i, std::size_t k) { return {D(0, i, k), D(1, i, k), D(2, i, k)}; }

// Two parameter points one mesh-resolution step inside the face on either side of the singular
// point (u, v) along its collapsed side; (0, 0) twice for a regular point.
void singularApproachPoints(const GeomSurf& surface, vngeom::SingularVertexType type, double u, double v, DVec2& a,
                            DVec2& b)
{
    const double x[2] = {u, v};
    double down[2], up[2];
    for (int k = 0; k < 2; ++k) {
        double lo = surface.getParMin(k), hi = surface.getParMax(k);
        // A periodic direction has no ends to measure from, so half a period on either side serves
        // as the range.
        if (surface.isPeriodic(k)) {
            lo = x[k] - 0.5 * surface.getPeriod(k);
            hi = x[k] + 0.5 * surface.getPeriod(k);
        }
        const double steps = surface.getMeshResPoints(k);
        // Each step is a share of the distance left to that end, so it shrinks to 0 there and does
        // not leave the range. With range 0..1, 10 steps and u = 0.25, down is 0.025 and up is
        // 0.075.
        down[k] = (x[k] - lo) / steps;
        up[k] = (hi - x[k]) / steps;
    }
    a = b = DVec2(0, 0);
    switch (type) {
    // With those numbers for u, and v = 0 in a range 0..1 with 10 steps, a is (0.225, 0.1) and b
    // is (0.325, 0.1): both move inwards in v and apart in u. The other sides follow the same
    // pattern.
    case vngeom::SingularVMin:
        a = DVec2(u - down[0], v + up[1]);
        b = DVec2(u + up[0], v + up[1]);
        break;
    case vngeom::SingularUMax:
        a = DVec2(u - down[0], v - down[1]);
        b = DVec2(u - down[0], v + up[1]);
        break;
    case vngeom::SingularVMax:
        a = DVec2(u - down[0], v - down[1]);
        b = DVec2(u + up[0], v - down[1]);
        break;
    case vngeom::SingularUMin:
        a = DVec2(u + up[0], v - down[1]);
        b = DVec2(u + up[0], v + up[1]);
        break;
    default:
        break;
    }
}

// Per run of equal face numbers, call(i, type, a, b) for each singular point i.
template <typename Call>
void g3reForSingularPoints(const Geom3Real& g, const Array<int, 1>& fac, const Array<double, 2>& par, Call&& call)
{
    const std::size_t n = fac.dim(0);
    std::vector<DVec2> runPar;
    std::vector<vngeom::SingularVertexType> types;
    // Runs let the surface be fetched and tested once for many points. Faces 2, 2, 5, 2 make three
    // runs, so unsorted input works but costs more calls.
    for (std::size_t first = 0; first < n;) {
        std::size_t last = first;
        while (last < n && fac(last) == fac(first))
            ++last;
        runPar.clear();
        for (std::size_t i = first; i < last; ++i)
            runPar.emplace_back(par(0, i), par(1, i));
        const std::shared_ptr<GeomSurf> surface = g.getFacMfd(fac(first));
        surface->singularEdge(runPar, g.getAbsTol(), types);
        for (std::size_t i = first; i < last; ++i) {
            // types counts from the start of the run, i from the start of the input.
            const vngeom::SingularVertexType type = types[i - first];
            if (type == vngeom::SingularNone)
                continue;
            DVec2 a, b;
            singularApproachPoints(*surface, type, par(0, i), par(1, i), a, b);
            call(i, vngeom::Param2d{par(0, i), par(1, i), fac(i)}, a, b);
        }
        first = last;
    }
}

// Unit normal, unit tangents and the form of unit tangents at one point, as twelve values.
struct G3reFormRecord {
    // Entries 0-2 are the normal, 3-5 and 6-8 the unit tangents, 9-11 the form. The flat array
    // lets ff2Singular average and extrapolate them in one loop.
    std::array<double, 12> value{};
    DVec3 normal() const { return {value[0], value[1], value[2]}; }
    DVec3 at(int k) const { return {value[k], value[k + 1], value[k + 2]}; }
};

G3reFormRecord g3reFormRecord(const Geom3Real& g, int fac, const DVec2& q)
{
    DVec3 x, xu, xv, xuu, xuv, xvv;
    g.faceEval(fac, q.x(), q.y(), 2, &x, &xu, &xv, &xuu, &xuv, &xvv);
    const DVec3 m = g3reUnit(cross(xu, xv));
    const double lu = xu.norm(), lv = xv.norm();
    G3reFormRecord r;
    const DVec3 parts[3] = {m, xu / lu, xv / lv};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            r.value[3 * k + c] = parts[k][c];
    // Dividing by the tangent lengths keeps the values finite on the way to a pole, where xu
    // shrinks to zero: on a sphere of radius 2 with longitude u and latitude v, the first one
    // stays at magnitude 0.5.
    r.value[9] = dot(xuu, m) / (lu * lu);
    r.value[10] = dot(xuv, m) / (lu * lv);
    r.value[11] = dot(xvv, m) / (lv * lv);
    return r;
}

}  // namespace

// Outputs above the requested order may be null, as in faceNormal, which asks for order 1.
void Geom3Real::faceEval(int fac, double u, double v, int nDeriv, DVec3* x, DVec3* xu, DVec3* xv, DVec3* xuu,
                         DVec3* xuv, DVec3* xvv) const
{
    if (nDeriv < 0 || nDeriv > 2)
        throw vnbase::Exception("geom3real", __LINE__, "Internal_geometry_error", "Derivative order", nDeriv);
    g3reCheckFace(*this, fac, __LINE__);
    getFac(fac)->getRawSurface()->evalDeriv(nDeriv, x, xu, xv, xuu, xuv, xvv, u, v);
}

void Geom3Real::faceDeriv(const Array<int, 1>& fac, const Array<double, 2>& par, int nDeriv,
                          Array<double, 3>& out) const
{
    g3reCheckPoints(fac, par, __LINE__);
    if (nDeriv < 0 || nDeriv > 2)
        throw vnbase::Exception("geom3real", __LINE__, "Internal_geometry_error", "Derivative order", nDeriv);
    faceDerivFromEval(fac, par, nDeriv, out);
}

void Geom3Real::evalCoordFac(const vngeom::Param2d& p, DVec3& x) const
{
    getFac(p.face)->getRawSurface()->evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr, p.u, p.v);
}

// The singular test goes by p.face and the evaluation by fac, so both must name the same face.
// With checkSingular off, a vanishing cross product still ends in NaN through the division.
void Geom3Real::faceNormal(int fac, const vngeom::Param2d& p, DVec3& n, bool checkSingular) const
{
    if (checkSingular && isSingularFac(p)) {
        n = DVec3(vnGetNaN(), vnGetNaN(), vnGetNaN());
        return;
    }
    DVec3 x, xu, xv;
    faceEval(fac, p.u, p.v, 1, &x, &xu, &xv, nullptr, nullptr, nullptr);
    n = g3reUnit(cross(xu, xv));
    if (getBndMfdSense(fac) < 0)
        n = -n;
}

void Geom3Real::faceNormal(int fac, const std::vector<vngeom::Param2d>& ps, std::vector<DVec3>& ns) const
{
    // Surface and sense are fetched once for the whole list, so its points must all lie on this
    // face.
    const GeomSurf* surface = getFac(fac)->getRawSurface();
    const double sense = getBndMfdSense(fac);
    ns.resize(ps.size());
    for (std::size_t i = 0; i < ps.size(); ++i) {
        if (isSingularFac(ps[i])) {
            ns[i] = DVec3(vnGetNaN(), vnGetNaN(), vnGetNaN());
            continue;
        }
        DVec3 x, xu, xv;
        surface->evalDeriv(1, &x, &xu, &xv, nullptr, nullptr, nullptr, ps[i].u, ps[i].v);
        ns[i] = sense * g3reUnit(cross(xu, xv));
    }
}

void Geom3Real::getFacNormalInVtx(int fac, int vtx, DVec3& n) const
{
    DVec2 uv;
    getVtxParFac(fac, vtx, uv);
    const vngeom::Param2d p{uv.x(), uv.y(), fac};
    if (!isSingularFac(p)) {
        Geom3::faceNormal(fac, p, n);
        return;
    }
    const std::shared_ptr<GeomSurf> surface = getFacMfd(fac);
    std::vector<vngeom::SingularVertexType> types;
    // The type tells which side has collapsed, and with it the direction in which the approach
    // points lie.
    surface->singularEdge({uv}, getAbsTol(), types);
    DVec2 a, b;
    singularApproachPoints(*surface, types[0], p.u, p.v, a, b);
    faceNormalSingular(p, a, b, n);
}

void Geom3Real::evalNormal(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 2>& normals) const
{
    g3reCheckPoints(fac, par, __LINE__);
    const std::size_t n = fac.dim(0);
    if (normals.dim(0) != 3 || normals.dim(1) != n)
        normals.resize(std::size_t{3}, n);
    Array<double, 3> D;
    faceDeriv(fac, par, 1, D);
    std::vector<int> senses(n);
    for (std::size_t i = 0; i < n; ++i)
        senses[i] = getBndMfdSense(fac(i));
    // Singular points get no usable normal from this step; the loop after it replaces them.
    evalFaceNormal(D, senses, normals);
    g3reForSingularPoints(*this, fac, par, [&](std::size_t i, const vngeom::Param2d& p, const DVec2& a, const DVec2& b) {
        DVec3 limit;
        faceNormalSingular(p, a, b, limit);
        for (int c = 0; c < 3; ++c)
            normals(c, i) = limit[c];
    });
}

void Geom3Real::faceFF2(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 3>& tangents,
                        Array<double, 2>& ff2) const
{
    g3reCheckPoints(fac, par, __LINE__);
    const std::size_t n = fac.dim(0);
    tangents.resize(std::size_t{3}, n, std::size_t{2});
    ff2.resize(std::size_t{3}, n);
    Array<double, 3> D;
    faceDeriv(fac, par, 2, D);
    for (std::size_t i = 0; i < n; ++i) {
        const DVec3 xu = g3reColumn(D, i, 1), xv = g3reColumn(D, i, 2);
        // The face's sense is not applied, so the form refers to the surface's own normal and
        // keeps its sign when the face is reversed.
        const DVec3 m = g3reUnit(cross(xu, xv));
        for (int c = 0; c < 3; ++c) {
            tangents(c, i, 0) = xu[c];
            tangents(c, i, 1) = xv[c];
        }
        ff2(0, i) = dot(g3reColumn(D, i, 3), m);
        ff2(1, i) = dot(g3reColumn(D, i, 4), m);
        ff2(2, i) = dot(g3reColumn(D, i, 5), m);
    }
    // Regular points keep the raw xu and xv, while singular ones get unit tangents. The form
    // belongs to the tangents stored for the same point, so the two have to be used together.
    g3reForSingularPoints(*this, fac, par, [&](std::size_t i, const vngeom::Param2d& p, const DVec2& a, const DVec2& b) {
        DVec3 t1, t2;
        ff2Singular(p, a, b, t1, t2, ff2(0, i), ff2(1, i), ff2(2, i));
        for (int c = 0; c < 3; ++c) {
            tangents(c, i, 0) = t1[c];
            tangents(c, i, 1) = t2[c];
        }
    });
}

void Geom3Real::ff2Singular(const vngeom::Param2d& p, const DVec2& a, const DVec2& b, DVec3& t1, DVec3& t2,
                            double& L, double& M, double& N) const
{
    // Levels at 1/2, 1/8, 1/64 and 1/1024 of the way from p to a and to b.
    constexpr int levels = 4;
    constexpr std::array<double, levels> distance{1.0 / 2, 1.0 / 8, 1.0 / 64, 1.0 / 1024};
    const DVec2 P(p.u, p.v);
    std::array<G3reFormRecord, levels> mean;
    std::array<double, levels> spread{};
    for (int j = 0; j < levels; ++j) {
        // Both sides are sampled at the same share of the way and their mean stands for the level;
        // spread tells how far the two normals still disagree.
        const G3reFormRecord ra = g3reFormRecord(*this, p.face, P + distance[j] * (a - P));
        const G3reFormRecord rb = g3reFormRecord(*this, p.face, P + distance[j] * (b - P));
        for (int k = 0; k < 12; ++k)
            mean[j].value[k] = (ra.value[k] + rb.value[k]) / 2;
        spread[j] = (ra.normal() - rb.normal()).norm2();
    }
    // A level counts as long as the sides draw closer and the mean normal does not flip. The slack
    // in the first comparison lets rounding noise pass: with spreads of 0 throughout, level 1 is
    // accepted, level 2 fails on 0 < 0, and mean[1] is used as it is. A NaN also ends the search
    // and keeps the levels before it.
    int accepted = 1;
    while (accepted < levels &&
           spread[accepted] < spread[accepted - 1] + (accepted == 1 ? 2.220446049250313e-14 : 0.0) &&
           dot(mean[accepted - 1].normal(), mean[accepted].normal()) > 0)
        ++accepted;
    G3reFormRecord result = mean[accepted - 1];
    // The extrapolation towards distance 0 needs three levels. With four accepted the ratios are
    // 16 and 128, with three they are 8 and 32.
    if (accepted >= 3) {
        const double last = distance[accepted - 1];
        const LimitWeights w = limitWeights(distance[accepted - 2] / last, distance[accepted - 3] / last);
        for (int k = 0; k < 12; ++k)
            result.value[k] = w.last * mean[accepted - 1].value[k] + w.middle * mean[accepted - 2].value[k] +
                              w.earliest * mean[accepted - 3].value[k];
    }
    // Means and weighted sums of unit vectors need not have unit length, so the tangents are
    // normalized again.
    t1 = g3reUnit(result.at(3));
    t2 = g3reUnit(result.at(6));
    L = result.value[9];
    M = result.value[10];
    N = result.value[11];
}
