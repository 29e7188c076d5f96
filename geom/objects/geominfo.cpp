#include "tqgeom/geominfo.h"

#include "tqgeom/geom.h"
#include "tqgeom/geom2.h"
#include "tqgeom/geom3.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

[[noreturn]] void geominfoSizeError(int line)
{
    throw vnbase::Exception("geominfo", line, "Incorrect_size_of_input_argument");
}

vnvec::DVec3 geominfoColumn(const Array<double, 3>& D, std::size_t i, std::size_t k)
{
    return {D(0, i, k), D(1, i, k), D(2, i, k)};
}

// Unit du x dv (zero stays zero), negated for a negative sense.
template <typename Store>
void geominfoFaceNormals(const Array<double, 3>& D, const std::vector<int>& senses, Store&& store)
{
    const std::size_t n = D.dim(1);
    if (senses.size() < n)
        geominfoSizeError(__LINE__);
    for (std::size_t i = 0; i < n; ++i) {
        vnvec::DVec3 normal = cross(geominfoColumn(D, i, 1), geominfoColumn(D, i, 2));
        const double length = normal.norm();
        if (length > 0)
            normal /= length;
        if (senses[i] < 0)
            normal = -normal;
        store(i, normal);
    }
}

void geominfoCheckFaceArray(const Array<double, 3>& D)
{
    if (D.dim(0) != 3 || D.dim(2) <= 2)
        geominfoSizeError(__LINE__);
}

}  // namespace

void evalCurv(const Array<double, 3>& D, Array<double, 1>& curv)
{
    const std::size_t sdim = D.dim(0);
    if ((sdim != 2 && sdim != 3) || D.dim(2) != 3)
        geominfoSizeError(__LINE__);
    const std::size_t n = D.dim(1);
    curv.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (sdim == 2) {
            const double x1 = D(0, i, 1), y1 = D(1, i, 1), x2 = D(0, i, 2), y2 = D(1, i, 2);
            curv(i) = std::abs(x1 * y2 - y1 * x2) / std::pow(x1 * x1 + y1 * y1, 1.5);
        } else {
            const vnvec::DVec3 first = geominfoColumn(D, i, 1);
            const double speed = first.norm();
            curv(i) = cross(first, geominfoColumn(D, i, 2)).norm() / (speed * speed * speed);
        }
    }
}

void evalFaceNormal(const Array<double, 3>& D, const std::vector<int>& senses, std::vector<vnvec::DVec3>& normals)
{
    geominfoCheckFaceArray(D);
    normals.resize(D.dim(1));
    geominfoFaceNormals(D, senses, [&](std::size_t i, const vnvec::DVec3& normal) { normals[i] = normal; });
}

void evalFaceNormal(const Array<double, 3>& D, const std::vector<int>& senses, Array<double, 2>& normals)
{
    geominfoCheckFaceArray(D);
    normals.resize(std::size_t{3}, D.dim(1));
    geominfoFaceNormals(D, senses, [&](std::size_t i, const vnvec::DVec3& normal) {
        for (int c = 0; c < 3; ++c)
            normals(c, i) = normal[c];
    });
}

void evalEdgeNormal(const Array<double, 3>& D, const std::vector<int>& senses, Array<double, 2>& normals)
{
    const std::size_t n = D.dim(1);
    if (D.dim(0) != 2 || D.dim(2) < 2 || senses.size() < n)
        geominfoSizeError(__LINE__);
    normals.resize(std::size_t{2}, n);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = senses[i];
        const double nx = -s * D(1, i, 1), ny = s * D(0, i, 1);
        const double length = std::hypot(nx, ny);
        normals(0, i) = nx / length;
        normals(1, i) = ny / length;
    }
}

void evalVertexNormal(const Array<double, 3>& D, Array<double, 2>& normals)
{
    if (D.dim(0) != 1)
        geominfoSizeError(__LINE__);
    normals.resize(std::size_t{1}, D.dim(1));
    std::fill_n(normals.data(), normals.numel(), 1.0);
}

