#include "tqtolvexgeom/mappedmanifolds.h"

#include "records.h"

#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "tqgeom/box.h"
#include "tqutil/exception.h"

namespace tqtolvexgeom {

namespace {

constexpr const char* MAPPEDMANIFOLDS_SOURCE = "mappedmanifolds";

std::vector<double> matrixValues(const vngeom::Transform& t)
{
    const Array<double, 2>& m = t.getMatrix();
    std::vector<double> values;
    for (std::size_t i = 0; i < m.dim(0); ++i)
        for (std::size_t j = 0; j < m.dim(1); ++j) values.push_back(m(i, j));
    return values;
}

}  // namespace

template <typename Base, typename Inner, int D>
double MappedManifold<Base, Inner, D>::getParMin(int dir) const
{
    return this->getInner()->getParMin(dir);
}

template <typename Base, typename Inner, int D>
double MappedManifold<Base, Inner, D>::getParMax(int dir) const
{
    return this->getInner()->getParMax(dir);
}

template <typename Base, typename Inner, int D>
bool MappedManifold<Base, Inner, D>::isPeriodic(int dir) const
{
    return this->getInner()->isPeriodic(dir);
}

template <typename Base, typename Inner, int D>
double MappedManifold<Base, Inner, D>::getPeriod(int dir) const
{
    return this->getInner()->getPeriod(dir);
}

template <typename Base, typename Inner, int D>
bool MappedManifold<Base, Inner, D>::isUnbounded(int dir) const
{
    return this->getInner()->isUnbounded(dir);
}

template <typename Base, typename Inner, int D>
bool MappedManifold<Base, Inner, D>::isParBoxDomain() const
{
    return this->getInner()->isParBoxDomain();
}

template <typename Base, typename Inner, int D>
int MappedManifold<Base, Inner, D>::getMeshResPoints(int dir) const
{
    return this->getInner()->getMeshResPoints(dir);
}

template <typename Base, typename Inner, int D>
int MappedManifold<Base, Inner, D>::getResPoints(int dir) const
{
    return this->getInner()->getResPoints(dir);
}

template <typename Base, typename Inner, int D>
std::shared_ptr<vngeom::Box> MappedManifold<Base, Inner, D>::getCoordBoxForParBox(const vngeom::Box& parBox) const
{
    const std::shared_ptr<vngeom::Box> box = this->getInner()->getCoordBoxForParBox(parBox);
    if (!box || box->getDim() != D) return box;
    Array<double, 2> corners(D, 1 << D);
    for (int k = 0; k < (1 << D); ++k) {
        vnvec::DVec3 c;
        for (int i = 0; i < D; ++i) c[i] = (k >> i & 1) ? box->getMaxCoord()[i] : box->getMinCoord()[i];
        c = mappedPoint(c);
        for (int i = 0; i < D; ++i) corners(i, k) = c[i];
    }
    return std::make_shared<vngeom::Box>(corners);
}

template <typename Base, typename Inner, int D>
void MappedManifold<Base, Inner, D>::transform(const vngeom::Transform& t)
{
    if (t.getDim() != D)
        throw vnbase::Exception(MAPPEDMANIFOLDS_SOURCE, __LINE__, "TOLVEX_assertion_failure", "Transformation of another dimension");
    vngeom::Transform composed = map_;
    composed.leftMultiplication(t);
    this->assign(matrixValues(composed), this->getInner());
}

template <typename Base, typename Inner, int D>
void MappedManifold<Base, Inner, D>::wrap(std::shared_ptr<Inner> inner, const vngeom::Transform& map)
{
    if (map.getDim() != D) this->refuse("map of another dimension");
    this->assign(matrixValues(map), std::move(inner));
}

template <typename Base, typename Inner, int D>
void MappedManifold<Base, Inner, D>::setUp(const std::vector<double>& values, const Inner&)
{
    constexpr std::size_t N = D + 1;
    if (values.size() != N * N) this->refuse("homogeneous matrix expected");
    Array<double, 2> m(N, N);
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = 0; j < N; ++j) m(i, j) = values[i * N + j];
    for (std::size_t j = 0; j < N; ++j)
        if (m(D, j) != (j == D ? 1 : 0)) this->refuse("not an affine map");
    try {
        map_ = vngeom::Transform(m, false);
    } catch (const vnbase::Exception&) {
        this->refuse("singular map");
    }
}

template <typename Base, typename Inner, int D>
vnvec::DVec3 MappedManifold<Base, Inner, D>::mappedPoint(vnvec::DVec3 p) const
{
    map_.transformPoint(p);
    return p;
}

template <typename Base, typename Inner, int D>
vnvec::DVec3 MappedManifold<Base, Inner, D>::mappedVector(vnvec::DVec3 v) const
{
    map_.transformVector(v);
    return v;
}

