#include "tqtolvexgeom/tolvextablepart.h"

#include "tqtolvexgeom/mappedmanifolds.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

using tqtolvexgeom::PartTables;

namespace {

// Relative tolerance of the test that a copy's parameters follow the old ones.
constexpr double FOLLOW_TOL = 1e-10;

template <std::size_t P>
using Par = std::array<double, P>;

vnvec::DVec3 tablepartplacementPointAt(const GeomCurve2& c, const Par<1>& t)
{
    double x[3] = {0, 0, 0};
    c.evalDeriv(0, x, nullptr, nullptr, nullptr, t[0]);
    return {x[0], x[1], x[2]};
}

vnvec::DVec3 tablepartplacementPointAt(const GeomCurve3& c, const Par<1>& t)
{
    double x[3] = {0, 0, 0};
    c.evalDeriv(0, x, nullptr, nullptr, nullptr, t[0]);
    return {x[0], x[1], x[2]};
}

vnvec::DVec3 tablepartplacementPointAt(const GeomSurf& s, const Par<2>& p)
{
    vnvec::DVec3 x;
    s.evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr, p[0], p[1]);
    return x;
}

// Per parameter direction the affine map from one manifold's parameter range onto another's.
template <std::size_t P>
struct ParMap {
    Par<P> scale;
    Par<P> shift;

    static ParMap identity()
    {
        ParMap m;
        m.scale.fill(1.0);
        m.shift.fill(0.0);
        return m;
    }

    static ParMap between(const GeomMfd& from, const GeomMfd& to)
    {
        ParMap m = identity();
        for (std::size_t d = 0; d < P; ++d) {
            const double width = from.getParMax(int(d)) - from.getParMin(int(d));
            if (width > 0)
                m.scale[d] = (to.getParMax(int(d)) - to.getParMin(int(d))) / width;
            m.shift[d] = to.getParMin(int(d)) - m.scale[d] * from.getParMin(int(d));
        }
        return m;
    }

    Par<P> operator()(const Par<P>& p) const
    {
        Par<P> q;
        for (std::size_t d = 0; d < P; ++d)
            q[d] = scale[d] * p[d] + shift[d];
        return q;
    }
};

// The image of a manifold under t and the map of its parameters.
template <class M, std::size_t P>
struct Image {
    std::shared_ptr<M> manifold;
    ParMap<P> par;
};

// The transformed copy when its parameters follow the old ones affinely at every sample, else
// the mapped wrapper, which keeps them.
template <class Wrapper, std::size_t P, class M>
Image<M, P> imageOf(const std::shared_ptr<M>& m, std::shared_ptr<M> copy, const vngeom::Transform& t,
                    const std::vector<Par<P>>& samples)
{
    const ParMap<P> par = ParMap<P>::between(*m, *copy);
    for (const Par<P>& s : samples) {
        vnvec::DVec3 expected = tablepartplacementPointAt(*m, s);
        t.transformPoint(expected);
        if ((tablepartplacementPointAt(*copy, par(s)) - expected).norm() > FOLLOW_TOL * std::max(1.0, expected.norm()))
            return {std::make_shared<Wrapper>(m, t), ParMap<P>::identity()};
    }
    return {std::move(copy), par};
}

// Both ends and the middle of every edge.
Par<1> mid(double a, double b) { return {0.5 * (a + b)}; }