void evalFirstFundamentalForm(const std::vector<vnvec::DVec3>& du, const std::vector<vnvec::DVec3>& dv,
                              Array<double, 3>& I)
{
    const std::size_t n = du.size();
    if (dv.size() != n)
        geominfoSizeError(__LINE__);
    I.resize(std::size_t{2}, std::size_t{2}, n);
    for (std::size_t i = 0; i < n; ++i) {
        I(0, 0, i) = dot(du[i], du[i]);
        I(0, 1, i) = I(1, 0, i) = dot(du[i], dv[i]);
        I(1, 1, i) = dot(dv[i], dv[i]);
    }
}

void evalSecondFundamentalForm(std::vector<vnvec::DVec3> du, std::vector<vnvec::DVec3> dv,
                               std::vector<vnvec::DVec3> duu, std::vector<vnvec::DVec3> duv,
                               std::vector<vnvec::DVec3> dvv, Array<double, 3>& II)
{
    const std::size_t n = du.size();
    if (dv.size() != n || duu.size() != n || duv.size() != n || dvv.size() != n)
        geominfoSizeError(__LINE__);
    II.resize(std::size_t{2}, std::size_t{2}, n);
    for (std::size_t i = 0; i < n; ++i) {
        vnvec::DVec3 normal = cross(du[i], dv[i]);
        normal /= normal.norm();
        II(0, 0, i) = dot(normal, duu[i]);
        II(0, 1, i) = II(1, 0, i) = dot(normal, duv[i]);
        II(1, 1, i) = dot(normal, dvv[i]);
    }
}

namespace {

// The unit eigenvector of W for eigenvalue k, from the longer of its two candidates.
void geominfoEigenvector(const double (&W)[2][2], double k, Array<double, 2>& dirs, int column)
{
    const double a0 = W[0][1], a1 = k - W[0][0];
    const double b0 = k - W[1][1], b1 = W[1][0];
    const double la = std::hypot(a0, a1), lb = std::hypot(b0, b1);
    if (la >= lb) {
        dirs(0, column) = a0 / la;
        dirs(1, column) = a1 / la;
    } else {
        dirs(0, column) = b0 / lb;
        dirs(1, column) = b1 / lb;
    }
}

}  // namespace

void evalPrincipalCurvatures(const Array<double, 3>& I, const Array<double, 3>& II, bool withDirections,
                             std::vector<std::pair<double, double>>& curvatures,
                             std::vector<Array<double, 2>>& directions)
{
    const std::size_t n = I.dim(2);
    if (II.dim(2) != n || I.dim(0) != 2 || I.dim(1) != 2 || II.dim(0) != 2 || II.dim(1) != 2)
        geominfoSizeError(__LINE__);
    curvatures.resize(n);
    if (withDirections)
        directions.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double E = I(0, 0, i), F = I(0, 1, i), G = I(1, 1, i);
        const double L = II(0, 0, i), M = II(0, 1, i), N = II(1, 1, i);
        const double det = E * G - F * F;
        const double W[2][2] = {{-(G * L - F * M) / det, -(G * M - F * N) / det},
                                {-(E * M - F * L) / det, -(E * N - F * M) / det}};
        double k1 = W[0][0], k2 = W[1][1];
        const double ratio = std::max(std::abs(W[0][1]), std::abs(W[1][0])) /
                             std::max(std::abs(W[0][0]), std::abs(W[1][1]));
        const bool diagonal = !(ratio > 1e-12);
        if (!diagonal) {
            const double A = (W[0][0] + W[1][1]) / 2;
            const double disc = A * A - (W[0][0] * W[1][1] - W[0][1] * W[1][0]);
            const double B = disc > 0 ? std::sqrt(disc) : 0.0;
            k1 = A + B;
            k2 = A - B;
        }
        if (withDirections) {
            Array<double, 2>& dirs = directions[i];
            dirs.resize(2, 2);
            if (diagonal) {
                dirs(0, 0) = dirs(1, 1) = 1;
                dirs(0, 1) = dirs(1, 0) = 0;
            } else {
                geominfoEigenvector(W, k1, dirs, 0);
                geominfoEigenvector(W, k2, dirs, 1);
            }
        }
        curvatures[i] = {std::abs(k1), std::abs(k2)};
    }
}