template <int D>
void MappedCurve<D>::evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const
{
    double w[4][3] = {};
    this->getInner()->evalDeriv(order, w[0], w[1], w[2], w[3], t);
    double* out[4] = {x, dx, ddx, dddx};
    for (int k = 0; k <= std::min(order, 3); ++k) {
        const vnvec::DVec3 in(w[k][0], w[k][1], w[k][2]);
        const vnvec::DVec3 image = k == 0 ? this->mappedPoint(in) : this->mappedVector(in);
        for (int i = 0; i < D; ++i) out[k][i] = image[i];
    }
}

template <int D>
std::shared_ptr<NativeCurve<D>> MappedCurve<D>::toBSplineCurve() const
{
    std::shared_ptr<NativeCurve<D>> spline = this->getInner()->toBSplineCurve();
    if (spline) spline->transform(this->getMap());
    return spline;
}

template <int D>
double MappedCurve<D>::setApproxRelTol(double relTol)
{
    relTol_ = relTol;
    return relTol;
}

template class MappedManifold<RefusingCurve2, TolvexCurve2, 2>;
template class MappedManifold<RefusingCurve3, TolvexCurve3, 3>;
template class MappedManifold<RefusingSurf, TolvexSurf, 3>;
template class MappedCurve<2>;
template class MappedCurve<3>;

}  // namespace tqtolvexgeom

TolvexMappedCurve2::TolvexMappedCurve2() : TolvexMappedCurve2(std::make_shared<TolvexLine2>(), vngeom::Transform(2)) {}

TolvexMappedCurve2::TolvexMappedCurve2(std::shared_ptr<TolvexCurve2> wrapped, const vngeom::Transform& map)
{
    wrap(std::move(wrapped), map);
}

std::string TolvexMappedCurve2::getClassID() const { return "TolvexMappedCurve2"; }

TolvexMappedCurve3::TolvexMappedCurve3() : TolvexMappedCurve3(std::make_shared<TolvexLine3>(), vngeom::Transform(3)) {}

TolvexMappedCurve3::TolvexMappedCurve3(std::shared_ptr<TolvexCurve3> wrapped, const vngeom::Transform& map)
{
    wrap(std::move(wrapped), map);
}

std::string TolvexMappedCurve3::getClassID() const { return "TolvexMappedCurve3"; }

TolvexMappedSurf::TolvexMappedSurf() : TolvexMappedSurf(std::make_shared<TolvexPlane>(), vngeom::Transform(3)) {}

TolvexMappedSurf::TolvexMappedSurf(std::shared_ptr<TolvexSurf> wrapped, const vngeom::Transform& map)
{
    wrap(std::move(wrapped), map);
}

std::string TolvexMappedSurf::getClassID() const { return "TolvexMappedSurf"; }

void TolvexMappedSurf::evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                                 vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const
{
    vnvec::DVec3 w[6];
    getInner()->evalDeriv(order, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], u, v);
    *x = mappedPoint(w[0]);
    if (order >= 1) *xu = mappedVector(w[1]), *xv = mappedVector(w[2]);
    if (order >= 2) *xuu = mappedVector(w[3]), *xuv = mappedVector(w[4]), *xvv = mappedVector(w[5]);
}

namespace {

// A transformed copy of m when its class keeps t exactly, else the wrapper of m; a wrapper
// gives a wrapper of the same manifold with the maps composed.
template <typename Native, typename Mapped, int D>
std::shared_ptr<Native> transformedOrMapped(const std::shared_ptr<Native>& m, const vngeom::Transform& t)
{
    if (t.getDim() != D)
        throw vnbase::Exception(tqtolvexgeom::MAPPEDMANIFOLDS_SOURCE, __LINE__, "TOLVEX_assertion_failure",
                                "Transformation of another dimension");
    if (const auto* wrapper = dynamic_cast<const Mapped*>(m.get())) {
        vngeom::Transform composed = wrapper->getMap();
        composed.leftMultiplication(t);
        return std::make_shared<Mapped>(wrapper->getInner(), composed);
    }
    if (std::shared_ptr<Native> copy = tqtolvexgeom::records::copyOf(*m)) {
        try {
            copy->transform(t);
            return copy;
        } catch (const vnbase::Exception& e) {
            if (e.getMessage(0) != "Unsupported_operation_on_this_type_of_object") throw;
        }
    }
    return std::make_shared<Mapped>(m, t);
}

}  // namespace

std::shared_ptr<TolvexCurve2> transformedCurve2(const std::shared_ptr<TolvexCurve2>& curve, const vngeom::Transform& t)
{
    return transformedOrMapped<TolvexCurve2, TolvexMappedCurve2, 2>(curve, t);
}

std::shared_ptr<TolvexCurve3> transformedCurve3(const std::shared_ptr<TolvexCurve3>& curve, const vngeom::Transform& t)
{
    return transformedOrMapped<TolvexCurve3, TolvexMappedCurve3, 3>(curve, t);
}

std::shared_ptr<TolvexSurf> transformedSurf(const std::shared_ptr<TolvexSurf>& surf, const vngeom::Transform& t)
{
    return transformedOrMapped<TolvexSurf, TolvexMappedSurf, 3>(surf, t);
}