template <int D>
void transformEdges(PartTables& tables, const vngeom::Transform& t)
{
    using Curve = std::conditional_t<D == 2, TolvexCurve2, TolvexCurve3>;
    using Wrapper = std::conditional_t<D == 2, TolvexMappedCurve2, TolvexMappedCurve3>;
    const auto curveOf = [](PartTables::Edge& e) -> std::shared_ptr<Curve>& {
        if constexpr (D == 2)
            return e.curve2;
        else
            return e.curve3;
    };
    std::map<const Curve*, std::vector<Par<1>>> samples;
    for (auto& e : tables.edges)
        if (curveOf(e))
            samples[curveOf(e).get()].insert(samples[curveOf(e).get()].end(), {{e.t0}, mid(e.t0, e.t1), {e.t1}});
    std::map<const Curve*, Image<Curve, 1>> images;
    for (auto& e : tables.edges) {
        const std::shared_ptr<Curve> curve = curveOf(e);
        if (!curve) {
            // A 3D edge without a curve: its polyline moves with the vertices.
            t.transformPoints(static_cast<int>(e.polyline.size()), e.polyline.data());
            continue;
        }
        auto found = images.find(curve.get());
        if (found == images.end()) {
            std::shared_ptr<Curve> copy;
            if constexpr (D == 2)
                copy = transformedCurve2(curve, t);
            else
                copy = transformedCurve3(curve, t);
            found = images.emplace(curve.get(), imageOf<Wrapper>(curve, std::move(copy), t, samples[curve.get()]))
                        .first;
        }
        curveOf(e) = found->second.manifold;
        e.t0 = found->second.par({e.t0})[0];
        e.t1 = found->second.par({e.t1})[0];
    }
}

// Corners, edge middles and centre of every face's parameter box.
std::vector<Par<2>> boxSamples(const PartTables::Face& f)
{
    std::vector<Par<2>> out;
    for (double u : {f.umin, 0.5 * (f.umin + f.umax), f.umax})
        for (double v : {f.vmin, 0.5 * (f.vmin + f.vmax), f.vmax})
            out.push_back({u, v});
    return out;
}

void transformFaces(PartTables& tables, const vngeom::Transform& t)
{
    std::map<const TolvexSurf*, std::vector<Par<2>>> samples;
    for (const auto& f : tables.faces) {
        const std::vector<Par<2>> s = boxSamples(f);
        samples[f.surface.get()].insert(samples[f.surface.get()].end(), s.begin(), s.end());
    }
    std::map<const TolvexSurf*, Image<TolvexSurf, 2>> images;
    for (auto& f : tables.faces) {
        auto found = images.find(f.surface.get());
        if (found == images.end())
            found = images
                        .emplace(f.surface.get(),
                                 imageOf<TolvexMappedSurf>(f.surface, transformedSurf(f.surface, t), t,
                                                           samples[f.surface.get()]))
                        .first;
        const ParMap<2>& par = found->second.par;
        f.surface = found->second.manifold;
        const Par<2> lo = par({f.umin, f.vmin}), hi = par({f.umax, f.vmax});
        f.umin = lo[0];
        f.vmin = lo[1];
        f.umax = hi[0];
        f.vmax = hi[1];
    }
}

template <int D>
PartTables transformedTables(const PartTables& in, const vngeom::Transform& t)
{
    if (t.getDim() != D)
        throw vnbase::Exception("tolvextablepart", __LINE__, "TOLVEX_assertion_failure",
                                "Transformation of another dimension");
    PartTables out = in;
    for (auto& v : out.vertices)
        t.transformPoint(v.coord);
    transformEdges<D>(out, t);
    transformFaces(out, t);
    if (!t.isOrientationPreserving()) {
        if constexpr (D == 2)
            for (auto& e : out.edges)
                std::swap(e.up, e.down);
        for (auto& f : out.faces)
            std::swap(f.up, f.down);
    }
    return out;
}

}  // namespace

template <class Base>
void TolvexTablePart<Base>::transform(const vngeom::Transform& t, vnbase::Prop&, vnbase::Prop&)
{
    tables_ = transformedTables<SDIM>(tables_, t);
    resetDerived();
}

template void TolvexTablePart<Geom2Part>::transform(const vngeom::Transform&, vnbase::Prop&, vnbase::Prop&);
template void TolvexTablePart<Geom3Part>::transform(const vngeom::Transform&, vnbase::Prop&, vnbase::Prop&);