namespace {

[[noreturn]] void geominfoRefuse(int line, const char* key)
{
    throw vnbase::Exception("geominfo", line, key);
}

// D resized to d0 x n x d2 unless it already has that shape.
void geominfoShape(Array<double, 3>& D, std::size_t d0, std::size_t n, std::size_t d2)
{
    if (D.dim(0) != d0 || D.dim(1) != n || D.dim(2) != d2)
        D.resize(d0, n, d2);
}

void geominfoCheckParams(const Array<double, 2>& P, std::size_t rows, std::size_t n)
{
    if (P.dim(0) < rows || P.dim(1) < n)
        geominfoSizeError(__LINE__);
}

void geominfoVertexDeriv(const Geom& g, int sdim, const Array<int, 1>& ents, Array<double, 3>& D)
{
    if (g.getSDim() != sdim)
        geominfoRefuse(__LINE__, "TOLVEX_assertion_failure");
    Array<double, 2> coords;
    g.getVtxCoord(coords);
    const std::size_t n = ents.dim(0);
    geominfoShape(D, static_cast<std::size_t>(sdim), n, 1);
    for (std::size_t i = 0; i < n; ++i) {
        const int v = ents(i);
        if (v < 0 || static_cast<std::size_t>(v) >= coords.dim(1))
            throw vnbase::Exception("geominfo", __LINE__, "Vertex_index_not_valid", "Vertex", v);
        for (int c = 0; c < sdim; ++c)
            D(c, i, 0) = coords(c, v);
    }
}

template <typename Vec>
void geominfoStore(Array<double, 3>& D, std::size_t i, const Vec* values, std::size_t slabs, int sdim)
{
    for (std::size_t k = 0; k < slabs; ++k)
        for (int c = 0; c < sdim; ++c)
            D(c, i, k) = values[k][c];
}

}  // namespace

void calcGeometryDeriv(std::shared_ptr<Geom> g, int sdim, int edim, int order, const Array<int, 1>& ents,
                       const Array<double, 2>& P, Array<double, 3>& D)
{
    if (order < 0 || order > 2)
        geominfoRefuse(__LINE__, "Internal_geometry_error");
    const std::size_t n = ents.dim(0);
    const std::size_t edgeSlabs = static_cast<std::size_t>(order + 1);
    if (edim == 0) {
        geominfoVertexDeriv(*g, sdim, ents, D);
    } else if (sdim == 2) {
        const auto* g2 = dynamic_cast<const Geom2*>(g.get());
        if (g2 == nullptr)
            geominfoRefuse(__LINE__, "TOLVEX_assertion_failure");
        if (edim != 1)
            geominfoRefuse(__LINE__, "Internal_geometry_error");
        geominfoCheckParams(P, 1, n);
        geominfoShape(D, 2, n, edgeSlabs);
        for (std::size_t i = 0; i < n; ++i) {
            vnvec::DVec2 d[3];
            g2->edgeEval(ents(i), P(0, i), order, &d[0], &d[1], &d[2], nullptr);
            geominfoStore(D, i, d, edgeSlabs, 2);
        }
    } else if (sdim == 3) {
        const auto* g3 = dynamic_cast<const Geom3*>(g.get());
        if (g3 == nullptr)
            geominfoRefuse(__LINE__, "TOLVEX_assertion_failure");
        if (edim == 1) {
            geominfoCheckParams(P, 1, n);
            geominfoShape(D, 3, n, edgeSlabs);
            for (std::size_t i = 0; i < n; ++i) {
                vnvec::DVec3 d[3];
                g3->edgeEvalArcLenPar(ents(i), P(0, i), order, &d[0], &d[1], &d[2], nullptr);
                geominfoStore(D, i, d, edgeSlabs, 3);
            }
        } else if (edim == 2) {
            const std::size_t slabs = static_cast<std::size_t>((order + 1) * (order + 2) / 2);
            geominfoCheckParams(P, 2, n);
            geominfoShape(D, 3, n, slabs);
            for (std::size_t i = 0; i < n; ++i) {
                vnvec::DVec3 d[6];
                g3->faceEval(ents(i), P(0, i), P(1, i), order, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
                geominfoStore(D, i, d, slabs, 3);
            }
        } else {
            geominfoRefuse(__LINE__, "Internal_geometry_error");
        }
    } else {
        geominfoRefuse(__LINE__, "Internal_geometry_error");
    }
}
